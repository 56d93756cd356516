#pragma once
// The user's external tools and their file "Bin/Tools/External.tools": a count and,
// per tool, five archive strings and two 16-bit switches, little-endian, no header.
// The texts are kept as the bytes the file holds, so a file read and written again
// comes out byte for byte the same.
#include <QByteArray>
#include <QList>
#include <QString>

class CExeTool {
public:
    QByteArray m_menuText;
    QByteArray m_command;
    QByteArray m_arguments;
    QByteArray m_folder;
    // Kept and written back; nothing reads it.
    QByteArray m_fifth;
    qint16 m_useOutput = 0;
    qint16 m_useScript = 0;

    QString MenuText() const { return QString::fromUtf8(m_menuText); }
    QString Command() const { return QString::fromUtf8(m_command); }
    QString Arguments() const { return QString::fromUtf8(m_arguments); }
    QString Folder() const { return QString::fromUtf8(m_folder); }

    // The tool's error-parsing script: its menu text + ".js" in the tools folder. A
    // '/' or '\' of the menu text becomes '_', so the script stays in that folder.
    QString GetScriptPath() const;
    static QString ScriptFileName(const QString& menuText);

    bool operator==(const CExeTool& o) const;
};

// What of a tools file could not be read.
struct CToolsFileDamage {
    QList<int> badEntries;   // entries (from 1) read whole but holding no text: left out
    int firstUnreadable = 0; // the first entry cut short by the file's end (0: none)
    int count = 0;           // the entries the file announces
    bool badCount = false;   // no count, or a negative one
    bool trailingBytes = false;
    bool IsDamaged() const { return !badEntries.isEmpty() || firstUnreadable || badCount || trailingBytes; }
    // "entries 2 and 5, entries 7 to 9 (the file ends early)" and the like.
    QString Describe() const;
};

class CExeToolMgr {
public:
    // False when the file is missing (the list is unchanged) or cannot be read;
    // otherwise the list becomes the good tools the file holds (see ParseTools).
    // A damaged file is reported once per program run and writing of the file: one
    // message naming the file and the entries left out.
    bool Load(const QString& path);
    // Replaces the file with the whole list; false when it cannot be written.
    bool Save(const QString& path) const;
    // Appends a tool with that menu text and everything else empty or 0.
    CExeTool& AddTool(const QString& menuText);

    int GetSize() const { return int(m_tools.size()); }
    CExeTool& operator[](int i) { return m_tools[i]; }
    const CExeTool& operator[](int i) const { return m_tools[i]; }
    QList<CExeTool>& Tools() { return m_tools; }
    const QList<CExeTool>& Tools() const { return m_tools; }
    void RemoveAt(int i) { m_tools.removeAt(i); }
    // Moves tool from to the place to (both in range); the order of the others stays.
    void Move(int from, int to);

    // The tools a file's bytes hold. Damaged files read as far as they are whole: a
    // tool cut short by the file's end is dropped, a length larger than what is
    // left counts as cut short, a negative count gives no tools, and a tool whose
    // texts hold control characters (garbage, not text) is left out. What was
    // dropped is told in damage when given.
    static QList<CExeTool> ParseTools(const QByteArray& bytes, CToolsFileDamage* damage = nullptr);
    static QByteArray WriteTools(const QList<CExeTool>& tools);

private:
    QList<CExeTool> m_tools;
};

// Tools beyond this many stay in the file and the dialog but get no menu item.
inline constexpr int kMaxToolMenuItems = 26;
