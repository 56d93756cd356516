// Lines of a script as the browser loaded it against the editor's lines after edits.
#include "langtools/linemap.h"

#include <gtest/gtest.h>

namespace {
// Both sides of a map come from CLineMap's own splitter, so loaded and current text are cut by the
// same rule.
QStringList Lines(const char* text) { return CLineMap::SplitLines(QString::fromUtf8(text)); }
}

TEST(LineMap, SplitsEveryLineEndAndKeepsTheLastLine)
{
    // CR LF counts as one line end, so this text gives four lines and no empty one between a and
    // b.
    EXPECT_EQ(Lines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    // A line end at the very end opens one more, empty line, and an empty text is still one line.
    EXPECT_EQ(Lines("a\n"), (QStringList{"a", ""}));
    EXPECT_EQ(Lines(""), QStringList{""});
}

TEST(LineMap, LinesFollowTheEdits)
{
    // Seven line ends give eight loaded lines, 0 to 7, the last one empty. Both lists of a case
    // need eight entries, since they are read by loaded line.
    const QStringList loaded = Lines("var a;\nfunction f() {\n  a = 1;\n\n  a = 2;\n}\nf();\n");
    struct Case {
        const char* what;
        const char* current;
        // Holds -1 where the loaded line was removed or changed.
        QList<int> toCurrent;  // per loaded line
        QList<int> nearest;    // per loaded line
    } cases[] = {
        {"unchanged", "var a;\nfunction f() {\n  a = 1;\n\n  a = 2;\n}\nf();\n", {0, 1, 2, 3, 4, 5, 6, 7},
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a line added at the top", "// new\nvar a;\nfunction f() {\n  a = 1;\n\n  a = 2;\n}\nf();\n",
         {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a line removed", "var a;\nfunction f() {\n\n  a = 2;\n}\nf();\n", {0, 1, -1, 2, 3, 4, 5, 6},
         {0, 1, 2, 2, 3, 4, 5, 6}},
        {"a line changed, two added in the middle",
         "var a;\nfunction f() {\n  a = 10;\n  x();\n  y();\n\n  a = 2;\n}\nf();\n", {0, 1, -1, 5, 6, 7, 8, 9},
         {0, 1, 2, 5, 6, 7, 8, 9}},
        {"the first line changed", "let a;\nfunction f() {\n  a = 1;\n\n  a = 2;\n}\nf();\n",
         {-1, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"CR LF line ends only", "var a;\r\nfunction f() {\r\n  a = 1;\r\n\r\n  a = 2;\r\n}\r\nf();\r\n",
         {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        const CLineMap map(loaded, Lines(c.current));
        for (int line = 0; line < loaded.size(); ++line) {
            EXPECT_EQ(map.ToCurrent(line), c.toCurrent.at(line)) << c.what << " line " << line;
            EXPECT_EQ(map.ToCurrentNearest(line), c.nearest.at(line)) << c.what << " line " << line;
            // A line that survived must map back to itself; one with -1 has no way back to check.
            if (c.toCurrent.at(line) >= 0) {
                EXPECT_EQ(map.ToLoaded(c.toCurrent.at(line)), line) << c.what << " line " << line;
            }
        }
        // The names are compared as QString because == on two char pointers would compare
        // addresses.
        EXPECT_EQ(map.HasEdits(), QString(c.what) != "unchanged" && QString(c.what) != "CR LF line ends only")
            << c.what;
    }
    // Lines added or changed have no loaded line: a breakpoint there cannot be set as it stands.
    const CLineMap map(loaded, Lines("// new\nvar a;\nfunction f() {\n  a = 10;\n\n  a = 2;\n}\nf();\n"));
    EXPECT_EQ(map.ToLoaded(0), -1);
    EXPECT_EQ(map.ToLoaded(3), -1);
    EXPECT_EQ(map.ToLoaded(5), 4);
    // A line past the end of the current text gives -1, the same answer as an added line.
    EXPECT_EQ(map.ToLoaded(99), -1);
    // The identity map answers every line, as before any edit.
    EXPECT_EQ(CLineMap().ToCurrent(41), 41);
    EXPECT_EQ(CLineMap().ToLoaded(41), 41);
}
