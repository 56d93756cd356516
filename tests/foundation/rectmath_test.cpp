/*
 * Checks rectangles built from a size, swapped edges put in order, and centring, where an odd size
 * leans left and up: 9 wide on 100 spans 95 to 104.
 */
#include "foundation/images/rectmath.h"

#include <gtest/gtest.h>

namespace {
TEST(RectMath, SizeOrderAndCentre)
{
    CRect rc;
    SetRectFromSize(rc, 10, 20, 30, 40);
    EXPECT_EQ(rc, CRect(10, 20, 40, 60));
    int l = 5, t = 9, r = 1, b = 2;
    NormalizeRectAxis(l, t, r, b);
    EXPECT_EQ(CRect(l, t, r, b), CRect(1, 2, 5, 9));
    l = 0, t = 0, r = 9, b = 9;
    CenterRectOn(l, t, r, b, 100, 50);
    EXPECT_EQ(CRect(l, t, r, b), CRect(95, 45, 104, 54));
}
}
