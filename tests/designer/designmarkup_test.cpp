// The markup of the designer's fixed, plug-in and script inserts and the page
// background's colour text.
#include "designer/designer_ids.h"
#include "designer/designmarkup.h"
#include "designer/pageproperties.h"

#include <gtest/gtest.h>

using namespace designer;

TEST(DesignMarkup, FixedInsertsAndDatesInTheCLocale)
{
    // The date and time have single digits throughout, so the expected texts also prove the
    // padding with zeros, as in 07:08:09 and March 05.
    const QDateTime at(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct Case {
        int id;
        const char* markup;
    };
    // Day and month names must be English whatever the system's language. ID_BOLD stands for an id
    // that inserts nothing and gives an empty text.
    const Case cases[] = {
        {ID_HORIZONTAL_RULE, "<HR>"},
        {ID_NEW_LINE, "<br>"},
        {ID_NEW_PARAGRAPH, "<p>"},
        {ID_NON_BREAKING_SPACE, "&nbsp;"},
        {ID_INSERT_DATE, "Tuesday, March 05, 2024"},
        {ID_INSERT_TIME, "07:08:09"},
        {ID_INSERT_DATE_TIME, "07:08:09 Tuesday, March 05, 2024"},
        {ID_BOLD, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedInsertMarkup(c.id, at), QString::fromLatin1(c.markup)) << c.id;
}

TEST(DesignMarkup, BackgroundColourTextPutsRedFirst)
{
    // A COLORREF keeps red in its lowest byte: 0x000080FF is red FF, green 80, blue 00, hence
    // #FF8000.
    EXPECT_EQ(BackgroundColorText(0x000080FF), QStringLiteral("#FF8000"));
    EXPECT_EQ(BackgroundColorText(0x00800000), QStringLiteral("#000080"));
    EXPECT_EQ(BackgroundColorText(0), QStringLiteral("#000000"));
    COLORREF back = 0;
    // Three different bytes make the round trip fail if either direction swaps two colours.
    ASSERT_TRUE(ParseHtmlColor(BackgroundColorText(0x00123456), &back));
    EXPECT_EQ(back, COLORREF(0x00123456));
}

TEST(DesignMarkup, PluginTemplateTakesTheLinkEverywhereAndEscaped)
{
    EXPECT_EQ(PluginMarkup(QStringLiteral("<param name=\"$(Src)\" value=\"$(Src)\">"), QStringLiteral("a b.swf")),
              QStringLiteral("<param name=\"a b.swf\" value=\"a b.swf\">"));
    // The link lands inside a quoted attribute, so a bare quote would end the value early.
    EXPECT_EQ(PluginMarkup(QStringLiteral("<embed src=\"$(Src)\">"), QStringLiteral("x\"&y.swf")),
              QStringLiteral("<embed src=\"x&quot;&amp;y.swf\">"));
}

TEST(DesignMarkup, ScriptBlocksAsTheScriptInsertWrapsThem)
{
    // The flag picks the language, and with it the comment sign that hides the closing HTML
    // comment mark from the script engine: two slashes for JScript, an apostrophe for VBScript.
    EXPECT_EQ(WrapScriptMarkup(false, QStringLiteral("f();")),
              QStringLiteral("&nbsp<script Language=JScript>\n<!-- \nf();\n//  -->\n</script>"));
    EXPECT_EQ(WrapScriptMarkup(true, QStringLiteral("x = 1")),
              QStringLiteral("&nbsp<script Language=VBScript>\n<!-- \nx = 1\n'  -->\n</script>"));
}
