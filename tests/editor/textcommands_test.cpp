// Comment, uncomment, sort, the Go to Line number, the auto-indent word rules
// and the blanking of top-level "var" keywords.
#include "editor/textcommands.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCommands, SplitLinesAtEveryKindOfLineEnd)
{
    using L = QList<QByteArray>;
    // An empty text has no lines, while a lone line break makes one empty line. A break at the end
    // closes the last line and does not open another.
    EXPECT_EQ(SplitTextLines(""), L{});
    EXPECT_EQ(SplitTextLines("a"), L{"a"});
    EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), (L{"a", "", "b"}));
    // A lone LF ends a line even when a CR follows later.
    EXPECT_EQ(SplitTextLines("a\nb\rc"), (L{"a", "b", "c"}));
    EXPECT_EQ(SplitTextLines("\r\n"), L{""});
    // Only CR followed by LF is a single break; LF followed by CR is two, with an empty line
    // between them.
    EXPECT_EQ(SplitTextLines("a\n\rb"), (L{"a", "", "b"}));
}

TEST(TextCommands, CommentAndUncomment)
{
    // The second field is the expected result, and the uncomment table below uses it for the text
    // without its slashes.
    struct Case { QByteArray in, commented; };
    // Slashes go in front of the indentation, and empty lines get them too. Every break is
    // rewritten as the given one, but a last line without a break stays without.
    const Case comment[] = {
        {"a\r\nb", "//a\r\n//b"},
        {"a\r\nb\r\n", "//a\r\n//b\r\n"},
        {"a\nb\n", "//a\r\n//b\r\n"},
        {"a\r\n\r\nb", "//a\r\n//\r\n//b"},
        {"a\rb\r", "//a\r\n//b\r\n"},
        {"", ""},
        {"  x", "//  x"},
    };
    for (const Case& c : comment)
        EXPECT_EQ(CommentLines(c.in, "\r\n"), c.commented) << c.in.toStdString();

    // One pair of slashes is removed per line, and only where nothing but blanks or tabs stands
    // before it: "////x" keeps two, "a // b" keeps all.
    const Case uncomment[] = {
        {"   //x", "   x"},
        {"\t// x\n", "\t x\r\n"},
        {"a // b", "a // b"},
        {"////x", "//x"},
        {"//a\n//b", "a\r\nb"},
        {"x", "x"},
        {"//a\r\nplain\r\n", "a\r\nplain\r\n"},
    };
    for (const Case& c : uncomment)
        EXPECT_EQ(UncommentLines(c.in, "\r\n"), c.commented) << c.in.toStdString();

    // Commenting and uncommenting gives the lines back (with CR LF breaks).
    EXPECT_EQ(UncommentLines(CommentLines("if (a)\n\tb();\n", "\r\n"), "\r\n"), "if (a)\r\n\tb();\r\n");
}

