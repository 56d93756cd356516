/*
 * Checks searching, replacing, line and block handling, template fields and file access on texts,
 * and colour conversions. CTextBuffer and CTexterWB work on the caller's QByteArray itself: each
 * edit shows in that variable, later changes to it are seen by the object, and it has to outlive
 * the object. CTexterWB adds a range that a search can set up and ReplaceRange then fills. Macro
 * values come from lookup functions shared with the replacing code.
 */
#include "foundation/text/colortext.h"
#include "foundation/text/textbuffer.h"
#include "foundation/text/textmacros.h"
#include "foundation/text/texterwb.h"
#include "foundation/files/appfolder.h"

#include "support/testenv.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The result is the offset of the first matched character, so a blank skipped ahead of "<SCRIPT"
// gives 1 and not 0.
TEST(TextBufferFind, WhiteSpaceInTheTextIsPassedOver)
{
    // In "aaab" the forward search for "aab" matches two letters, fails on the third and goes on
    // from there. The match that begins at 1 is thus passed over, though the backward search finds
    // it.
    const struct {
        const char* text;
        const char* pattern;
        int start;
        bool forward;
        bool caseSensitive;
        int found;
    } cases[] = {
        {" <SCRIPT language=x>", "<script", 0, true, false, 1},
        {" <SCRIPT language=x>", "<script", 0, true, true, -1},
        {"<scr ipt", "<script", 0, true, false, 0},
        {"<scr\r\n\tipt>", "<script>", 0, true, true, 0},
        // No stepping back after a restart.
        {"aaab", "aab", 0, true, true, -1},
        {"aaab", "aab", 3, false, true, 1}, // backwards it lines up
        // White space in the pattern must be matched by the same character.
        {"<meta\tname", "<meta name", 0, true, true, -1},
        {"<meta name", "<meta name", 0, true, true, 0},
        // Backwards: the last match at or before the start.
        {"ab ab", "ab", 4, false, true, 3},
        {"ab ab", "ab", 2, false, true, 0},
        {"a\n b", "ab", 3, false, true, 0},
        {"xab", "ab", 0, true, true, 1},
        // A start past the text, or an empty pattern, finds nothing.
        {"abc", "c", 3, true, true, -1},
        {"abc", "", 0, true, true, -1},
        {"abc", "c", 2, true, true, 2},
        {"abc", "a", 2, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        QByteArray text = c.text;
        EXPECT_EQ(CTextBuffer(text).Find(c.pattern, c.start, c.forward, c.caseSensitive), c.found);
        // Searching must leave the text as it was, white space included.
        EXPECT_EQ(text, QByteArray(c.text));
    }
}

// After a match the search goes on behind it: "aaa" gives one "b" for the first two letters, and
// the third stays.
TEST(TextBufferReplace, OccurrencesAndMacros)
{
    QByteArray text = "aaa";
    EXPECT_TRUE(CTextBuffer(text).Replace("aa", "b"));
    EXPECT_EQ(text, "ba");

    // Inserted text is never scanned again.
    text = "x-x";
    EXPECT_TRUE(CTextBuffer(text).Replace("x", "xx"));
    EXPECT_EQ(text, "xx-xx");

    // The expected folder is looked up and not written out, since it depends on where the tests
    // run. It must not end in a slash because the texts below add their own.
    const QByteArray app = GetBuiltinMacro(QStringLiteral("$(AppDir)")).toUtf8();
    ASSERT_FALSE(app.isEmpty());
    EXPECT_FALSE(app.endsWith('/'));
    text = "$(AppDir)/a $(AppDir)/b";
    CTextBuffer buffer(text);
    // Without a replacement text the value of the macro named by the pattern is put in. True stops
    // after one occurrence, so the second one takes a second call, and the third call finds
    // nothing and returns false.
    EXPECT_TRUE(buffer.Replace("$(AppDir)", nullptr, true));
    EXPECT_EQ(text, app + "/a $(AppDir)/b");
    EXPECT_TRUE(buffer.Replace("$(AppDir)", nullptr, true));
    EXPECT_EQ(text, app + "/a " + app + "/b");
    EXPECT_FALSE(buffer.Replace("$(AppDir)", nullptr, true));
    EXPECT_EQ(text, app + "/a " + app + "/b");

    // An unknown macro name has the empty value; an incomplete one is left alone.
    text = "[$(appdir)] $(AppDir";
    EXPECT_TRUE(CTextBuffer(text).Replace("$(appdir)", nullptr));
    EXPECT_EQ(text, "[] $(AppDir");
    EXPECT_FALSE(CTextBuffer(text).Replace("", "x"));
    EXPECT_TRUE(CTextBuffer(text).ReplaceInt("[]", 42));
    EXPECT_EQ(text, "42 $(AppDir");
}

// Names are accepted bare or inside $( ) and are case-sensitive; an unknown one gives an empty
// text. GetTexterMacro has names of its own: it knows "App" but not "$(AppDir)".
TEST(TextMacros, BuiltinNamesAndEnglishDates)
{
    EXPECT_EQ(GetBuiltinMacro(QStringLiteral("$(WindowsDir)")), QStringLiteral("/etc"));
    EXPECT_EQ(GetBuiltinMacro(QStringLiteral("System")), QStringLiteral("/usr/bin"));
    EXPECT_EQ(GetBuiltinMacro(QStringLiteral("$(appdir)")), QString());
    EXPECT_EQ(GetBuiltinMacro(QStringLiteral("Nothing")), QString());
    EXPECT_EQ(GetTexterMacro(QStringLiteral("App")), GetAppFolder());
    EXPECT_EQ(GetTexterMacro(QStringLiteral("$(AppDir)")), QString());

    // The default locale belongs to the whole process. It is set to German to show that dates stay
    // English, and must be put back or later tests would run with it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GetDateText(QDate(2026, 12, 15)), QStringLiteral("Tuesday, December 15, 2026"));
    EXPECT_EQ(GetDateText(QDate(2027, 1, 3)), QStringLiteral("Sunday, January 3, 2027"));
    QLocale::setDefault(saved);
    EXPECT_EQ(GetBuiltinMacro(QStringLiteral("$(Date)")), GetDateText(QDate::currentDate()));
}

TEST(TextBufferLines, SplitLines)
{
    // A line end at the very end adds no empty line. In the row from "a" to "e", the LF between b
    // and c stays in its line because a CR follows; behind that CR no other is left, so the LF
    // after d splits.
    const struct {
        const char* text;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        // A lone LF is a line end only when no CR follows later.
        {"a\nb\rc", {"a\nb", "c"}},
        {"a\nb\nc", {"a", "b", "c"}},
        {"a\r\rb", {"a", "", "b"}},
        {"", {}},
        {"\n", {""}},
        {"last", {"last"}},
        {"\r\n\n", {"", ""}},
        {"a\r\nb\nc\rd\ne\n", {"a", "b\nc", "d", "e"}},
        {"a\r", {"a"}},
        {"\n\r\n", {"\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray text = c.text;
        // Lines are appended, so this entry must still come first.
        QList<QByteArray> lines{"kept"};
        CTextBuffer(text).SplitLines(lines);
        EXPECT_EQ(lines, QList<QByteArray>{"kept"} + c.lines);
    }
}

// The rest of the line with the begin marker is dropped and the line with the end marker is not
// included, while empty lines between them are kept.
TEST(TextBufferBlocks, GetBlockLines)
{
    QByteArray text = "head\r\n//BEGIN x\r\none\r\n\r\ntwo\r\n//END\r\ntail\r\n";
    QList<QByteArray> lines;
    EXPECT_TRUE(CTextBuffer(text).GetBlockLines("//BEGIN", "//END", lines));
    EXPECT_EQ(lines, (QList<QByteArray>{"one", "", "two"}));

    // Without the end marker the lines read so far stay and the result is false.
    text = "//BEGIN\r\none\r\ntwo";
    lines = {"old"};
    EXPECT_FALSE(CTextBuffer(text).GetBlockLines("//BEGIN", "//END", lines));
    EXPECT_EQ(lines, (QList<QByteArray>{"old", "one", "two"}));

    lines.clear();
    text = "no markers";
    EXPECT_FALSE(CTextBuffer(text).GetBlockLines("//BEGIN", "//END", lines));
    EXPECT_TRUE(lines.isEmpty());
}

// Whatever follows the begin marker on its line is lost. The end marker is written back with a
// line break of its own while the old break behind it remains, so one break becomes two and then
// three.
TEST(TextBufferBlocks, ReplaceBlockTwiceAddsOneLineBreakEachTime)
{
    QByteArray text = "top\r\n//S rest\r\nold\r\n//E\r\n";
    CTextBuffer buffer(text);
    EXPECT_TRUE(buffer.ReplaceBlock("//S", "//E", "new\r\n"));
    EXPECT_EQ(text, "top\r\n//S\r\nnew\r\n//E\r\n\r\n");
    EXPECT_TRUE(buffer.ReplaceBlock("//S", "//E", "new\r\n"));
    EXPECT_EQ(text, "top\r\n//S\r\nnew\r\n//E\r\n\r\n\r\n");

    QList<QByteArray> lines;
    EXPECT_TRUE(buffer.GetBlockLines("//S", "//E", lines));
    EXPECT_EQ(lines, QList<QByteArray>{"new"});

    // When the end marker is not found, nothing may be changed.
    const QByteArray before = text;
    EXPECT_FALSE(buffer.ReplaceBlock("//S", "//MISSING", "x"));
    EXPECT_EQ(text, before);
}

// Answers the request for field values without a dialog and records what it was asked, so that a
// test can look at the call afterwards.
class CRecordingPrompter : public ITemplateFieldPrompter {
public:
    bool answer = true;
    QString spec;
    QByteArray textWhenAsked;
    // Borrowed from the test; when null, no text is recorded.
    QByteArray* watched = nullptr;
    QList<QPair<QString, QString>> values;
    bool PromptFields(const QString& s, QList<QPair<QString, QString>>& out) override
    {
        spec = s;
        if (watched)
            textWhenAsked = *watched;
        // Values are handed out even when the answer is false, so the cancel case shows that they
        // are then ignored.
        out = values;
        return answer;
    }
};

// No prompter is installed here, so each field takes the default in its fourth place. A colour
// field turns "255,0,0" into "#FF0000". Of the line breaks after the header one goes, with CR LF
// counting as one: "\n\n" leaves a "\n".
TEST(TextBufferTemplates, FieldHeaderDropsExactlyOneLineBreak)
{
    const QByteArray header = R"([["Title" "Edit" "" "Page"]["Colour" "Color" "" "255,0,0"]])";
    const struct {
        QByteArray text;
        QByteArray result;
    } cases[] = {
        {header + "\r\n<h1>[Title]</h1>\r\n[Colour]", "<h1>Page</h1>\r\n#FF0000"},
        {header + "\n\n[Title]", "\nPage"},
        {header + "\r\r[Title]", "\rPage"},
        {header + "[Title] [Title]", "Page Page"},
        {header, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        QByteArray text = c.text;
        EXPECT_TRUE(CTextBuffer(text).PromptTemplateFields());
        EXPECT_EQ(text, c.result);
    }
}

TEST(TextBufferTemplates, PromptSeesTheBodyAndCancelKeepsItUnfilled)
{
    CRecordingPrompter prompter;
    InstallTemplateFieldPrompter(&prompter);
    QByteArray text = "[[\"Name\" \"Edit\" \"\" \"x\"]]\r\nvar [Name];";
    // Lets the prompter read the text during the call. By then the header must already be gone,
    // while [Name] is still unfilled.
    prompter.watched = &text;
    prompter.values = {{"Name", "count"}};
    EXPECT_TRUE(CTextBuffer(text).PromptTemplateFields());
    EXPECT_EQ(prompter.spec, QStringLiteral("[[\"Name\" \"Edit\" \"\" \"x\"]]"));
    EXPECT_EQ(prompter.textWhenAsked, "var [Name];");
    EXPECT_EQ(text, "var count;");

    // Cancelling returns false and keeps the placeholder, but the header has been removed all the
    // same.
    text = "[[\"Name\" \"Edit\" \"\" \"x\"]]\r\nvar [Name];";
    prompter.answer = false;
    EXPECT_FALSE(CTextBuffer(text).PromptTemplateFields());
    EXPECT_EQ(text, "var [Name];");

    // No header, or a header that never closes: nothing asked, nothing changed.
    prompter.spec.clear();
    // A header counts only at the very start of the text and only with both closing brackets.
    for (const QByteArray& plain : {QByteArray("[[\"a\" no close"), QByteArray("x[[\"a\"]]"), QByteArray("[")}) {
        text = plain;
        EXPECT_TRUE(CTextBuffer(text).PromptTemplateFields());
        EXPECT_EQ(text, plain);
    }
    EXPECT_TRUE(prompter.spec.isEmpty());
    // The prompter is a local variable, so it has to be taken out before it goes; a later test
    // would otherwise call a destroyed object.
    InstallTemplateFieldPrompter(nullptr);
}

TEST(TextBufferFiles, LoadAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    // The explicit length keeps the zero byte in the file. Loading stops there, so only "one"
    // arrives.
    QByteArray text("one\0two", 7);
    ASSERT_TRUE(testenv::WriteFile(path, text));
    QByteArray loaded = "stale";
    CTextBuffer buffer(loaded);
    EXPECT_TRUE(buffer.LoadFile(path));
    EXPECT_EQ(loaded, "one");
    // A failed load empties the text and does not keep the old content.
    EXPECT_FALSE(buffer.LoadFile(dir.filePath("missing")));
    EXPECT_TRUE(loaded.isEmpty());

    loaded = "saved\r\n";
    EXPECT_TRUE(buffer.SaveFile(path));
    EXPECT_EQ(testenv::ReadFile(path), "saved\r\n");
    EXPECT_FALSE(buffer.SaveFile(dir.filePath("no/such/folder/x")));

    QStringList lines;
    EXPECT_TRUE(LoadFileLines(path, lines));
    EXPECT_EQ(lines, QStringList{"saved"});
    EXPECT_FALSE(LoadFileLines(dir.filePath("missing"), lines));
}

// The opening comment names the place and the tag. The line break right after it is inserted along
// with the block, while the one before the end comment is dropped. If the page lacks the tag, the
// result is false.
TEST(TextBufferTodo, BlocksGoBeforeOrAfterTheirTag)
{
    QByteArray page = "<html><HEAD><title>t</title></head><body></body></html>";
    const QByteArray todo =
        "<!--TODO: insert before </head> tag-->\r\n<style></style>\r\n<!--End TODO-->"
        "<!--TODO: insert after <body> tag--><p>hi</p>\r\n<!--End TODO-->";
    EXPECT_TRUE(CTextBuffer(page).InsertTodoBlocks(todo));
    EXPECT_EQ(page.toStdString(), "<html><HEAD><title>t</title>\r\n<style></style></head><body><p>hi</p></body></html>");
    EXPECT_FALSE(CTextBuffer(page).InsertTodoBlocks("<!--TODO: insert before <frameset tag-->x\r\n<!--End TODO-->"));
}

TEST(TexterWB, FindReplaceAndInsertInAPage)
{
    QByteArray page = "</ HEAD\r\n>";
    CTexterWB texter(page);
    QPair<int, int> range;
    // The range holds the first and the last position of the match, both included: the ten
    // characters run from 0 to 9, with the blank and the line break inside the tag passed over.
    ASSERT_TRUE(texter.FindRange("</head>", range, 0, true));
    EXPECT_EQ(range, qMakePair(0, 9));
    // A start equal to the size is already outside the text, even when searching backwards; size -
    // 1 is the last one that works.
    EXPECT_EQ(texter.FindText("</head>", static_cast<int>(page.size()), false), -1);
    EXPECT_EQ(texter.FindText("</head>", static_cast<int>(page.size()) - 1, false), 0);

    // RangeStart -1 appends, and the lower-case copy follows the change.
    texter.ReplaceRange("<BODY>");
    EXPECT_EQ(page, "</ HEAD\r\n><BODY>");
    EXPECT_EQ(texter.FindText("<body>", 0, true), 10);

    // The generators' pattern: replace a whole element found by a key inside it.
    QByteArray html = "<html><head>\r\n<META name=\"author\"\r\n  content=\"old\">\r\n</head></html>";
    CTexterWB gen(html);
    // The key stands at 20, inside the META element. The next ">" is at 50 and the nearest "<"
    // before the key at 14. Both ends belong to the range, so ReplaceRange swaps the whole element
    // and leaves the line breaks around it.
    const int key = gen.FindText("name=\"author\"", 0, true);
    ASSERT_GT(key, 0);
    gen.RangeEnd = gen.FindText(">", key, true);
    gen.RangeStart = gen.FindText("<", key + 1, false);
    gen.ReplaceRange("<meta name=\"author\" content=\"new\">");
    EXPECT_EQ(html, "<html><head>\r\n<meta name=\"author\" content=\"new\">\r\n</head></html>");
    EXPECT_TRUE(gen.InsertBefore("</HEAD>", "<title>x</title>"));
    EXPECT_EQ(html, "<html><head>\r\n<meta name=\"author\" content=\"new\">\r\n<title>x</title></head></html>");
    EXPECT_FALSE(gen.InsertBefore("<frameset", "x"));
    // The text goes in behind the tag's closing '>', not behind the searched "<html".
    EXPECT_TRUE(gen.InsertAfterTag("<html", "\r\n"));
    EXPECT_TRUE(html.startsWith("<html>\r\n<head>"));

    QTemporaryDir dir;
    QByteArray copy = "<p>$(Copy a.gif, b.gif)</p>";
    EXPECT_TRUE(CTexterWB(copy).SaveToFile(dir.filePath("p.html")));
    EXPECT_EQ(testenv::ReadFile(dir.filePath("p.html")), copy);
    EXPECT_FALSE(CTexterWB(copy).SaveToFile(dir.filePath("none/p.html")));

    QByteArray macros = "$(Windows) $(Count) $(Count)";
    CTexterWB m(macros);
    // Here the macro names are passed without $( ). A null value looks up the built-in one, and
    // true limits the change to the first occurrence, so the second $(Count) stays.
    EXPECT_TRUE(m.ReplaceMacro("Windows", nullptr, false));
    EXPECT_TRUE(m.ReplaceMacroInt(7, "Count", true));
    EXPECT_EQ(macros, "/etc 7 $(Count)");
}

TEST(ColorText, ConversionsBothWays)
{
    // The text is read as one number whose lowest byte is blue. So "#FFF" is not widened as in a
    // style sheet: 0x000FFF gives red 0, green 15 and blue 255.
    const struct {
        const char* text;
        COLORREF color;
    } html[] = {
        {"#ff8000", RGB(255, 128, 0)}, {"FF8000", RGB(255, 128, 0)}, {"#FFF", RGB(0, 15, 255)},
        {"#000000", RGB(0, 0, 0)},     {"", RGB(0, 0, 0)},           {"#0000FF", RGB(0, 0, 255)},
    };
    for (const auto& c : html) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HtmlToColor(QString::fromLatin1(c.text)), c.color);
    }
    EXPECT_EQ(ColorToHtml(RGB(255, 128, 0)), QStringLiteral("#FF8000"));
    EXPECT_EQ(ColorToHtml(RGB(1, 2, 171)), QStringLiteral("#0102AB"));
    // Runs from colour to text and back, as the text may change on the way: the '#' is optional
    // and letters come out as capitals.
    for (COLORREF c : {RGB(0, 0, 0), RGB(18, 52, 86), RGB(255, 255, 255)})
        EXPECT_EQ(HtmlToColor(ColorToHtml(c)), c);

    // The last number is blue and the first of several is red, so "10,20" leaves green at 0 and a
    // lone "7" is blue. Each value keeps only its low eight bits, which makes 300 - 256 = 44, and
    // a part that is no number counts as 0.
    const struct {
        const char* text;
        COLORREF color;
    } rgb[] = {
        {"10,20,30", RGB(10, 20, 30)}, {"10,20", RGB(10, 0, 20)}, {"300,0,0", RGB(44, 0, 0)},
        {"7", RGB(0, 0, 7)},           {" 1, x,3", RGB(1, 0, 3)}, {"", RGB(0, 0, 0)},
    };
    for (const auto& c : rgb) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RgbTextToColor(QString::fromLatin1(c.text)), c.color);
    }
    EXPECT_EQ(ColorToRgbText(RGB(1, 2, 3)), QStringLiteral("1,2,3"));
}

// The separator is removed as a whole and later ones stay in the text. When it is missing, both
// arguments keep their values.
TEST(SplitAtText, CutsAtTheFirstSeparator)
{
    QByteArray head = "h", text = "a::b::c";
    EXPECT_TRUE(SplitAtText(head, text, "::"));
    EXPECT_EQ(head, "a");
    EXPECT_EQ(text, "b::c");
    EXPECT_FALSE(SplitAtText(head, text, "--"));
    EXPECT_EQ(head, "a");
    EXPECT_EQ(text, "b::c");
}

} // namespace
