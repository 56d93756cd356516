/*
 * Turns designer commands and user input into the text that goes into a page. Each function works
 * only from its arguments and returns a new string, so inserting the result is left to the caller.
 */
#include "designer/designmarkup.h"
#include "designer/designer_ids.h"
#include "editor/editor_ids.h"
#include "editor/htmlinserts.h"
#include "foundation/text/colortext.h"

// FixedInsertMarkup passes its id straight to DateTimeText, which knows the editor's ids; with
// different values the wrong text, or none, would come back.
static_assert(designer::ID_INSERT_DATE == ID_INSERT_DATE && designer::ID_INSERT_TIME == ID_INSERT_TIME &&
                  designer::ID_INSERT_DATE_TIME == ID_INSERT_DATE_TIME,
              "the date and time inserts share the code editor's ids");

QString BackgroundColorText(COLORREF color) { return ColorToHtml(color); }

QString FixedInsertMarkup(int commandId, const QDateTime& now)
{
    switch (commandId) {
    case designer::ID_HORIZONTAL_RULE: return QStringLiteral("<HR>");
    case designer::ID_NEW_LINE: return QStringLiteral("<br>");
    case designer::ID_NEW_PARAGRAPH: return QStringLiteral("<p>");
    case designer::ID_NON_BREAKING_SPACE: return QStringLiteral("&nbsp;");
    // The code editor's date and time commands share these ids and their texts.
    case designer::ID_INSERT_DATE:
    case designer::ID_INSERT_TIME:
    case designer::ID_INSERT_DATE_TIME: return QString::fromLatin1(DateTimeText(commandId, now));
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
    // The HTML comment hides the script from browsers that don't run it. Its closing mark sits
    // behind the language's own comment sign, an apostrophe or two slashes, because the script
    // engine would otherwise read it as code.
    if (vbScript)
        return QStringLiteral("&nbsp<script Language=VBScript>\n<!-- \n") + text + QStringLiteral("\n'  -->\n</script>");
    return QStringLiteral("&nbsp<script Language=JScript>\n<!-- \n") + text + QStringLiteral("\n//  -->\n</script>");
}
