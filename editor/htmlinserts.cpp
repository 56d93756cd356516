#include "editor/htmlinserts.h"

#include "editor/editor_ids.h"

#include <QLocale>

QByteArray IndentFromLinePrefix(const QByteArray& linePrefix)
{
    QByteArray indent;
    indent.reserve(linePrefix.size());
    for (char c : linePrefix) {
        // A UTF-8 character takes one column however many bytes it has.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;
        indent.append(c == '\t' ? '\t' : ' ');
    }
    return indent;
}

CInsertion WrapInTag(const QByteArray& openTag, const QByteArray& closeName, const QByteArray& selected)
{
    const QByteArray close = closeName.isEmpty() ? openTag : closeName;
    CInsertion ins;
    ins.text = "<" + openTag + ">" + selected + "</" + close + ">";
    ins.selStart = int(openTag.size()) + 2;
    ins.selEnd = ins.selStart + int(selected.size());
    return ins;
}

CInsertion MakeList(char letter, const QByteArray& indent)
{
    const QByteArray l(1, letter);
    const QByteArray text = "<" + l + "l>\r\n" + indent + "  <li></li>\r\n" + indent + "</" + l + "l>";
    return InsertWithCaret(text, int(text.size()) - (12 + int(indent.size())));
}

bool FindWrapTags(int commandId, QByteArray* openTag, QByteArray* closeName)
{
    struct Wrap { int id; const char* open; const char* close; };
    static const Wrap wraps[] = {
        {ID_FORMAT_BOLD, "b", "b"},
        {ID_FORMAT_ITALIC, "i", "i"},
        {ID_FORMAT_UNDERLINE, "u", "u"},
        {ID_FORMAT_H1, "h1", "h1"},
        {ID_FORMAT_H2, "h2", "h2"},
        {ID_FORMAT_H3, "h3", "h3"},
        {ID_FORMAT_ALIGN_LEFT, "div align=\"left\"", "div"},
        {ID_FORMAT_CENTER, "center", "center"},
        {ID_FORMAT_ALIGN_RIGHT, "div align=\"right\"", "div"},
        {ID_INSERT_NEW_PARAGRAPH, "p", "p"},
    };
    for (const Wrap& w : wraps) {
        if (w.id == commandId) {
            *openTag = w.open;
            *closeName = w.close;
            return true;
        }
    }
    return false;
}

QByteArray FontFaceTag(const QByteArray& fontName)
{
    return "font face=\"" + fontName + "\"";
}

QByteArray FontSizeTag(int htmlSize)
{
    return "font size=\"" + QByteArray::number(htmlSize) + "\"";
}

QByteArray BlockFormatTag(int index)
{
    static const char* const tags[] = {"h1", "h2", "h3", "h4", "h5", "h6", "pre", "address"};
    if (index < 1 || index > 8)
        return QByteArray();
    return tags[index - 1];
}

QByteArray FontColorTag(COLORREF color)
{
    return "font color=" + ColorHexText(color);
}

QByteArray ColorHexText(COLORREF color)
{
    return QByteArray("#")
        + QByteArray::number(GetRValue(color), 16).rightJustified(2, '0').toUpper()
        + QByteArray::number(GetGValue(color), 16).rightJustified(2, '0').toUpper()
        + QByteArray::number(GetBValue(color), 16).rightJustified(2, '0').toUpper();
}

QByteArray ColorRgbText(COLORREF color)
{
    return "RGB(" + QByteArray::number(GetRValue(color)) + ", " + QByteArray::number(GetGValue(color)) + ", "
        + QByteArray::number(GetBValue(color)) + ")";
}

QByteArray DateTimeText(int commandId, const QDateTime& when)
{
    // The C locale gives the English day and month names whatever the user's language.
    const QLocale c = QLocale::c();
    const QString date = c.toString(when, QStringLiteral("dddd, MMMM dd, yyyy"));
    const QString time = c.toString(when, QStringLiteral("HH:mm:ss"));
    switch (commandId) {
    case ID_INSERT_DATE: return date.toLatin1();
    case ID_INSERT_TIME: return time.toLatin1();
    case ID_INSERT_DATE_TIME: return (time + ' ' + date).toLatin1();
    default: return QByteArray();
    }
}

QByteArray EscapeAttributeValue(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

QByteArray LinkHtml(const QByteArray& address, const QByteArray& selected)
{
    return "<a href=\"" + EscapeAttributeValue(address) + "\">" + selected + "</a>";
}

QByteArray AnchorHtml(const QByteArray& name)
{
    return "<a name=\"" + EscapeAttributeValue(name) + "\"></a>";
}

QByteArray FillObjectTemplate(const QByteArray& templateText, const QByteArray& src)
{
    // "$(Src)" stands inside attribute values: a quote in a file name must not end them.
    QByteArray text = templateText;
    return text.replace("$(Src)", EscapeAttributeValue(src));
}

QByteArray ImageHtml(const QByteArray& src)
{
    if (src.isEmpty())
        return QByteArray();
    return "<img src=\"" + EscapeAttributeValue(src).replace('>', "&gt;") + "\">";
}
