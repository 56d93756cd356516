/*
 * Lists the stored templates by title and shapes a template's text for insertion into a document.
 * TemplateIndent makes the indent from the target line, and PrepareTemplateText puts it behind the
 * line breaks of text whose fields are already filled. No state is kept between calls.
 */
#include "editor/codetemplates.h"

#include "foundation/files/appfolder.h"
#include "foundation/files/folderutil.h"
#include "foundation/files/pathutil.h"

QString CodeTemplateFolder() { return GetAppFolder() + QStringLiteral("CodeTemplates/"); }

QString CodeTemplatePath(const QString& title) { return CodeTemplateFolder() + title + QStringLiteral(".txt"); }

QStringList ListCodeTemplates(const QString& prefix)
{
    CFolderUtil folders;
    QStringList names;
    // A prefix with wildcard characters would match more than its own titles.
    folders.ListFiles(names, QStringLiteral("*.txt"), CodeTemplateFolder());
    QStringList titles;
    for (QString name : names) {
        // Stripped before the comparison, so a prefix cannot match into ".txt"; an empty prefix
        // keeps every title.
        StripExtension(name);
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            titles << name;
    }
    return titles;
}

static bool IsTemplateWordChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
}

int TemplateWordStart(const QByteArray& line, int col)
{
    int start = qBound(0, col, int(line.size()));
    while (start > 0 && IsTemplateWordChar(line.at(start - 1)))
        --start;
    return start;
}

QByteArray TemplateIndent(const QByteArray& line, int col)
{
    // A column past the line's end adds no padding. For "\tif x" and column 4 the indent is a tab
    // and three blanks.
    QByteArray indent = line.left(qMax(0, col));
    for (char& ch : indent)
        if (ch != '\t')
            ch = ' ';
    return indent;
}

CPreparedTemplate PrepareTemplateText(const QByteArray& filled, const QByteArray& indent, const QByteArray& eol)
{
    CPreparedTemplate out;
    // A template saved as UTF-8 carries the mark as two bytes.
    if (filled.contains("\xC2\xA9")) {
        QByteArray single = filled;
        single.replace("\xC2\xA9", QByteArray(1, kTemplateCaretMark));
        // Each pass shortens the text, so the recursion ends.
        return PrepareTemplateText(single, indent, eol);
    }
    out.text.reserve(filled.size() + eol.size());
    for (int i = 0; i < filled.size(); ++i) {
        const char ch = filled.at(i);
        if (ch == '\r' || ch == '\n') {
            // Templates are written on any system: every form of line break takes
            // the document's own, so that the lines stay lines.
            if (ch == '\r' && i + 1 < filled.size() && filled.at(i + 1) == '\n')
                ++i;
            out.text += eol;
            out.text += indent;
        } else {
            out.text += ch;
        }
    }
    out.text += eol;
    // Taken before the marks go: none precedes the first, so the index stays right. "a\n", mark,
    // "b" with a two-blank indent and CR LF gives 5.
    out.caret = int(out.text.indexOf(kTemplateCaretMark));
    if (out.caret >= 0)
        out.text.replace(kTemplateCaretMark, QByteArray());
    return out;
}
