#pragma once
// Splits received bytes into lines at line feeds, each line keeping its '\n'; the
// text after the last line feed waits for the next bytes. A partial line longer
// than the limit is refused so a peer that never ends its line cannot grow it
// without bound.
#include <QByteArray>
#include <QList>

constexpr qsizetype kMaxSocketLine = 1024 * 1024;

class CLineSplitter {
public:
    explicit CLineSplitter(qsizetype limit = kMaxSocketLine) : m_limit(limit) {}
    // False when the partial line went over the limit; nothing is kept then.
    bool Append(const QByteArray& bytes);
    bool HasLine() const { return !m_lines.isEmpty(); }
    QByteArray TakeLine();
    const QByteArray& Partial() const { return m_partial; }
    void Clear();

private:
    qsizetype m_limit;
    QList<QByteArray> m_lines;
    QByteArray m_partial;
};
