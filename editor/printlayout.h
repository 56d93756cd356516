#pragma once
// Page geometry and pagination of printed code, free of any device: the view
// supplies the device's measures and a function that lays out one page.
#include <functional>
#include <vector>

struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PrintRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Page margins as Page Setup keeps them: hundredths of a millimetre when metric,
// else thousandths of an inch.
struct PrintMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool metric = false;
};

struct PrintPageGeometry {
    PrintRect page;  // the drawing rectangle less one pixel at the right and bottom
    PrintRect text;  // where the code goes
    // Header and footer (present only when switched on): text origin and rule height.
    int headerTextX = 0, headerTextY = 0, headerRuleY = 0, headerBandBottom = 0;
    int footerTextX = 0, footerTextY = 0, footerRuleY = 0, footerBandTop = 0;
};

// Rounded a * b / c; 0 when c is 0.
int PrintMulDiv(int a, int b, int c);

// drawing: the device's drawing rectangle; dpiX / dpiY its pixels per inch;
// lineHeight: the height of the header and footer text on the device.
PrintPageGeometry ComputePrintPage(const PrintRect& drawing, const PrintMargins& margins, int dpiX, int dpiY,
                                   bool header, bool footer, int lineHeight);

// Where each page of a job begins. render(start, end) lays out (or prints) one page
// from start and returns the position after its last character.
class CPrintPaginator {
public:
    using Render = std::function<long(int page, long start, long end)>;

    // end: the job's end; first: where page 1 begins (the selection start or 0).
    void Begin(long first, long end, int maxPage = 0xFFFF);
    void End() { m_starts.clear(); }

    // False when page (1-based) cannot be printed: beyond the known last page or
    // not reachable; reaching it lays out the pages before it without drawing.
    bool PreparePage(int page, const Render& layout);
    // Prints the prepared page; its next page start is recorded.
    void PrintPage(int page, const Render& render);

    int MaxPage() const { return m_maxPage; }
    const std::vector<long>& PageStarts() const { return m_starts; }

private:
    bool PaginateToPage(int page, const Render& layout);

    std::vector<long> m_starts;
    long m_end = 0;
    int m_maxPage = 0xFFFF;
};
