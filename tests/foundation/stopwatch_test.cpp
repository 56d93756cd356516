#include "foundation/app/stopwatch.h"

#include <gtest/gtest.h>

namespace {
TEST(Stopwatch, StartThenLap)
{
    EXPECT_LT(Stopwatch(QString()), 0);
    EXPECT_GE(Stopwatch(QStringLiteral("lap")), 0);
}
}
