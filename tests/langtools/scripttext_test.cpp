// Text preparation of the script host: lines, script blocks of a page, the
// blanked var keywords of the retry, and the bytes the engine reads.
#include "editor/textcommands.h"
#include "langtools/scripttext.h"

#include <gtest/gtest.h>

namespace {

// Runs tables of small inputs through plain byte functions and compares the exact bytes that come
// back, with no window or script engine involved. Each row stands alone, and a failing row prints
// its input, so one bad case doesn't hide the others. The line counts and text lengths matter as
// much as the text: positions in the prepared script have to match the source it came from.
TEST(ScriptText, SplitLinesBreaksAtEveryKindOfLineEnd)
{
    // A line end closes a line and doesn't open another, so "a\n" is one line and "\n\n" two empty
    // ones. Only "\r\n" counts as a pair: in "a\n\r" the "\r" ends a second, empty line.
    const struct {
        QByteArray text;
        QList<QByteArray> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scripttext::SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(ScriptText, ScriptBlocksKeepTheirLinesAndEverythingElseIsBlanked)
{
    const QByteArray page =
        "<html><body onload=\"x()\">\n"
        "<SCRIPT language=\"JavaScript\">\n"
        "var a = 1;\n"
        "</SCRIPT>\n"
        "<p>text</p>\n"
        "<script src=\"lib.js\"></script>\n"
        "<p>more</p>\n"
        "<script>\n"
        "\n"
        "a++;\n"
        "</script>";
    // Eleven lines in, eleven out, now all ending in "\r\n": "a++;" is still the tenth line, so an
    // error there is reported at the right place.
    EXPECT_EQ(scripttext::KeepScriptBlockLines(page),
              "\r\n\r\nvar a = 1;\r\n\r\n\r\n\r\n\r\n\r\n\r\na++;\r\n\r\n");
    EXPECT_EQ(scripttext::KeepScriptBlockLines(""), "");
}

// The editor's blanking, as the script host's retry relies on it.
TEST(ScriptText, BlankTopLevelVarKeywordsForTheRetry)
{
    const struct {
        QByteArray in, out;
    } cases[] = {
        {"var a = 1;", "    a = 1;"},
        {"x=1;var a;\nvar\tb;", "x=1;    a;\n   \tb;"},
        {"/* c */var a;", "/* c */    a;"},
        {"// var a;\nvar b;", "// var a;\n    b;"},
        {"s = 'var a'; t = \"it's var b\";", "s = 'var a'; t = \"it's var b\";"},
        {"function f() { var a; if (1) { var b; } }\nvar c;", "function f() { var a; if (1) { var b; } }\n    c;"},
        {"variable = 1; xvar y; var", "variable = 1; xvar y;    "},  // the appended blanks follow it
        {"(var a)", "(var a)"},
        {"/* unclosed var a;", "/* unclosed var a;"},
    };
    // The keyword is overwritten by blanks of the same length, so offsets hold; five more blanks
    // are appended to every result, even when nothing was replaced.
    for (const auto& c : cases)
        EXPECT_EQ(BlankTopLevelVarKeywords(c.in), c.out + "     ") << c.in.toStdString();
}

TEST(ScriptText, ValidUtf8IsRecognised)
{
    EXPECT_TRUE(scripttext::IsValidUtf8("plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"));
    // In turn: Latin-1 letters, a sequence cut short, an overlong form, a surrogate (U+D800) and a
    // value above U+10FFFF.
    for (const QByteArray& bad : {QByteArray("\xe9t\xe9"), QByteArray("\xc3"), QByteArray("\xc0\xaf"),
                                 QByteArray("\xed\xa0\x80"), QByteArray("\xf4\x90\x80\x80")})
        EXPECT_FALSE(scripttext::IsValidUtf8(bad)) << bad.toHex().toStdString();
}
}
