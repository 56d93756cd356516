#pragma once
// How a captured run's output becomes Output-list lines, and which lines are
// diagnostics for the error list.
#include <QByteArray>
#include <QString>
#include <QStringList>

// Collects output as it arrives in pieces of any size and hands back whole lines:
// a CR becomes a blank, a line ends at LF, and each line is trimmed. Lines are split
// on bytes before they are decoded, so a UTF-8 character cut between two pieces stays whole.
class COutputLineSplitter {
public:
    // The lines completed by this piece.
    QStringList Feed(const QByteArray& piece);
    // What is left without a final LF, as one more line; false when nothing is left.
    bool Finish(QString& line);
    bool HasPending() const { return !m_pending.isEmpty(); }

private:
    QByteArray m_pending;
};

// A compiler-style diagnostic: the line holds ": error", ": fatal" or ": warning"
// (case-sensitive, anywhere).
bool IsToolErrorLine(const QString& line);
