// Texts of the HTML insert commands: wrapping, lists, style-bar tags, colours,
// dates, links and the plug-in object templates of the string table.
#include "editor/editor_ids.h"
#include "editor/htmlinserts.h"
#include "editor/phpfunctions.h"
#include "platform/stringtable.h"
#include "support/testenv.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// The text the selection gets after the insert, or the caret's offset.
QByteArray SelectedAfter(const CInsertion& ins)
{
    // Equal offsets make the length zero and the result empty, so a bare caret compares equal to
    // an empty selection.
    return ins.text.mid(ins.selStart, ins.selEnd - ins.selStart);
}

TEST(HtmlInserts, FormattingCommandsWrapTheSelectionAndSelectItAgain)
{
    struct Case { int id; QByteArray selected; QByteArray text; };
    // Opening and closing tags are looked up separately because some opening tags carry an
    // attribute: align="left" stands in the opening div, while the closing tag is plain </div>.
    // The last row shows that a line break inside the selection passes through unchanged.
    const Case cases[] = {
        {ID_FORMAT_BOLD, "abc", "<b>abc</b>"},
        {ID_FORMAT_BOLD, "", "<b></b>"},
        {ID_FORMAT_ITALIC, "x", "<i>x</i>"},
        {ID_FORMAT_UNDERLINE, "x", "<u>x</u>"},
        {ID_FORMAT_H1, "t", "<h1>t</h1>"},
        {ID_FORMAT_H2, "t", "<h2>t</h2>"},
        {ID_FORMAT_H3, "t", "<h3>t</h3>"},
        {ID_FORMAT_ALIGN_LEFT, "x", "<div align=\"left\">x</div>"},
        {ID_FORMAT_CENTER, "x", "<center>x</center>"},
        {ID_FORMAT_ALIGN_RIGHT, "x", "<div align=\"right\">x</div>"},
        {ID_INSERT_NEW_PARAGRAPH, "two\r\nlines", "<p>two\r\nlines</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QByteArray open, close;
        // Both arrays feed WrapInTag, so a failed lookup ends the test here instead of comparing
        // text built from empty tags.
        ASSERT_TRUE(FindWrapTags(c.id, &open, &close));
        const CInsertion ins = WrapInTag(open, close, c.selected);
        EXPECT_EQ(ins.text, c.text);
        // For bold around "abc" the opening tag takes offsets 0 to 2, so the selection must run
        // from 3 to 6. With nothing selected, both offsets are 3.
        EXPECT_EQ(SelectedAfter(ins), c.selected);
        // The selection (or the caret) sits right behind the opening tag.
        EXPECT_EQ(ins.text.left(ins.selStart), "<" + open + ">");
    }
    QByteArray open, close;
    // The date command inserts text of its own and has no tag pair, so the lookup must answer
    // false.
    EXPECT_FALSE(FindWrapTags(ID_INSERT_DATE, &open, &close));
}

TEST(HtmlInserts, IndentKeepsTabsAndBlanksEverythingElse)
{
    // The tab stays a tab because its width depends on the editor's settings; the two letters
    // behind it become two blanks. Text inserted below then starts in the same column.
    EXPECT_EQ(IndentFromLinePrefix("\tab"), "\t  ");
    EXPECT_EQ(IndentFromLinePrefix("x\ty;"), " \t  ");
    EXPECT_EQ(IndentFromLinePrefix(""), "");
    // One column per character, however many bytes it takes.
    EXPECT_EQ(IndentFromLinePrefix("\xC3\xA4" "b"), "  ");
}

TEST(HtmlInserts, ListsHaveOneItemWithTheCaretInside)
{
    const QByteArray ind = "\t  ";
    const CInsertion ul = MakeList('u', ind);
    // The opening tag gets no indent of its own. The item line gets the indent plus two blanks,
    // and the closing tag the indent alone, so that it lines up with the opening one.
    EXPECT_EQ(ul.text, "<ul>\r\n\t    <li></li>\r\n\t  </ul>");
    // Equal offsets mean a caret without a selection. Here it is at 15: 4 for the tag, 2 for the
    // line break, 5 for the indent and 4 for the item tag.
    ASSERT_EQ(ul.selStart, ul.selEnd);
    EXPECT_EQ(ul.text.left(ul.selStart), "<ul>\r\n\t    <li>");

    const CInsertion ol = MakeList('o', "");
    EXPECT_EQ(ol.text, "<ol>\r\n  <li></li>\r\n</ol>");
    // With an empty indent the caret is at 12. This looks at the text behind it, where the first
    // list was checked by the text before it.
    EXPECT_EQ(ol.text.mid(ol.selStart), "</li>\r\n</ol>");
}

TEST(HtmlInserts, StyleBarAndFontColorTags)
{
    // The tag functions return the inside of the opening tag without angle brackets. The closing
    // name is passed separately, since the attribute must not be repeated there. The colour value
    // is written without quotes, unlike face and size.
    EXPECT_EQ(WrapInTag(FontFaceTag("Arial"), "font", "x").text, "<font face=\"Arial\">x</font>");
    EXPECT_EQ(WrapInTag(FontSizeTag(3), "font", "x").text, "<font size=\"3\">x</font>");
    EXPECT_EQ(WrapInTag(FontColorTag(RGB(255, 0, 0)), "font", "x").text, "<font color=#FF0000>x</font>");

    // Eight block tags lie at indexes 1 to 8. Index 0 and the first one past the list, 9, both
    // give an empty text, as does a negative index.
    const QByteArray blocks[] = {"", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "address", ""};
    for (int index = 0; index <= 9; ++index)
        EXPECT_EQ(BlockFormatTag(index), blocks[index]) << index;
    EXPECT_EQ(BlockFormatTag(-1), "");
}

TEST(HtmlInserts, ColourTexts)
{
    EXPECT_EQ(ColorHexText(RGB(255, 0, 0)), "#FF0000");
    // Three different channels reveal a wrong order: with red and blue swapped this would read
    // #0FAB12. The last channel also needs its leading zero to keep two digits.
    EXPECT_EQ(ColorHexText(RGB(0x12, 0xAB, 0x0F)), "#12AB0F");
    EXPECT_EQ(ColorHexText(RGB(0, 0, 0)), "#000000");
    // The same colour in decimal: 0x12 is 18, 0xAB is 171 and 0x0F is 15, here without leading
    // zeros.
    EXPECT_EQ(ColorRgbText(RGB(0x12, 0xAB, 0x0F)), "RGB(18, 171, 15)");
    EXPECT_EQ(ColorRgbText(RGB(255, 255, 255)), "RGB(255, 255, 255)");
}

TEST(HtmlInserts, DatesAreEnglishWhateverTheUsersLanguage)
{
    const QByteArray savedLang = qgetenv("LANG");
    // A formatter could take its language from the environment, the C library or Qt's default
    // locale. All three are turned to German, so month or weekday names drawn from one of them
    // would show up in the results.
    qputenv("LANG", "de_DE.UTF-8");
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing on the machine; the default below is not
    // A default-constructed QLocale takes over the current default, so it has to be made before
    // setDefault replaces that.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const QDateTime when(QDate(2004, 3, 2), QTime(9, 5, 7));
    // One-digit days, hours, minutes and seconds are padded to two: the 2nd becomes 02 and 9:05:07
    // becomes 09:05:07. The combined command puts the time before the date.
    EXPECT_EQ(DateTimeText(ID_INSERT_DATE, when), "Tuesday, March 02, 2004");
    EXPECT_EQ(DateTimeText(ID_INSERT_TIME, when), "09:05:07");
    EXPECT_EQ(DateTimeText(ID_INSERT_DATE_TIME, when), "09:05:07 Tuesday, March 02, 2004");
    EXPECT_EQ(DateTimeText(ID_INSERT_DATE, QDateTime(QDate(2026, 12, 24), QTime(23, 59, 59))),
              "Thursday, December 24, 2026");
    // An id that is not one of the date commands yields an empty text.
    EXPECT_EQ(DateTimeText(ID_FORMAT_BOLD, when), "");

    // These settings belong to the whole process and would reach later tests. The checks above use
    // EXPECT because a failing ASSERT would return before the settings are put back.
    QLocale::setDefault(saved);
    std::setlocale(LC_ALL, "C");
    qputenv("LANG", savedLang);
}

TEST(HtmlInserts, LinkAndAnchor)
{
    // The address is escaped as an attribute value, but the link text goes in as markup: <b>t</b>
    // below keeps its tags. An empty link text still gives a complete element.
    EXPECT_EQ(LinkHtml("http://example.org/", "here"), "<a href=\"http://example.org/\">here</a>");
    EXPECT_EQ(LinkHtml("mailto:a@b.c", ""), "<a href=\"mailto:a@b.c\"></a>");
    EXPECT_EQ(AnchorHtml("top"), "<a name=\"top\"></a>");
    // Values holding quotes, ampersands or a '<' cannot end the attribute early.
    EXPECT_EQ(LinkHtml("a.php?x=\"1\"&y=<2>", "<b>t</b>"), "<a href=\"a.php?x=&quot;1&quot;&amp;y=&lt;2>\"><b>t</b></a>");
    EXPECT_EQ(AnchorHtml("a\"b&c"), "<a name=\"a&quot;b&amp;c\"></a>");
}

TEST(HtmlInserts, ACharacterReferenceTypedInAValueIsNotEscapedAgain)
{
    // An ampersand is kept only where it begins a complete, valid reference; otherwise it becomes
    // &amp;. In "&&amp;&" the first and last ones are escaped and the middle reference stays,
    // which gives three references in a row. Of the numbers refused, D800 is a surrogate and
    // 1114112 is one above the last Unicode code point, 1114111.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"x.php?a=1&amp;b=2", "x.php?a=1&amp;b=2"},
        {"&amp;", "&amp;"},
        {"caf&eacute; &#233; &#xE9; &#XE9; &euro;", "caf&eacute; &#233; &#xE9; &#XE9; &euro;"},
        {"a&b", "a&amp;b"},
        {"&amp", "&amp;amp"},                  // no ';': not a reference
        {"&bogus;", "&amp;bogus;"},            // not a known name
        {"&#;&#x;&#12a;", "&amp;#;&amp;#x;&amp;#12a;"},
        {"&#0;&#xD800;&#1114112;", "&amp;#0;&amp;#xD800;&amp;#1114112;"}, // no character
        {"&&amp;&", "&amp;&amp;&amp;"},
        {"\"&quot;<", "&quot;&quot;&lt;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeAttributeValue(c.typed).toStdString(), c.written) << c.typed;
    // The link builder must follow the same rule, or an address that was already escaped would end
    // up with &amp;amp; in it.
    EXPECT_EQ(LinkHtml("x.php?a=1&amp;b=2", "t"), "<a href=\"x.php?a=1&amp;b=2\">t</a>");
}

class StringTableTexts : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture; the entries stay in the string table for
    // the tests that follow.
    static void SetUpTestSuite()
    {
        platform::AddStringTableText(testenv::ReadFile(QUARN_SOURCE_DIR "/resources/strings/inserts.txt"));
    }
    static QByteArray Text(int id)
    {
        // FindString gives a null pointer for an unknown id. The marker returned instead makes a
        // failed comparison show that the entry is absent rather than blank.
        const QString* s = platform::FindString(id);
        return s ? s->toUtf8() : QByteArray("<missing>");
    }
};

TEST_F(StringTableTexts, FlashTemplateWithEverySrcFilled)
{
    const QByteArray text = FillObjectTemplate(Text(IDS_FLASH_OBJECT_TEMPLATE), "media/intro.swf");
    EXPECT_FALSE(text.contains("$(Src)"));
    EXPECT_FALSE(text.contains('\r'));
    ASSERT_TRUE(text.endsWith("</embed></object>\n\n"));
    // The two closing line feeds come off first, since split would turn them into two more, empty
    // elements: 6 instead of 4.
    const QList<QByteArray> lines = text.chopped(2).split('\n');
    // The lines are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(lines.size(), 4);
    // The address is checked from both ends, its scheme here and its path in the next check; the
    // host between them is left open.
    EXPECT_TRUE(lines[0].startsWith("<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://"));
    EXPECT_TRUE(lines[0].endsWith("/pub/shockwave/cabs/flash/swflash.cab#version=6,0,29,0\" width=\"80\" height=\"120\">"));
    EXPECT_EQ(lines[1], "    <param name=\"movie\" value=\"media/intro.swf\">");
    EXPECT_EQ(lines[2], "    <param name=\"quality\" value=\"high\">");
    EXPECT_TRUE(lines[3].startsWith("    <embed src=\"media/intro.swf\" quality=\"high\" pluginspage=\"http://"));
    EXPECT_TRUE(lines[3].endsWith("/go/getflashplayer\" type=\"application/x-shockwave-flash\" width=\"80\" "
                                  "height=\"120\"></embed></object>"));
}

TEST_F(StringTableTexts, ShockwaveTemplateWithEverySrcFilled)
{
    const QByteArray text = FillObjectTemplate(Text(IDS_SHOCKWAVE_OBJECT_TEMPLATE), "a b/movie.dcr");
    EXPECT_FALSE(text.contains("$(Src)"));
    // The three places are the name and the value of the param tag and the src of the embed tag. A
    // blank in the file name stays a blank.
    EXPECT_EQ(text.count("a b/movie.dcr"), 3);
    ASSERT_TRUE(text.endsWith("</embed></object>\n"));
    // This template ends in one line feed where the Flash one has two, hence chopped(1) below.
    EXPECT_FALSE(text.endsWith("\n\n"));
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("<object classid=\"clsid:166B1BCA-3F9C-11CF-8075-444553540000\" codebase=\"http://"));
    EXPECT_TRUE(lines[0].endsWith("/pub/shockwave/cabs/director/sw.cab#version=8,5,0,0\" width=\"80\" height=\"120\">"));
    EXPECT_EQ(lines[1], "    <param name=\"a b/movie.dcr\" value=\"a b/movie.dcr\">");
    EXPECT_TRUE(lines[2].startsWith("    <embed src=\"a b/movie.dcr\" pluginspage=\"http://"));
    EXPECT_TRUE(lines[2].endsWith("/shockwave/download/\" width=\"80\" height=\"120\"></embed></object>"));

    // A file name with a quote or an ampersand stays inside its attributes.
    const QByteArray odd = FillObjectTemplate(Text(IDS_SHOCKWAVE_OBJECT_TEMPLATE), "say \"hi\" & <go>.dcr");
    // Three escaped copies show that the name was escaped in all the places where it stands. The
    // '>' stays, as it cannot end a quoted value.
    EXPECT_EQ(odd.count("say &quot;hi&quot; &amp; &lt;go>.dcr"), 3);
    EXPECT_FALSE(odd.contains("say \"hi"));
}

