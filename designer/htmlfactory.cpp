/*
 * Builds the HTML of form elements, media, frames and framesets from the fields of their objects,
 * and finds or replaces tags in existing pages. Attribute texts pass through Attr, which escapes
 * and quotes them, before GetHTML places them in a template. Page changes run from
 * UpdateTagInFile, which loads the file and completes the element, through UpdateTagInText, which
 * edits the text in memory, and back to the file.
 */
#include "designer/htmlfactory.h"

#include <QFile>

#include "editor/htmlinserts.h"
#include "foundation/files/pathutil.h"
#include "foundation/text/texterwb.h"

namespace {

// The result already carries its quotes, so templates leave them out around a place filled from
// here.
QString Attr(const QString& value)
{
    return QLatin1Char('"') + EscapeAttributeValue(value) + QLatin1Char('"');
}

QString TrueFalse(bool flag)
{
    return flag ? QStringLiteral("\"true\"") : QStringLiteral("\"false\"");
}

QString ParamRow(const char* name, const QString& quotedValue)
{
    return QStringLiteral("<param name=\"%1\" value=%2>\r\n").arg(QLatin1String(name), quotedValue);
}

} // namespace

// The inner call passes bytes and so picks the QByteArray overload; it is not a recursion.
QString EscapeAttributeValue(const QString& value)
{
    return QString::fromUtf8(EscapeAttributeValue(value.toUtf8()));
}

// Expects bare line feeds: each gets a carriage return in front, so a pair already in the text
// would end up with two. The reserve is exact, for example 3 bytes with one line feed need 4.
QByteArray ConvertLineEnds(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.count('\n'));
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The text is cleared first, so a failed open leaves it empty. Content ends at the first zero
// byte; an empty file still counts as success.
bool ReadFileText(const QString& path, QByteArray& text)
{
    text.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.readAll();
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return true;
}

QString CHTMLFactory::GetAnchorHTML() const
{
    return QString::fromUtf8(AnchorHtml(m_strName.toUtf8()));
}

// Returns the text between two markers, without the markers. An unreadable file, a missing start
// or a missing end all give an empty result, which looks the same as two markers with nothing
// between them. If the start matches bytes 10 to 15 and the end is found at 20, bytes 16 to 19
// come back.
QByteArray CHTMLFactory::GetTextBetween(const QByteArray& start, const QByteArray& end, const QByteArray& opener,
                                        const QString& path)
{
    QByteArray page;
    if (!ReadFileToString(path, page))
        return {};
    CTexterWB text(page);
    QPair<int, int> match;
    if (!text.FindRange(start, match, 0, true))
        return {};
    int begin;
    if (!opener.isEmpty()) {
        // With an opener the text starts right behind the opener, not behind the start marker,
        // which then only locates the place. When no opener is found, it starts at the top of the
        // page. The start position is held inside the page for a match on its last byte.
        const int at = text.FindText(opener, match.first + 1 < page.size() ? match.first + 1 : match.first, false);
        begin = at < 0 ? 0 : at + static_cast<int>(opener.size());
    } else {
        // After the whole match: white space skipped inside the marker must not
        // leave a piece of it at the front of the result.
        begin = match.second + 1;
    }
    const int stop = text.FindText(end, begin, true);
    if (stop < 0)
        return {};
    return page.mid(begin, stop - begin);
}

// The marker must reach up to the value, equals sign included. For "width=40 height=9" and the
// marker "width=", the match ends at 5, the value starts at 6 and the space at 8 ends it, giving
// "40". A value in double quotes may contain spaces; if its closing quote is missing, the result
// is empty.
QByteArray CHTMLFactory::GetAttributeValue(const QByteArray& element, const QByteArray& marker)
{
    QByteArray copy = element;
    CTexterWB text(copy);
    QPair<int, int> match;
    if (!text.FindRange(marker, match, 0, true))
        return {};
    const int p = match.second + 1;
    if (p < element.size() && element[p] == '"') {
        const int close = element.indexOf('"', p + 1);
        return close < 0 ? QByteArray() : element.mid(p + 1, close - p - 1);
    }
    const int space = element.indexOf(' ', p + 1);
    return space < 0 ? element.mid(p) : element.mid(p, space - p);
}

