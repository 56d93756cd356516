/*
 * Builds markup bytes for tables, images and symbols, and swaps the prefix of a link. The builders
 * share no state: each reads its argument struct, appends piece by piece to one QByteArray and
 * returns it, so they can be called in any order. Optional attributes are left out, not written
 * empty, when their field holds nothing. The two link lists are tied by position, because
 * ChangeLinkType takes an index into the names and uses it on the prefixes.
 */
#include "designer/insertmarkup.h"

#include "editor/htmlinserts.h"
#include "foundation/text/colortext.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The leading blank lets the result follow a tag name or another attribute directly. Only the
// value is escaped; the name goes in as given.
QByteArray Quoted(const QByteArray& name, const QString& value)
{
    return ' ' + name + "=\"" + EscapeAttributeValue(value.toUtf8()) + '"';
}

// An automatic colour gives no attribute at all, so the table or cell takes whatever the page
// sets.
QByteArray ColorAttribute(bool isAuto, COLORREF color)
{
    return isAuto ? QByteArray() : " bgColor=\"" + ColorToHtml(color).toLatin1() + '"';
}

} // namespace

QByteArray BuildTableHTML(const CTableSpec& spec)
{
    // A count of 0 still gives one row or column: 0 rows by 3 columns becomes a 1 by 3 table, so
    // the loops below never leave a table without cells.
    const int rows = std::clamp(spec.rows, 1, 500);
    const int columns = std::clamp(spec.columns, 1, 500);
    const int border = std::max(spec.border, 0);
    const QByteArray& ind = spec.indent;
    const QByteArray cellColor = ColorAttribute(spec.cellColorAuto, spec.cellColor);
    const bool hasCaption = !spec.caption.isEmpty();

    QByteArray html = "\r\n" + ind + "<table" + ColorAttribute(spec.tableColorAuto, spec.tableColor);
    // Width 80 gives "80%" when percent is set and "80", meaning pixels, when not; zero or less
    // leaves the width to the browser.
    if (spec.width > 0)
        html += " width=\"" + QByteArray::number(spec.width) + (spec.percent ? "%" : "") + '"';
    html += " border=\"" + QByteArray::number(border) + '"';
    if (spec.cellSpacing > 0)
        html += " cellspacing=\"" + QByteArray::number(spec.cellSpacing) + '"';
    if (spec.cellPadding > 0)
        html += " cellpadding=\"" + QByteArray::number(spec.cellPadding) + '"';
    html += '>';
    // The tbody opened here is closed after the rows under the same flag, so the two tests must
    // stay in step.
    if (hasCaption)
        html += "<caption>" + spec.caption.toUtf8() + "</caption><tbody>";
    html += "\r\n";
    // Every cell is alike, so its line is built once. The non-breaking space gives the cell
    // content and with it a height.
    const QByteArray cell = ind + "    <td" + cellColor + ">&nbsp;</td>\r\n";
    for (int r = 0; r < rows; ++r) {
        html += ind + "  <tr>\r\n";
        for (int c = 0; c < columns; ++c)
            html += cell;
        html += ind + "  </tr>\r\n";
    }
    html += ind;
    if (hasCaption)
        html += "</tbody>";
    html += "</table>\r\n";
    return html;
}

QByteArray BuildImageHTML(const CImageSpec& spec)
{
    if (spec.source.isEmpty())
        return {};
    QByteArray html = "<img src=\"" + EscapeAttributeValue(spec.source.toUtf8()) + '"';
    // The order here is the order of the attributes in the tag. The test is for empty text, not
    // for zero: a border of "0" is written, an empty one is not.
    const std::pair<const char*, const QString*> fields[] = {
        {"alt", &spec.alt},       {"border", &spec.border}, {"hspace", &spec.hspace},
        {"vspace", &spec.vspace}, {"width", &spec.width},   {"height", &spec.height},
    };
    for (const auto& [name, value] : fields) {
        if (!value->isEmpty())
            html += Quoted(name, *value);
    }
    if (!spec.align.isEmpty())
        html += Quoted("align", spec.align);
    return html + '>';
}

const QStringList& LinkTypeNames()
{
    static const QStringList names = {
        QStringLiteral("[other]"), QStringLiteral("file:"),   QStringLiteral("ftp:"),
        QStringLiteral("gopher:"), QStringLiteral("http:"),   QStringLiteral("https:"),
        QStringLiteral("mailto:"), QStringLiteral("news:"),   QStringLiteral("telnet:"),
        QStringLiteral("wais:"),
    };
    return names;
}

