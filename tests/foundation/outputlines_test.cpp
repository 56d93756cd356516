/*
 * Checks how tool output that arrives in arbitrary pieces is cut into lines, and which lines count
 * as errors. The splitter keeps an unfinished line between calls to Feed, and Finish hands over
 * what is left after the last piece.
 */
#include "foundation/app/outputlines.h"

#include <gtest/gtest.h>

namespace {

// Finish is called once, after the last piece. Its return value decides whether a line is added,
// not the text, because a remainder of blanks trims to an empty line that still counts.
QStringList Split(const QList<QByteArray>& pieces)
{
    COutputLineSplitter splitter;
    QStringList lines;
    for (const QByteArray& piece : pieces)
        lines += splitter.Feed(piece);
    QString last;
    if (splitter.Finish(last))
        lines << last;
    return lines;
}

TEST(OutputLines, Splitting)
{
    // The line is fed as 256, 256 and 188 bytes, and the LF comes alone, so no piece may end a
    // line by itself.
    const QByteArray longLine(700, 'x');
    struct Case {
        const char* what;
        QList<QByteArray> pieces;
        QStringList lines;
    } cases[] = {
        {"CR LF, last line without LF", {"a\r\nb"}, {"a", "b"}},
        {"CR inside a line, outer blanks trimmed", {"  x\ry\n"}, {"x y"}},
        {"bare LF lines and an empty line", {"one\n\ntwo\n"}, {"one", "", "two"}},
        {"tabs and blanks trimmed", {"\t  indented  \t\n"}, {"indented"}},
        {"a line written in pieces", {longLine.left(256), longLine.mid(256, 256), longLine.mid(512), "\n"},
         {QString::fromLatin1(longLine)}},
        {"CR and LF in different pieces", {"a\r", "\nb\r", "\n"}, {"a", "b"}},
        {"nothing at all", {}, {}},
        {"blanks after the last LF", {"a\n  "}, {"a", ""}},
        {"a UTF-8 character cut between pieces", {"caf\xc3", "\xa9\n"}, {QString::fromUtf8("caf\xc3\xa9")}},
        {"zero bytes dropped", {QByteArray("a\0b\n", 4)}, {"ab"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.pieces), c.lines) << c.what;
}

TEST(OutputLines, FinishLeavesNothing)
{
    // Finish also empties the splitter, so a second call has nothing to return.
    COutputLineSplitter splitter;
    EXPECT_TRUE(splitter.Feed("partial").isEmpty());
    EXPECT_TRUE(splitter.HasPending());
    QString line;
    EXPECT_TRUE(splitter.Finish(line));
    EXPECT_EQ(line, QStringLiteral("partial"));
    EXPECT_FALSE(splitter.Finish(line));
}

TEST(OutputLines, ErrorLineRule)
{
    // The match is case-sensitive and needs a colon before the word; warnings count as errors too.
    struct Case {
        const char* line;
        bool error;
    } cases[] = {
        {"file.js(3) : error C2: text", true},
        {"a.c:4: error: expected ';'", true},
        {"x : fatal error", true},
        {"y : warning: unused", true},
        {"file.js(3) : Error C2: text", false},
        {"no diagnostics here", false},
        {": error", true},
        {"error: no colon before", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsToolErrorLine(QString::fromUtf8(c.line)), c.error) << c.line;
}
}
