#include "foundation/app/stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
long long NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Each reading of the stopwatch is bracketed by readings of the same clock, so the
// checks are exact however slow the machine is.
TEST(Stopwatch, StartGivesMinusTheTickAndEveryLapCountsFromTheLastStart)
{
    long long before = NowMs();
    const long long start = -Stopwatch(QString());
    long long after = NowMs();
    ASSERT_GE(start, before);
    ASSERT_LE(start, after);

    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    for (const char* label : {"first lap", "second lap", "x"}) {
        SCOPED_TRACE(label);
        before = NowMs();
        const long long lap = Stopwatch(QString::fromLatin1(label));
        after = NowMs();
        EXPECT_GE(lap, 25);
        EXPECT_GE(lap, before - start);
        EXPECT_LE(lap, after - start);
    }

    // Starting again moves the start: laps count from the new one.
    const long long restart = -Stopwatch(QString());
    EXPECT_GE(restart, after);
    before = NowMs();
    const long long lap = Stopwatch(QStringLiteral("after the restart"));
    after = NowMs();
    EXPECT_GE(lap, before - restart);
    EXPECT_LE(lap, after - restart);
}
}
