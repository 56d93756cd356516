/*
 * Checks two RTF to HTML converters by comparing their whole output with fixed text, so a changed
 * blank or attribute order fails a test. The stream converter returns a div fragment through
 * RtfToHtmlFragment, or writes it to standard output through RtfFileToHtml. The tree converter,
 * called through ConvertRtfToHtml, returns a complete page with head and title. The two differ on
 * purpose-built inputs: text in a nested group is kept by the first and dropped by the second.
 * Small helpers build the wrapper around each expected body, so the fixtures hold just the part
 * that varies.
 */
#include "designer/rtffiletohtml.h"
#include "designer/rtfhtmlconverter.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

std::string Fragment(const std::string& rtf)
{
    std::string html;
    std::string error;
    EXPECT_TRUE(RtfToHtmlFragment(rtf.data(), rtf.size(), html, &error)) << error;
    return html;
}

std::string Div(const std::string& body)
{
    // These are the sizes expected when the RTF names neither paper width nor left margin.
    return "<div style=\"width:612pt;padding-left:90pt\">" + body + "</div>";
}

// html is the inner part alone; the test puts it through Div before comparing.
struct Case {
    const char* name;
    const char* rtf;
    const char* html;
};

// Paragraph measures are twentieths of a point, so li720 gives 36pt. Table measures are divided by
// 15 to get pixels: a cell edge at 2880 gives 192. In the merged table the edges 1440, 2880 and
// 5760 give columns of 96 and 192, 288 in total. Huge numbers stop at the 32-bit limits:
// 2147483647 / 20 gives 107374182pt. Negative unicode values have 65536 added, so -10179 and -8704
// form one surrogate pair. The split literal before ?! keeps the compiler from seeing a trigraph.
const Case kStreamCases[] = {
    {"bold group", "{\\rtf1 a {\\b bold} c\\par}", "<p>a <b>bold</b> c&nbsp;</p>"},
    {"bold on and off leaves no tag", "{\\rtf1 x\\b\\b0 y\\par}", "<p>xy&nbsp;</p>"},
    {"italic underline sub super", "{\\rtf1 {\\i it} {\\ul un} H{\\sub 2}O x{\\super 2}\\par}",
     "<p><i>it</i> <u>un</u> H<sub>2</sub>O x<sup>2</sup>&nbsp;</p>"},
    {"format open at paragraph end", "{\\rtf1 \\b one\\par two\\b0\\par}",
     "<p><b>one</b>&nbsp;</p><p><b>two</b>&nbsp;</p>"},
    {"centred and indented", "{\\rtf1\\pard\\qc\\li720 centred\\par}",
     "<p style=\"text-align:center;margin-left:36pt\">centred&nbsp;</p>"},
    {"first-line indent of a left paragraph", "{\\rtf1\\pard\\fi-360 x\\par}",
     "<p style=\";text-indent:-18pt\">x&nbsp;</p>"},
    {"spacing and pard", "{\\rtf1\\qr\\ri40\\sb240\\sa120 a\\par\\pard b\\par}",
     "<p style=\"text-align:right;margin-right:2pt;margin-top:12pt;margin-bottom:6pt\">a&nbsp;</p><p>b&nbsp;</p>"},
    {"hex escapes", "{\\rtf1 caf\\'e9 \\'a7\\'93q\\'94\\par}", "<p>caf\xc3\xa9 &bull;\xe2\x80\x9cq\xe2\x80\x9d&nbsp;</p>"},
    {"unicode escapes skip their stand-ins", "{\\rtf1 \\u233?t\\u8364\\'80\\uc2\\u-3913?" "?!\\par}",
     "<p>\xc3\xa9t\xe2\x82\xac\xef\x82\xb7!&nbsp;</p>"},
    {"a character beyond the basic plane", "{\\rtf1 \\u-10179?\\u-8704?!\\u-10179?x\\par}",
     "<p>\xf0\x9f\x98\x80!x&nbsp;</p>"},
    {"font and colour tables give no text",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator W;}\\f0\\cf1 text\\par}",
     "<p>text&nbsp;</p>"},
    {"skipped group restores the format", "{\\rtf1 {\\b a{\\*\\x y}b}c\\par}", "<p><b>ab</b>c&nbsp;</p>"},
    {"list paragraph keeps its number",
     "{\\rtf1\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-360\\li720 one\\par}",
     "<p style=\";text-indent:-18pt;margin-left:36pt\">\xc2\xb7&nbsp;&nbsp;one&nbsp;</p>"},
    {"text stays text", "{\\rtf1 a<b & c>\\line \\{\\}\\\\\\par}", "<p>a&lt;b &amp; c&gt;<br>{}\\&nbsp;</p>"},
    {"text after the last paragraph mark is kept", "{\\rtf1 one\\par two}", "<p>one&nbsp;</p><p>two&nbsp;</p>"},
    {"truncated document", "{\\rtf1{\\b bold", "<p><b>bold</b>&nbsp;</p>"},
    {"binary data in a skipped group", "{\\rtf1{\\*\\pict\\bin3 }}}}x\\par}", "<p>x&nbsp;</p>"},
    {"two-row table",
     "{\\rtf1\\trowd\\cellx2880\\cellx5760\\pard\\intbl A\\cell B\\cell\\row"
     "\\trowd\\cellx2880\\cellx5760\\pard\\intbl C\\cell\\cell\\row\\pard after\\par}",
     "<table border=0 width=384 style=\"margin-left:0;border-collapse: collapse;\"><tr height=0><td width=192></td>"
     "<td width=192></td></tr>\n<tr><td valign=top><p>A</p></td><td valign=top><p>B</p></td></tr>"
     "<tr><td valign=top><p>C</p></td><td valign=top><p></p></td></tr></table><p>after&nbsp;</p>"},
    {"merged cells, borders, alignment and row offset",
     "{\\rtf1\\trowd\\trleft1440\\clbrdrt\\clbrdrb\\clbrdrl\\clbrdrr\\clvmgf\\cellx2880\\clbrdrb\\clbrdrl\\clbrdrt\\brdrnone"
     "\\clvertalb\\cellx5760\\pard\\intbl A\\cell\\cell\\row"
     "\\trowd\\trleft2880\\clvmrg\\cellx2880\\clvertalc\\cellx5760\\pard\\intbl\\cell D\\cell\\row\\pard\\par}",
     "<table border=0 width=288 style=\"margin-left:96;border-collapse: collapse;\"><tr height=0><td width=96></td>"
     "<td width=192></td></tr>\n<tr><td style=\"border:1px solid black;\" rowspan=2 valign=top><p>A</p></td>"
     "<td style=\"border-bottom:1px solid black;border-left:1px solid black;\" valign=bottom><p></p></td></tr>"
     "<tr><td colspan=1></td><td><p>D</p></td></tr></table><p>&nbsp;</p>"},
    {"table at the end of the input", "{\\rtf1\\trowd\\cellx1500\\intbl x\\cell\\row}",
     "<table border=0 width=100 style=\"margin-left:0;border-collapse: collapse;\"><tr height=0><td width=100></td>"
     "</tr>\n<tr><td valign=top><p>x</p></td></tr></table>"},
    {"huge parameters", "{\\rtf1\\li99999999999999999999\\fi-99999999999999999999 x\\par}",
     "<p style=\";text-indent:-107374182pt;margin-left:107374182pt\">x&nbsp;</p>"},
};

