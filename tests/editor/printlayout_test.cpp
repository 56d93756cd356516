/*
 * Checks where the header, text and footer of a printed page go, and how a text is divided into
 * pages. The geometry test runs a table of margins and bands through ComputePrintPage. The
 * paginator tests use FakePages in place of real rendering: its callbacks take a start offset and
 * return the offset where the next page begins. Begin sets the range, then PreparePage and
 * PrintPage alternate for each page until PreparePage refuses, and End clears the recorded page
 * starts.
 */
#include "editor/printlayout.h"

#include <gtest/gtest.h>

TEST(PrintLayout, PageGeometry)
{
    struct Case {
        const char* name;
        PrintMargins margins;
        bool header, footer;
        PrintRect text;
    };
    // The right and bottom edges of this rectangle lie just outside it, while those of the results
    // are the last pixels inside: 1000 by 1400 gives 999 and 1399.
    const PrintRect drawing{0, 0, 1000, 1400};
    const int h = 30; // header and footer line height
    // Metric margins are in hundredths of a millimetre, others in thousandths of an inch. At 600
    // dots per inch 2540 metric makes 600 pixels, 500 makes 300 (999 - 300 = 699), and 1000 metric
    // makes 236 (1399 - 236 = 1163). Each band takes two line heights, 60 pixels. Margin and band
    // are not added, the larger one counts: a top margin of 120 moves the text, one of 30 leaves
    // it at 60.
    const Case cases[] = {
        {"no margins, both bands", {}, true, true, {0, 60, 999, 1339}},
        {"no margins, no bands", {}, false, false, {0, 0, 999, 1399}},
        {"header only", {}, true, false, {0, 60, 999, 1399}},
        {"one inch left, metric", {2540, 0, 0, 0, true}, true, true, {600, 60, 999, 1339}},
        {"half inch right, inches", {0, 0, 500, 0, false}, false, false, {0, 0, 699, 1399}},
        {"top margin below the header band", {0, 200, 0, 0, false}, true, false, {0, 120, 999, 1399}},
        {"top margin inside the band", {0, 50, 0, 0, false}, true, false, {0, 60, 999, 1399}},
        {"bottom margin", {0, 0, 0, 1000, true}, true, true, {0, 60, 999, 1163}},
    };
    for (const Case& c : cases) {
        const PrintPageGeometry g = ComputePrintPage(drawing, c.margins, 600, 600, c.header, c.footer, h);
        EXPECT_EQ(g.page, (PrintRect{0, 0, 999, 1399})) << c.name;
        EXPECT_EQ(g.text, c.text) << c.name << ": " << g.text.left << "," << g.text.top << "," << g.text.right
                                  << "," << g.text.bottom;
        if (c.header) {
            // The header stays at the page's edge whatever the margins.
            EXPECT_EQ(g.headerTextX, 0) << c.name;
            EXPECT_EQ(g.headerTextY, 20) << c.name;
            EXPECT_EQ(g.headerRuleY, 55) << c.name;
        }
        if (c.footer) {
            EXPECT_EQ(g.footerTextY, 1399 - 40) << c.name;
            // The rule lies 5 pixels inside the footer band, as the header's rule at 55 lies 5
            // pixels inside the band that ends at 60.
            EXPECT_EQ(g.footerRuleY, 1399 - 60 + 5) << c.name;
        }
    }
}

namespace {
// Lays out a fixed number of characters per page and records each call.
struct FakePages {
    // Zero stands for a page too small to hold anything.
    long perPage = 10;
    std::vector<int> laidOut, drawn;
    CPrintPaginator::Render Layout()
    {
        // The callback keeps a pointer to this object, so the object must outlive the paginator's
        // use of it.
        return [this](int page, long start, long end) {
            laidOut.push_back(page);
            return std::min(end, start + perPage);
        };
    }
    CPrintPaginator::Render Draw()
    {
        return [this](int page, long start, long end) {
            drawn.push_back(page);
            return std::min(end, start + perPage);
        };
    }
};

// Prints pages from first until the paginator stops; returns the pages drawn.
std::vector<int> PrintJob(CPrintPaginator& p, FakePages& fake, int first)
{
    // PreparePage decides whether the page exists. When a job begins further on, it first lays out
    // the pages before it to find their starts.
    for (int page = first; p.PreparePage(page, fake.Layout()); ++page)
        p.PrintPage(page, fake.Draw());
    return fake.drawn;
}
} // namespace

TEST(PrintPaginator, Jobs)
{
    struct Case {
        const char* name;
        long first, end;
        int firstPage;
        std::vector<long> starts;
        std::vector<int> drawn, laidOut;
        int maxPage;
    };
    // Drawing a page already yields the start of the next, so jobs from page 1 need no layout
    // pass. A jump to page 5 lays out 1 to 4 first. Twenty characters make two pages without a
    // blank third, while an empty text still prints one. Asked for page 5 of 25 characters, the
    // paginator lays out three pages and draws none.
    const Case cases[] = {
        {"three pages", 0, 25, 1, {0, 10, 20}, {1, 2, 3}, {}, 3},
        {"exact fit", 0, 20, 1, {0, 10}, {1, 2}, {}, 2},
        {"selection", 7, 20, 1, {7, 17}, {1, 2}, {}, 2},
        {"empty text: one page", 0, 0, 1, {0}, {1}, {}, 1},
        {"preview jumps to page 5", 0, 100, 5, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, {5, 6, 7, 8, 9, 10},
         {1, 2, 3, 4}, 10},
        {"page beyond the end", 0, 25, 5, {0, 10, 20}, {}, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        CPrintPaginator p;
        FakePages fake;
        p.Begin(c.first, c.end);
        EXPECT_EQ(PrintJob(p, fake, c.firstPage), c.drawn) << c.name;
        EXPECT_EQ(fake.laidOut, c.laidOut) << c.name;
        EXPECT_EQ(p.PageStarts(), c.starts) << c.name;
        EXPECT_EQ(p.MaxPage(), c.maxPage) << c.name;
    }
}

TEST(PrintPaginator, StopsAtTheDialogsLastPageAndOnAPageThatHoldsNothing)
{
    CPrintPaginator p;
    FakePages fake;
    // The third argument is the last page wanted; without it this text would run to ten pages.
    p.Begin(0, 100, 2);
    EXPECT_EQ(PrintJob(p, fake, 1), (std::vector<int>{1, 2}));

    CPrintPaginator stuck;
    FakePages none;
    // Drawing now returns the start it was given. The paginator must stop after that page, or the
    // loop in PrintJob would go on without end.
    none.perPage = 0;
    stuck.Begin(0, 50);
    EXPECT_EQ(PrintJob(stuck, none, 1), (std::vector<int>{1}));
    p.End();
    EXPECT_TRUE(p.PageStarts().empty());
}
