#pragma once
// In-place operations on a text the caller owns: macro and placeholder
// replacement, whole-file reading and writing, line splitting, marked blocks and
// the field header of code templates.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Search in text for pattern from start, passing over white space in the text
// between matched characters (line breaks and indentation inside a tag); white
// space in the pattern must be matched as it is. One pass, never stepping back.
// Returns the match start or -1; matchEnd (inclusive) when given.
int FindSkippingWhiteSpace(const QByteArray& text, const QByteArray& pattern, int start, bool forward,
                           int* matchEnd = nullptr);

// When separator occurs in text: head = the text before its first occurrence,
// text = the text after it, true. Otherwise false and both unchanged.
bool SplitAtText(QByteArray& head, QByteArray& text, const QByteArray& separator);

// Asks the user for the fields of a code template's header. The foundation's
// dialogs install one at start-up; values arrive as (name, value) in spec order.
class ITemplateFieldPrompter {
public:
    virtual ~ITemplateFieldPrompter() = default;
    // False when the user cancels.
    virtual bool PromptFields(const QString& spec, QList<QPair<QString, QString>>& values) = 0;
};
void InstallTemplateFieldPrompter(ITemplateFieldPrompter* prompter);
ITemplateFieldPrompter* GetTemplateFieldPrompter();

class CTextBuffer {
public:
    explicit CTextBuffer(QByteArray& text) : m_text(&text) {}

    // Replaces every occurrence of find (or only the first) by the replacement;
    // without one, by the built-in macro value of find. Inserted text is never
    // scanned again. True when at least one occurrence was replaced.
    bool Replace(const QByteArray& find, const QByteArray* replacement, bool firstOnly = false);
    bool Replace(const QByteArray& find, const QByteArray& replacement, bool firstOnly = false)
    {
        return Replace(find, &replacement, firstOnly);
    }
    bool ReplaceInt(const QByteArray& find, int value, bool firstOnly = false);

    // The file's bytes up to its first zero byte; false (text empty) when unreadable.
    bool LoadFile(const QString& path);
    // The file is written anew; false when it cannot be written (the old file stays).
    bool SaveFile(const QString& path) const;

    // FindSkippingWhiteSpace on the text, lower-cased (ASCII) unless caseSensitive.
    int Find(const QByteArray& pattern, int start, bool forward, bool caseSensitive) const;
    // The opening text backwards and the closing text forwards from position.
    bool FindEnclosing(const QByteArray& opening, int position, const QByteArray& closing,
                       QPair<int, int>& pair) const;

    // Appends the lines: CR (with a following LF) ends a line; a lone LF only when
    // no CR follows anywhere later. A final line break adds no empty line.
    void SplitLines(QStringList& lines) const;
    void SplitLines(QList<QByteArray>& lines) const;
    // Appends the lines between a line beginning with startMarker and one beginning
    // with endMarker; true when the end marker line was reached.
    bool GetBlockLines(const QByteArray& startMarker, const QByteArray& endMarker, QList<QByteArray>& lines) const;
    // Puts text between the markers (the rest of the start marker's line goes
    // too) and adds CR LF at the very end; false when either marker is missing.
    bool ReplaceBlock(const QByteArray& startMarker, const QByteArray& endMarker, const QByteArray& text);

    // A text starting with a "[[" ... "]]" header: the header goes (with exactly
    // one line break after "]]"), the user fills its fields and each "[name]" of
    // the body becomes its value. False only when the user cancels; the text is
    // then the body with the fields unreplaced.
    bool PromptTemplateFields();

    // A copy of text with the first "$(Windows)", "$(System)" and "$(App)" replaced.
    static QByteArray ExpandFolderMacros(const QByteArray& text);
    // "<!--TODO: word before|after tag-text tag-->content\r\n<!--End TODO-->" blocks.
    bool InsertTodoBlocks(const QByteArray& todo);

    QByteArray& Text() { return *m_text; }

private:
    QByteArray* m_text;
};

// Reads the file and appends its lines; false when it cannot be read.
bool LoadFileLines(const QString& path, QStringList& lines);

// The shared replace scan: every (or the first) occurrence of find in text, each
// replaced by value(); a single pass over the old text.
bool ReplaceOccurrences(QByteArray& text, const QByteArray& find, const QByteArray& value, bool firstOnly);

// ASCII lower case, the case folding of every search here.
QByteArray AsciiLower(const QByteArray& text);
// The first place from `from` on where the marker begins a line; -1 when none.
qsizetype FindMarkerLine(const QByteArray& text, const QByteArray& marker, qsizetype from = 0);
// The line end a generated block written into the text should use: LF in a text
// whose lines end in LF alone (a CR LF block there would merge its lines on the next
// read), CR alone in a CR text, CR LF otherwise.
QByteArray LineEndOfText(const QByteArray& text);
// The text with every CR LF turned into the given line end.
QByteArray WithLineEnds(const QByteArray& crlfText, const QByteArray& lineEnd);