TEST_F(StringTableTexts, SnippetTextsCoverTheCommandRange)
{
    // Both ends belong to the range, and an id without a text in between fails with its number.
    for (int id = ID_SNIPPET_FIRST; id <= ID_SNIPPET_LAST; ++id)
        EXPECT_NE(platform::FindString(id), nullptr) << id;
    EXPECT_EQ(Text(33011), ".setMonth();");
    EXPECT_EQ(Text(33036), ".substring (,);");
    EXPECT_EQ(Text(33060), ".indexOf (,);");
    EXPECT_EQ(Text(33075), ".getDay();");
    EXPECT_EQ(Text(33067), ".getDate();");
    EXPECT_EQ(Text(33083), ".setDate();");
}

TEST_F(StringTableTexts, EveryPhpFunctionCommandHasAStatusPrompt)
{
    for (const CPhpFunctionCommand& c : PhpFunctionCommands())
        EXPECT_FALSE(Text(c.id).isEmpty()) << c.id;
    // This id is the command for disk_total_space.
    EXPECT_EQ(Text(33795), "Return the total size of a directory");
}

} // namespace

TEST(HtmlInserts, ImageAddressCannotLeaveItsAttribute)
{
    EXPECT_EQ(ImageHtml("img/logo.gif"), "<img src=\"img/logo.gif\">");
    // Here '>' is escaped too, while LinkHtml leaves it. An empty address yields no tag at all
    // rather than one with an empty src.
    EXPECT_EQ(ImageHtml("a\"b&c<d>.png"), "<img src=\"a&quot;b&amp;c&lt;d&gt;.png\">");
    EXPECT_EQ(ImageHtml(""), "");
}
