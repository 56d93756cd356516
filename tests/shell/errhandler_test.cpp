/*
 * Checks the error list that turns findings into "file;line;column" entries and lets the user step
 * through them. AddError takes the file or text, the index of its line in the output, then line
 * and column. First, Last, Next, Previous and FindByOutputIndex move one shared current position
 * and return the entry found there, or an empty string. GetCurrentIndex and GetCurrentOutputIndex
 * read that position, which is -1 until one of these calls has set it. SplitEntry goes the other
 * way and takes an entry apart again.
 */
#include "shell/errhandler.h"

#include <gtest/gtest.h>

TEST(ErrHandler, EntriesAreFormattedAsFileLineColumn)
{
    CErrHandler list;
    list.AddError("a.js", 4, 12, 3);
    // A text without a position carries -1 for all three numbers, and line and column are written
    // out as they are.
    list.AddError("x.js(4): error X", -1, -1, -1);
    list.AddError("c:/dir;odd.php", 7, 0, 0);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetEntry(0), "a.js;12;3");
    EXPECT_EQ(list.GetEntry(1), "x.js(4): error X;-1;-1");
    EXPECT_EQ(list.GetEntry(2), "c:/dir;odd.php;0;0");
    // Adding moves nothing.
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.GetCurrentOutputIndex(), -1);
}

TEST(ErrHandler, NavigationWrapsAroundAtBothEnds)
{
    struct Step {
        char op;      // F first, L last, N next, P previous
        int expected; // entry index afterwards
    };
    const struct {
        int count;
        std::vector<Step> steps;
    } cases[] = {
        {3, {{'N', 0}, {'N', 1}, {'N', 2}, {'N', 0}}},              // from a fresh list Next gives the first
        {3, {{'P', 2}, {'P', 1}, {'P', 0}, {'P', 2}}},              // ... and Previous the last
        {3, {{'L', 2}, {'N', 0}, {'F', 0}, {'P', 2}, {'F', 0}}},
        {1, {{'N', 0}, {'N', 0}, {'P', 0}, {'P', 0}, {'L', 0}}},   // one entry: always that one
    };
    for (const auto& c : cases) {
        CErrHandler list;
        // The output index is 100 + i and the line is i + 1, so neither equals the entry index. At
        // entry 2 the output index must read 102, and mixing up the two would fail.
        for (int i = 0; i < c.count; ++i)
            list.AddError(QStringLiteral("f%1.js").arg(i), 100 + i, i + 1, 1);
        // Counts the steps only to name the failing one in the message.
        int n = 0;
        for (const Step& s : c.steps) {
            QString entry;
            switch (s.op) {
            case 'F': entry = list.First(); break;
            case 'L': entry = list.Last(); break;
            case 'N': entry = list.Next(); break;
            default: entry = list.Previous(); break;
            }
            EXPECT_EQ(entry, list.GetEntry(s.expected)) << "count " << c.count << " step " << n;
            EXPECT_EQ(list.GetCurrentIndex(), s.expected) << "count " << c.count << " step " << n;
            EXPECT_EQ(list.GetCurrentOutputIndex(), 100 + s.expected);
            ++n;
        }
    }
}

TEST(ErrHandler, AnEmptyListDoesNothing)
{
    CErrHandler list;
    EXPECT_EQ(list.First(), "");
    EXPECT_EQ(list.Last(), "");
    EXPECT_EQ(list.Next(), "");
    EXPECT_EQ(list.Previous(), "");
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.GetCurrentOutputIndex(), -1);
    // -1 is also what GetCurrentOutputIndex returns without a current entry, yet searching for it
    // in an empty list finds nothing.
    EXPECT_EQ(list.FindByOutputIndex(-1), "");

    // Cleared after use: back to no current entry, and Next starts at the first again.
    list.AddError("a.js", 0, 1, 1);
    list.AddError("b.js", 1, 2, 1);
    // Moves to index 1, so that Clear has a position to reset.
    list.Last();
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurrentOutputIndex(), -1);
    EXPECT_EQ(list.Next(), "");
    list.AddError("c.js", 5, 3, 1);
    // Had the old position survived Clear, Next would not be known to start at the first entry.
    // The new list has one entry, and its output index 5 plays no part in the order.
    EXPECT_EQ(list.Next(), "c.js;3;1");
}

TEST(ErrHandler, FindByOutputIndexMakesTheFirstMatchCurrent)
{
    CErrHandler list;
    list.AddError("run line", -1, -1, -1);
    list.AddError("php.php", 4, 10, 0);
    list.AddError("other run line", -1, -1, -1);
    list.AddError("php.php", 6, 20, 0);

    // Looks for the output index, not the entry index: 6 was given to the fourth entry, which is
    // index 3.
    EXPECT_EQ(list.FindByOutputIndex(6), "php.php;20;0");
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    EXPECT_EQ(list.GetCurrentOutputIndex(), 6);
    // Not found: the current entry stays.
    EXPECT_EQ(list.FindByOutputIndex(5), "");
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    // Lines of captured runs all carry -1: the first of them is found.
    EXPECT_EQ(list.FindByOutputIndex(-1), "run line;-1;-1");
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    // Next goes on from the entry that was found: from index 0 to index 1.
    EXPECT_EQ(list.Next(), "php.php;10;0");
}

// The file is the text before the first ';' and the line is the text between the first and the
// second, so "a.js;12;5" gives "a.js" and "12" and the column is dropped. Without a second ';' the
// line stays empty, and without any ';' both do. The parts are not checked: an empty file name or
// a line of "-1" is passed on as it stands.
TEST(ErrHandler, SplitEntryTakesFileAndLine)
{
    const struct {
        const char* entry;
        const char* file;
        const char* line;
    } cases[] = {
        {"a.js;12;5", "a.js", "12"},
        {"/p/x.php;7;0", "/p/x.php", "7"},
        {"a.js;12", "a.js", ""},      // the line's ';' is missing
        {"no separators", "", ""},
        {";3;1", "", "3"},
        {"x.js(4): error X;-1;-1", "x.js(4): error X", "-1"},
    };
    for (const auto& c : cases) {
        QString file, line;
        CErrHandler::SplitEntry(c.entry, file, line);
        EXPECT_EQ(file, c.file) << c.entry;
        EXPECT_EQ(line, c.line) << c.entry;
    }
}
