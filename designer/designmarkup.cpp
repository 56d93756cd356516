#include "designer/designmarkup.h"
#include "designer/designer_ids.h"
#include "foundation/colortext.h"

#include <QLocale>

QString BackgroundColorText(COLORREF color) { return ColorToHtml(color); }

QString FixedInsertMarkup(int commandId, const QDateTime& now)
{
    // Day and month names as the C library's "C" locale writes them.
    const QLocale c = QLocale::c();
    switch (commandId) {
    case designer::ID_HORIZONTAL_RULE: return QStringLiteral("<HR>");
    case designer::ID_NEW_LINE: return QStringLiteral("<br>");
    case designer::ID_NEW_PARAGRAPH: return QStringLiteral("<p>");
    case designer::ID_NON_BREAKING_SPACE: return QStringLiteral("&nbsp;");
    case designer::ID_INSERT_DATE: return c.toString(now, QStringLiteral("dddd, MMMM dd, yyyy"));
    case designer::ID_INSERT_TIME: return c.toString(now, QStringLiteral("HH:mm:ss"));
    case designer::ID_INSERT_DATE_TIME: return c.toString(now, QStringLiteral("HH:mm:ss dddd, MMMM dd, yyyy"));
    default: return QString();
    }
}

QString PluginMarkup(const QString& templ, const QString& link)
{
    // A quote or ampersand in a file name must not end the attribute.
    QString markup = templ;
    return markup.replace(QStringLiteral("$(Src)"), link.toHtmlEscaped());
}

QString WrapScriptMarkup(bool vbScript, const QString& text)
{
    if (vbScript)
        return QStringLiteral("&nbsp<script Language=VBScript>\n<!-- \n") + text + QStringLiteral("\n'  -->\n</script>");
    return QStringLiteral("&nbsp<script Language=JScript>\n<!-- \n") + text + QStringLiteral("\n//  -->\n</script>");
}