TEST(RtfStreamConverter, ConvertsFixtures)
{
    for (const Case& c : kStreamCases)
        EXPECT_EQ(Fragment(c.rtf), Div(c.html)) << c.name;
}

TEST(RtfStreamConverter, PageSizeWrapsTheDocument)
{
    // 11906 / 20 is 595.3, cut to 595, and 1440 / 20 is 72.
    EXPECT_EQ(Fragment("{\\rtf1\\paperw11906\\margl1440 x\\par}"),
              "<div style=\"width:595pt;padding-left:72pt\"><p>x&nbsp;</p></div>");
}

TEST(RtfStreamConverter, TableWithoutCellsFailsWithItsReason)
{
    // The row starts with trowd but defines no cell edge, so the table has no columns to place the
    // cell in. The old content of html must be gone after the failure, so that callers cannot
    // mistake it for a result.
    const std::string rtf = "{\\rtf1\\trowd\\pard\\intbl A\\cell\\row\\pard x\\par}";
    std::string html = "old";
    std::string error;
    EXPECT_FALSE(RtfToHtmlFragment(rtf.data(), rtf.size(), html, &error));
    EXPECT_EQ(error, "I don't like this file! \n");
    EXPECT_TRUE(html.empty());
}

TEST(RtfStreamConverter, DeepNestingAndStrayBraces)
{
    // Deep enough that one level of recursion per brace would be likely to exhaust the stack. The
    // surplus closing braces end the document group early, yet the text after them is still kept,
    // and bold ends with its own group.
    std::string rtf = "{\\rtf1 ";
    rtf += std::string(300000, '{') + "\\b x" + std::string(300001, '}') + "}}} y\\par}";
    EXPECT_EQ(Fragment(rtf), Div("<p><b>x</b> y&nbsp;</p>"));
}

