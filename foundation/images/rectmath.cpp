/*
 * Builds, orders and shifts rectangles by integer arithmetic on their edges, with no state between
 * calls.
 */
#include "foundation/images/rectmath.h"

#include <utility>

void SetRectFromSize(CRect& rect, int x, int y, int width, int height)
{
    rect = CRect(x, y, x + width, y + height);
}

void NormalizeRectAxis(int& left, int& top, int& right, int& bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

void CenterRectOn(int& left, int& top, int& right, int& bottom, int x, int y)
{
    // Left 10, right 20, x 50: the centre is 15, dx is 35, giving 45 and 55.
    const int dx = x - (left + (right - left + 1) / 2);
    const int dy = y - (top + (bottom - top + 1) / 2);
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}
