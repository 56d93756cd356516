#pragma once
// The lines of a script as the browser loaded it against the lines of the editor's
// text now. The browser breaks and sets breakpoints on the lines it loaded; a script
// edited since (not saved, or saved after the page loaded) has its lines elsewhere.
// Lines both texts keep in the same order are matched; a line changed or added has
// no partner.
#include <QList>
#include <QString>
#include <QStringList>

class CLineMap {
public:
    // The same lines on both sides.
    CLineMap() = default;
    CLineMap(const QStringList& loaded, const QStringList& current);

    // The lines of a text without their ends (LF, CR LF or CR).
    static QStringList SplitLines(const QString& text);

    // Whether any line moved, changed, came or went.
    bool HasEdits() const { return m_edited; }
    // The editor's line of a loaded line; -1 when that line was changed or removed.
    int ToCurrent(int loadedLine) const;
    // The editor's line where the loaded line stands or stood: after the nearest kept
    // line before it.
    int ToCurrentNearest(int loadedLine) const;
    // The loaded line of an editor line; -1 for a line added or changed since.
    int ToLoaded(int currentLine) const;

private:
    bool m_edited = false;
    QList<int> m_toCurrent; // per loaded line
    QList<int> m_toLoaded;  // per current line
};