TEST(RtfStreamConverter, FileToStandardOutput)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("a.rtf");
    ASSERT_TRUE(testenv::WriteFile(in, "{\\rtf1 hi\\par}"));
    const QString out = dir.filePath("out.htm");
    // Empties the buffer first, so earlier test output goes to the real standard output and not
    // into the file.
    std::fflush(stdout);
    // Keeps a second descriptor for the real output, because freopen closes the current one.
    const int saved = dup(fileno(stdout));
    ASSERT_TRUE(std::freopen(out.toLocal8Bit().constData(), "w", stdout));
    const int result = RtfFileToHtml(in);
    const int missing = RtfFileToHtml(dir.filePath("none.rtf"));
    // The converter's text may still sit in the buffer; it has to reach the file before dup2
    // switches the descriptor back.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    // Checked after the switch, since a failure message printed earlier would land in the captured
    // file. The missing input returns 1 and adds nothing to that file.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(testenv::ReadFile(out).toStdString(), Div("<p>hi&nbsp;</p>"));
}

// Expects the title T & U escaped and the code page in the charset. body must already be escaped.
std::string Document(const std::string& body, const std::string& codePage = "1252")
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
           "<html>\r\n  <head>\r\n     <meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-" +
           codePage + "\">\r\n     <title>T &amp; U</title>\r\n  </head>\r\n  <body>\r\n    " + body +
           "\r\n  </body>\r\n</html>\r\n";
}

// spaces is the number of non-breaking blanks written for a tab. An empty result means that the
// input was refused.
std::string TreeConvert(const std::string& rtf, int spaces = 2)
{
    QByteArray html;
    ConvertRtfToHtml(QStringLiteral("T & U"), spaces, QByteArray::fromStdString(rtf), html);
    return html.toStdString();
}

// Builds the opening tag alone; callers add the closing one where the converter writes it.
std::string Font(const char* size, const char* face, const char* color)
{
    return std::string("<font style = \"font-size: ") + size + "pt; font-family:" + face + ";\" color = \"" + color +
           "\">";
}

