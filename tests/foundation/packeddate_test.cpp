#include "foundation/packeddate.h"

#include <gtest/gtest.h>

namespace {
TEST(PackedDate, PackAndUnpack)
{
    EXPECT_EQ(PackDate(2024, 2, 29), 20240229);
    int y, m, d;
    UnpackDate(20240229, y, m, d);
    EXPECT_EQ(y, 24);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
}
}
