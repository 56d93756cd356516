/*
 * Measures milliseconds on the steady clock, which system time changes do not disturb, from one
 * start tick that is 0 until first set.
 */
#include "foundation/app/stopwatch.h"

#include <chrono>

namespace {
long long& StartTick()
{
    static long long start = 0;
    return start;
}

long long NowTick()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}

long long Stopwatch(const QString& label)
{
    const long long now = NowTick();
    if (label.isEmpty()) {
        StartTick() = now;
        return -now;
    }
    return now - StartTick();
}