TEST(TextCommands, CommentUncommentAndSortWriteTheDocumentsOwnLineEnd)
{
    // An LF (or old Mac CR) file stays one: the commands write the line end given.
    struct Case { QByteArray in, eol, commented, uncommented, sorted; };
    // Each column is the result of running a command on the same input, not on the previous
    // column. The second row shows that sorting adds a final break where the input had none, while
    // the other two commands do not.
    const Case cases[] = {
        {"b\na\n", "\n", "//b\n//a\n", "b\na\n", "a\nb\n"},
        {"//b\n//a", "\n", "////b\n////a", "b\na", "//a\n//b\n"},
        {"b\ra\r", "\r", "//b\r//a\r", "b\ra\r", "a\rb\r"},
        {"b\r\na\r\n", "\r\n", "//b\r\n//a\r\n", "b\r\na\r\n", "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommentLines(c.in, c.eol), c.commented) << c.in.toStdString();
        EXPECT_EQ(UncommentLines(c.in, c.eol), c.uncommented) << c.in.toStdString();
        EXPECT_EQ(SortLines(c.in, false, c.eol), c.sorted) << c.in.toStdString();
    }
}

TEST(TextCommands, SortIsByteWiseAndEndsEveryLine)
{
    // "B" is 0x42 and "a" is 0x61, so capitals come first. The flag set to true reverses the
    // order.
    EXPECT_EQ(SortLines("a\r\nB", false, "\r\n"), "B\r\na\r\n");
    EXPECT_EQ(SortLines("b\nB\na", false, "\r\n"), "B\r\na\r\nb\r\n");
    EXPECT_EQ(SortLines("b\nB\na\n", true, "\r\n"), "b\r\na\r\nB\r\n");
    // Bytes above 0x7F sort after ASCII (unsigned comparison).
    EXPECT_EQ(SortLines("\xC3\xA4\nz", false, "\r\n"), "z\r\n\xC3\xA4\r\n");
    EXPECT_EQ(SortLines("x\n\ny", false, "\r\n"), "\r\nx\r\ny\r\n");
    EXPECT_EQ(SortLines("", false, "\r\n"), "");
}

TEST(TextCommands, GoToLineTargetIsZeroBasedAndNeverNegative)
{
    struct Case { QByteArray answer; int line; };
    // Leading blanks and trailing letters are ignored and 1 is subtracted. "0" would give -1 and
    // is raised to 0; a number too large for an int is held at 2147483647 and so gives 2147483646.
    const Case cases[] = {
        {"10", 9}, {"1", 0}, {"  7abc", 6}, {"abc", 0}, {"", 0}, {"0", 0}, {"-5", 0},
        {"+3", 2}, {"99999999999999999999", 2147483646},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoToLineTarget(c.answer), c.line) << c.answer.toStdString();
}

TEST(TextCommands, RuleWordLists)
{
    EXPECT_TRUE(RuleIncludes("{", "{"));
    EXPECT_TRUE(RuleIncludes("begin then do", "do"));
    EXPECT_TRUE(RuleIncludes("begin then do", "begin"));
    // Words match only as a whole: "the" is merely the start of "then".
    EXPECT_FALSE(RuleIncludes("begin then do", "the"));
    EXPECT_FALSE(RuleIncludes("", ""));
    EXPECT_FALSE(RuleIncludes("", "{"));
}

TEST(TextCommands, BlankTopLevelVarKeywords)
{
    struct Case { QByteArray in, out; };
    // The keyword becomes three blanks, so every later character keeps its offset. Text inside
    // braces, strings and comments is left alone, and an unclosed string or comment shields
    // everything up to the end. "avar" and "variable" do not match because the keyword must stand
    // alone.
    const Case cases[] = {
        {"var x = 1;", "    x = 1;"},
        {"a=1;var b;\nvar\tc;", "a=1;    b;\n   \tc;"},
        {"function f() { var x; }", "function f() { var x; }"},
        {"avar x;", "avar x;"},
        {"s = \"var x\"; t = 'var y';", "s = \"var x\"; t = 'var y';"},
        {"// var x\nvar y;", "// var x\n    y;"},
        {"/* var x */var y;", "/* var x */    y;"},
        {"{}\nvar z;", "{}\n    z;"},
        {"x = \"unterminated var y;", "x = \"unterminated var y;"},
        {"/* unterminated var y;", "/* unterminated var y;"},
        {"// var at the end", "// var at the end"},
        {"variable = 1;", "variable = 1;"},
        {"", ""},
    };
    // The result is five blanks longer than the input, even for an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(BlankTopLevelVarKeywords(c.in), c.out + "     ") << c.in.toStdString();
}

TEST(TextCommands, ExtractFunctionSignature)
{
    // The signature starts at the first thing after the keyword and runs through the closing
    // parenthesis; if that is missing, it runs to the end of the text. Without the keyword or an
    // opening parenthesis the result is empty.
    EXPECT_EQ(ExtractFunctionSignature("  function  f(a, b) { return 1; }"), "f(a, b)");
    EXPECT_EQ(ExtractFunctionSignature("x = function (a"), "(a");
    EXPECT_EQ(ExtractFunctionSignature("function f"), "");
    EXPECT_EQ(ExtractFunctionSignature("f(a)"), "");
}

} // namespace
