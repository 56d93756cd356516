#pragma once
// In-place editing of an HTML page the caller owns: case-insensitive search that
// passes over line breaks and indentation inside tags, replacing a found range,
// inserting before or after a found tag, and saving the page.
#include <QByteArray>
#include <QPair>
#include <QString>

class CTexterWB {
public:
    explicit CTexterWB(QByteArray& text);

    // Match start and end (inclusive) in range; true when found.
    bool FindRange(const QByteArray& pattern, QPair<int, int>& range, int start, bool forward) const;
    int FindText(const QByteArray& pattern, int start, bool forward) const;
    // Puts text in place of RangeStart..RangeEnd (inclusive); with either at -1 the
    // text is appended.
    void ReplaceRange(const QByteArray& text);
    bool InsertBefore(const QByteArray& pattern, const QByteArray& text);
    // Inserts just after the ">" that follows the pattern.
    bool InsertAfterTag(const QByteArray& pattern, const QByteArray& text);
    bool FindEnclosing(const QByteArray& opening, int position, const QByteArray& closing,
                       QPair<int, int>& pair) const;
    // "$(name)" replaced by value, or by the macro value of name when none.
    bool ReplaceMacro(const QString& name, const QByteArray* value, bool firstOnly);
    bool ReplaceMacroInt(int value, const QString& name, bool firstOnly);
    // Writes the whole page; false when the file cannot be written.
    bool SaveToFile(const QString& path) const;

    QByteArray& Text() { return *m_text; }

    int RangeStart = -1;
    int RangeEnd = -1;

private:
    void Refresh();

    QByteArray* m_text;
    QByteArray m_lower;
};
