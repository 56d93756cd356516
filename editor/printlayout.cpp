/*
 * Works out where a printed page's code, header and footer go, and where each page of a job
 * starts. ComputePrintPage is pure arithmetic. CPrintPaginator needs Begin first; PreparePage then
 * lays out the pages before the wanted one, and PrintPage records where the following page starts.
 * m_starts holds the start of page n at index n - 1, and m_maxPage drops to the last page once the
 * end is reached.
 */
#include "editor/printlayout.h"

#include <cmath>

int PrintMulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    return int(std::lround(double(a) * double(b) / double(c)));
}

PrintPageGeometry ComputePrintPage(const PrintRect& drawing, const PrintMargins& margins, int dpiX, int dpiY,
                                   bool header, bool footer, int lineHeight)
{
    PrintPageGeometry g;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (margins.left || margins.top || margins.right || margins.bottom) {
        // Margin units per inch: a metric margin of 2540 at 600 dpi gives 2540 * 600 / 2540 = 600
        // pixels.
        const int unit = margins.metric ? 2540 : 1000;
        left = PrintMulDiv(margins.left, dpiX, unit);
        right = PrintMulDiv(margins.right, dpiX, unit);
        top = PrintMulDiv(margins.top, dpiY, unit);
        bottom = PrintMulDiv(margins.bottom, dpiY, unit);
    }
    g.page = {drawing.left, drawing.top, drawing.right - 1, drawing.bottom - 1};
    g.text = {g.page.left + left, g.page.top + top, g.page.right - right, g.page.bottom - bottom};
    const int h = lineHeight;
    // The header band is two lines high: with h = 30 the text sits at +20, the rule at +55 and the
    // band ends at +60. The code area moves down only if its margin starts it above that.
    if (header) {
        g.headerTextX = g.page.left;
        g.headerTextY = g.page.top + 2 * h / 3;
        g.headerRuleY = g.page.top + 2 * h - 5;
        g.headerBandBottom = g.page.top + 2 * h;
        if (g.text.top < g.headerBandBottom)
            g.text.top = g.headerBandBottom;
    }
    if (footer) {
        g.footerTextX = g.page.left;
        g.footerTextY = g.page.bottom - 4 * h / 3;
        g.footerRuleY = g.page.bottom - 2 * h + 5;
        g.footerBandTop = g.page.bottom - 2 * h;
        if (g.text.bottom > g.footerBandTop)
            g.text.bottom = g.footerBandTop;
    }
    return g;
}

void CPrintPaginator::Begin(long first, long end, int maxPage)
{
    m_starts.assign(1, first);
    m_end = end;
    m_maxPage = maxPage;
}

bool CPrintPaginator::PreparePage(int page, const Render& layout)
{
    if (page > m_maxPage)
        return false;
    if (page > int(m_starts.size()))
        return PaginateToPage(page, layout);
    return true;
}

// Adds a start only for the newest known page, so printing an earlier page again does not lengthen
// the list.
void CPrintPaginator::PrintPage(int page, const Render& render)
{
    if (page < 1 || page > int(m_starts.size()))
        return;
    const long next = render(page, m_starts[size_t(page - 1)], m_end);
    if (next >= m_end)
        m_maxPage = page;
    // A page that lays out nothing would repeat for ever: it ends the job too.
    else if (next <= m_starts[size_t(page - 1)])
        m_maxPage = page;
    else if (page == int(m_starts.size()))
        m_starts.push_back(next);
}

bool CPrintPaginator::PaginateToPage(int page, const Render& layout)
{
    int current = int(m_starts.size());
    while (current < page) {
        if (current > m_maxPage)
            break;
        const size_t known = m_starts.size();
        PrintPage(current, layout);
        // No new start was recorded, so there is no page after the one just laid out.
        if (m_starts.size() == known)
            break;
        ++current;
    }
    return current >= page && page <= int(m_starts.size()) && page <= m_maxPage;
}