// Replaces the tag that contains the key, or inserts the markup before insertBefore when the key
// is absent. A key with no closing bracket after it leaves the text alone. The result is true on
// each of these paths, so it does not tell whether anything changed.
bool CHTMLFactory::UpdateTagInText(const QByteArray& key, const QByteArray& markup, CTexterWB& text,
                                   const QByteArray& insertBefore)
{
    const int k = text.FindText(key, 0, true);
    if (k < 0) {
        text.InsertBefore(insertBefore, ConvertLineEnds(markup));
        return true;
    }
    const int close = text.FindText(">", k, true);
    if (close < 0)
        return true;
    const int size = static_cast<int>(text.Text().size());
    const int open = text.FindText("<", k + 1 < size ? k + 1 : k, false);
    if (open < 0) {
        text.RangeStart = text.RangeEnd = -1;
    } else {
        text.RangeStart = open;
        text.RangeEnd = close;
    }
    text.ReplaceRange(markup);
    return true;
}

bool CHTMLFactory::UpdateTagInFile(const QByteArray& key, const QByteArray& markup, const QString& path,
                                   const QByteArray& insertBefore)
{
    QByteArray page;
    if (!ReadFileToString(path, page))
        return false;
    QByteArray element = markup;
    // Markup that is not enclosed in angle brackets gets the key appended, so the key is part of
    // what is written.
    if (!(element.startsWith('<') && element.endsWith('>')))
        element += key;
    CTexterWB text(page);
    UpdateTagInText(key, element, text, insertBefore);
    // The file is written back even when the text did not change; false here means the save
    // failed.
    return text.SaveToFile(path);
}

QString CHTMLForm::GetHTML() const
{
    // One arg call with several values fills the places in a single pass. Chained calls would scan
    // values already inserted, and a "%2" typed into a name would be taken for a place.
    return QStringLiteral("<form method=%1 action=%2 name=%3><p>&nbsp</p><p>&nbsp</p></form>")
        .arg(Attr(m_strMethod), Attr(m_strAction), Attr(m_strName));
}

QString CHTMLFormCkBox::GetHTML() const
{
    return QStringLiteral("<input type=\"checkbox\" name=%1 value=%2 %3>")
        .arg(Attr(m_strName), Attr(m_strValue), m_bChecked ? QStringLiteral("checked") : QString());
}

QString CHTMLFormRadio::GetHTML() const
{
    return QStringLiteral("<input type=\"radio\" value=%1 name=%2%3>")
        .arg(Attr(m_strValue), Attr(m_strName), m_bChecked ? QStringLiteral(" checked") : QString());
}

QString CHTMLFormText::GetHTML() const
{
    // Exactly one row gives a single-line input; any other count gives a text area, where the
    // password switch has no effect. The size becomes the input's size or the area's columns.
    if (m_nRows == 1) {
        return QStringLiteral("<input type=\"%1\" value=%2 name=%3 size=\"%4\">")
            .arg(m_bPassword ? QStringLiteral("password") : QStringLiteral("text"), Attr(m_strValue),
                 Attr(m_strName), QString::number(m_nSize));
    }
    return QStringLiteral("<textarea rows=\"%1\" name=%2 cols=\"%3\">%4</textarea>")
        .arg(QString::number(m_nRows), Attr(m_strName), QString::number(m_nSize), m_strValue);
}

QString CHTMLFormBtn::GetHTML() const
{
    return QStringLiteral("<input type=%1 value=%2 name=%3>").arg(Attr(m_strType), Attr(m_strValue), Attr(m_strName));
}

QString CHTMLFormHidden::GetHTML() const
{
    return QStringLiteral("<input type=\"hidden\" value=%1 name=%2>").arg(Attr(m_strValue), Attr(m_strName));
}