TEST(RtfTreeConverter, ConvertsFixtures)
{
    // The first colour entry is empty and stands for black. The panose group inside the second
    // font must not end up in its name.
    const std::string tables = "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 0}Times New Roman;}}"
                               "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}";
    // Sizes are half points, so fs24 gives 12. Each font, size or colour change closes the running
    // font tag and opens a new one, even with no text between, and the last stays open at the end
    // of the body. Colour 9 is not in the table and falls back to black. The huge size stops at
    // 2147483647 and is halved to 1073741823.
    const struct {
        const char* name;
        std::string rtf;
        std::string body;
    } cases[] = {
        {"bold and paragraph", "{\\rtf1 \\b bold\\b0  plain\\par}", "<b>bold</b> plain<br>"},
        {"italic and underline", "{\\rtf1 \\i it\\i0 \\ul u\\ulnone}", "<i>it</i><u>u</u>"},
        {"nested groups give no text", "{\\rtf1 a{\\b b}c}", "ac"},
        {"fonts, sizes and colours", "{\\rtf1\\ansi" + tables + "\\f1\\fs24\\cf1 x\\cf2\\f0 y\\cf0 z\\cf9 w}",
         Font("10", "Times New Roman", "#000000") + "</font>" + Font("12", "Times New Roman", "#000000") + "</font>" +
             Font("12", "Times New Roman", "#ff0000") + "x</font>" + Font("12", "Times New Roman", "#0080ff") +
             "</font>" + Font("12", "Arial", "#0080ff") + "y</font>" + Font("12", "Arial", "#000000") + "z</font>" +
             Font("12", "Arial", "#000000") + "w"},
        {"tab and blanks", "{\\rtf1 a\\tab b  c   d}", "a&nbsp;&nbsp;b &nbsp;c &nbsp;&nbsp;d"},
        {"hex escape", "{\\rtf1 caf\\'e9 \\'zz!}", "caf&#xe9; !"},
        {"unicode escapes", "{\\rtf1 \\u233?t\\u8364\\'80 \\uc0\\u-3913 x}", "&#233;t&#8364; &#61623;x"},
        {"a character beyond the basic plane", "{\\rtf1 \\u-10179?\\u-8704?!\\u-10179?x}", "&#128512;!x"},
        {"list paragraphs keep their text", "{\\rtf1 \\pard{\\pntext 1.\\tab}\\fi-360\\li720 one\\par}", "one<br>"},
        {"table text", "{\\rtf1 \\trowd\\cellx1000 \\intbl A\\cell B\\cell\\row}", "AB"},
        {"markup in text", "{\\rtf1 a<script>&c}", "a&lt;script&gt;&c"},
        {"font name cannot leave its attribute", "{\\rtf1{\\fonttbl{\\f0 A\"><i>;}}\\f0 x}",
         Font("10", "A&quot;&gt;&lt;i&gt;", "#000000") + "x"},
        {"unbalanced groups", "{\\rtf1 a{\\b b}}}c{d}", "ac"},
        {"huge size", "{\\rtf1\\fs99999999999999999999 x}", Font("1073741823", "Arial", "#000000") + "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TreeConvert(c.rtf), Document(c.body)) << c.name;
}

TEST(RtfTreeConverter, CodePageAndDocumentEnds)
{
    EXPECT_EQ(TreeConvert("{\\rtf1\\ansi\\ansicpg1250 x}"), Document("x", "1250"));
    // A code page that is not a number leaves 1252 in force, and its characters become escaped
    // text instead of reaching the charset attribute.
    EXPECT_EQ(TreeConvert("{\\rtf1\\ansicpg\"> x}"), Document("\"&gt; x"));
    // b0 writes its closing tag even though bold was never opened.
    EXPECT_EQ(TreeConvert("{\\rtf1 \\b0, \\~x\\-}"), Document("</b>, x"));
    EXPECT_EQ(TreeConvert("{\\rtf1 x}\r\n\r\n"), Document("x"));
    // Line ends may follow the last brace, but a single blank there makes the whole input invalid.
    EXPECT_EQ(TreeConvert("{\\rtf1 x} "), "");
    EXPECT_EQ(TreeConvert("{\\rtf x}"), "");
    EXPECT_EQ(TreeConvert("{\\rtf1}"), Document(""));
    // A missing final brace is refused, unlike in the stream converter, which still returns the
    // text of a truncated document.
    EXPECT_EQ(TreeConvert("{\\rtf1"), "");
    EXPECT_EQ(TreeConvert("{\\rtf1 \\tab}", 3), Document("&nbsp;&nbsp;&nbsp;"));
}

TEST(RtfTreeConverter, DeepNesting)
{
    // The inner x is dropped as nested text, while b shows that reading goes on correctly after
    // half a million closed groups.
    const std::string rtf = "{\\rtf1 a" + std::string(500000, '{') + "x" + std::string(500000, '}') + "b}";
    EXPECT_EQ(TreeConvert(rtf), Document("ab"));
}

} // namespace
