/*
 * Small checks of date packing, random ranges and free disk space, mostly at their edge values.
 */
#include "foundation/files/diskspace.h"
#include "foundation/settings/packeddate.h"
#include "foundation/app/ticks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
TEST(PackedDate, PackAndUnpack)
{
    // The digits are year, month, day: 2024 * 10000 + 2 * 100 + 29. Unpacking returns the year
    // without its century, so 2024 comes back as 24.
    EXPECT_EQ(PackDate(2024, 2, 29), 20240229);
    int y, m, d;
    UnpackDate(20240229, y, m, d);
    EXPECT_EQ(y, 24);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
}

TEST(Ticks, RandomNumbersStayInTheirRange)
{
    SeedRandom();
    struct {
        int lo, hi;
    } ranges[] = {{1, 6}, {-5, 5}, {0, 100000}, {7, 7}, {9, 3}};
    for (const auto& r : ranges) {
        for (int i = 0; i < 2000; ++i) {
            const int n = RandomInRange(r.lo, r.hi);
            EXPECT_GE(n, r.lo);
            // For the reversed range {9, 3} both bounds become 9, so only the lower argument is
            // accepted.
            EXPECT_LE(n, r.hi < r.lo ? r.lo : r.hi);
        }
    }
    WaitTicks(0); // returns at once
}

TEST(DiskSpace, FreeBytesOfAFolderAndNoneOfAMissingPath)
{
    QTemporaryDir dir;
    EXPECT_GT(GetDiskFreeBytes(dir.path()), 0);
    EXPECT_EQ(GetDiskFreeBytes(dir.filePath(QStringLiteral("missing/deeper"))), -1);
    EXPECT_EQ(GetDiskFreeBytes(QString()), -1);
}
}