const QStringList& LinkTypePrefixes()
{
    static const QStringList prefixes = {
        QString(),                  QStringLiteral("file://"), QStringLiteral("ftp://"),
        QStringLiteral("gopher://"), QStringLiteral("http://"), QStringLiteral("https://"),
        QStringLiteral("mailto:"),   QStringLiteral("news:"),   QStringLiteral("telnet:"),
        QStringLiteral("wais:"),
    };
    return prefixes;
}

QString ChangeLinkType(const QString& url, int typeIndex)
{
    const QStringList& prefixes = LinkTypePrefixes();
    QString rest = url;
    const QString lower = url.toLower();
    // Starts at 1 because entry 0 is empty and would match any URL. No prefix is the beginning of
    // another, so the first match is the right one.
    for (int i = 1; i < prefixes.size(); ++i) {
        if (lower.startsWith(prefixes[i])) {
            rest = url.mid(prefixes[i].size());
            break;
        }
    }
    // An index outside the list, such as -1 for no selection, gives the URL without its old
    // prefix.
    if (typeIndex < 0 || typeIndex >= prefixes.size())
        return rest;
    return prefixes[typeIndex] + rest;
}

QByteArray SymbolEntity(int buttonId)
{
    static const char* const entities[kSymbolButtonCount] = {
        "&nbsp;",  "&pound;", "&euro;",  "&copy;",  "&reg;",   "&trade;", "&bdquo;",
        "&ldquo;", "&laquo;", "&raquo;", "&gt;",    "&lt;",    "&ge;",    "&le;",
        "&asymp;", "&ne;",    "&equiv;", "&sect;",  "&amp;",   "&infin;",
    };
    // The table follows the button ids without gaps: 1060 is index 0, 1062 the euro sign, 1079 the
    // last entry.
    const int index = buttonId - kFirstSymbolButton;
    if (index < 0 || index >= kSymbolButtonCount)
        return {};
    return entities[index];
}

bool IsImageFileName(const QString& path)
{
    static const QStringList extensions = {
        QStringLiteral("gif"), QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("ico"), QStringLiteral("cur"),
        QStringLiteral("fpx"), QStringLiteral("pcx"), QStringLiteral("pcc"), QStringLiteral("wmf"),
        QStringLiteral("emf"), QStringLiteral("xpm"), QStringLiteral("iff"), QStringLiteral("pgm"),
        QStringLiteral("ppm"), QStringLiteral("cut"), QStringLiteral("psd"), QStringLiteral("png"),
        QStringLiteral("tga"), QStringLiteral("eps"), QStringLiteral("ras"), QStringLiteral("wpg"),
        QStringLiteral("pct"), QStringLiteral("jbig"), QStringLiteral("clp"), QStringLiteral("xwd"),
        QStringLiteral("flc"), QStringLiteral("sgi"), QStringLiteral("cmp"),
    };
    // The folder part goes first, so the dot in "a.png/readme" does not count. Only the last
    // extension decides: "x.PNG" passes, "x.png.txt" does not.
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && extensions.contains(name.mid(dot + 1).toLower());
}

QByteArray BuildInsertTableHTML(const CInsertTableArg& arg)
{
    const int rows = qBound(1, arg.rows, 99);
    const int columns = qBound(1, arg.columns, 99);
    // Attribute text that is blank after trimming gives a bare tag; otherwise exactly one space
    // separates it from the tag name.
    auto open = [](const char* tag, const QByteArray& attributes) {
        const QByteArray trimmed = attributes.trimmed();
        return QByteArray("<") + tag + (trimmed.isEmpty() ? QByteArray() : " " + trimmed) + ">";
    };
    QByteArray html = open("table", arg.tableAttributes) + "\r\n";
    if (!arg.caption.isEmpty())
        html += "<caption>" + EscapeAttributeValue(arg.caption) + "</caption>\r\n";
    for (int r = 0; r < rows; ++r) {
        html += "<tr>\r\n";
        for (int c = 0; c < columns; ++c)
            html += open("td", arg.cellAttributes) + "&nbsp;</td>\r\n";
        html += "</tr>\r\n";
    }
    html += "</table>\r\n";
    return html;
}