QString CHTMLMedia::GetHTML() const
{
    QString html;
    // The embed form writes only the source, auto start, display choice and size. Name, mute,
    // rewind, tracker and play count appear only in the object form below, which in turn writes no
    // width or height.
    if (m_bUseEmbed) {
        html = QStringLiteral("<embed src=%1 autostart=%2").arg(Attr(m_strSource), TrueFalse(m_bAutoStart));
        html += m_bShowDisplay ? QStringLiteral(" controls=\"console\"") : QStringLiteral(" ShowControls=\"false\"");
        // -1 means "not set" and leaves the attribute out; 0 is written like any other number.
        if (m_nWidth != -1)
            html += QStringLiteral(" width=\"%1\"").arg(m_nWidth);
        if (m_nHeight != -1)
            html += QStringLiteral(" height=\"%1\"").arg(m_nHeight);
        html += QLatin1Char('>');
        return html;
    }
    html = QStringLiteral("<object align=left classid=CLSID:22D6F312-B0F6-11D0-94AB-0080C74C7E95 id=%1>\r\n")
               .arg(Attr(m_strName));
    html += ParamRow("FileName", Attr(m_strSource));
    html += ParamRow("AutoRewind", TrueFalse(m_bAutoRewind));
    html += ParamRow("AutoStart", TrueFalse(m_bAutoStart));
    html += ParamRow("ClickToPlay", TrueFalse(m_bClickToPlay));
    html += ParamRow("Mute", TrueFalse(m_bMute));
    html += ParamRow("ShowControls", TrueFalse(m_bShowControls));
    html += ParamRow("ShowDisplay", TrueFalse(m_bShowDisplay));
    html += ParamRow("ShowTracker", TrueFalse(m_bShowTracker));
    html += ParamRow("PlayCount", QStringLiteral("\"%1\"").arg(m_nPlayCount));
    html += QLatin1String("</object>");
    return html;
}

QString CHTMLHead::GetHTML() const
{
    // Without the loop attribute the browser plays the sound once.
    return QStringLiteral("<bgsound src=%1%2>")
        .arg(Attr(m_strSource), m_bLoop ? QStringLiteral(" loop=\"infinite\"") : QString());
}

QString CHTMLFrame::GetHTML() const
{
    QString html = QStringLiteral("<frame marginwidth=\"%1\" marginheight=\"%2\"").arg(m_nMarginWidth).arg(m_nMarginHeight);
    // An empty name or source drops the whole attribute instead of writing an empty one.
    if (!m_strName.isEmpty())
        html += QStringLiteral(" name=") + Attr(m_strName);
    if (!m_strSource.isEmpty())
        html += QStringLiteral(" src=") + Attr(m_strSource);
    // Any other scrolling value writes nothing, which leaves the browser to show scroll bars when
    // needed.
    if (m_nScrolling == ScrollYes)
        html += QStringLiteral(" scrolling=\"yes\"");
    else if (m_nScrolling == ScrollNo)
        html += QStringLiteral(" scrolling=\"no\"");
    if (!m_bResizable)
        html += QStringLiteral(" noresize");
    html += QStringLiteral(">\r\n");
    return html;
}

QString CHTMLFrameset::GetHTML() const
{
    QString html = QStringLiteral("<html><frameset");
    // Each case opens the outer frameset and closes only an inner one; the shared ending closes
    // the outer, so a new layout must do the same. Browsers fill the areas in document order: in
    // ColumnThenRows the first frame gets 30% of the width, and the second and third share the
    // remaining 70% column, split 30 to 70 in height. The third frame is left out of the two-frame
    // layouts.
    switch (m_nLayout) {
    case TwoRows:
        html += QStringLiteral(" rows=\"30%,70%\">\r\n") + m_frame1.GetHTML() + m_frame2.GetHTML();
        break;
    case ColumnThenRows:
        html += QStringLiteral(" cols=\"30%,70%\">\r\n") + m_frame1.GetHTML()
            + QStringLiteral("<frameset rows=\"30%,70%\">\r\n") + m_frame2.GetHTML() + m_frame3.GetHTML()
            + QStringLiteral("</frameset>\r\n");
        break;
    case RowThenColumns:
        html += QStringLiteral(" rows=\"30%,70%\">\r\n") + m_frame1.GetHTML()
            + QStringLiteral("<frameset cols=\"30%,70%\">\r\n") + m_frame2.GetHTML() + m_frame3.GetHTML()
            + QStringLiteral("</frameset>\r\n");
        break;
    case ThreeColumns:
        html += QStringLiteral(" COLS=\"33%,33%,34%\">\r\n") + m_frame1.GetHTML() + m_frame2.GetHTML()
            + m_frame3.GetHTML();
        break;
    case ThreeRows:
        html += QStringLiteral(" rows=\"33%,33%,34%\">\r\n") + m_frame1.GetHTML() + m_frame2.GetHTML()
            + m_frame3.GetHTML();
        break;
    case TwoColumns:
    // An unknown layout value falls back to two columns, so the frameset always has its sizes and
    // frames.
    default:
        html += QStringLiteral(" cols=\"30%,70%\">\r\n") + m_frame1.GetHTML() + m_frame2.GetHTML();
        break;
    }
    html += QStringLiteral("</frameset>\r\n<noframes>Your browser does not support frames\r\n</noframes></html>\r\n");
    return html;
}
