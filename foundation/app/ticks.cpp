#include "foundation/app/ticks.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <ctime>

void WaitTicks(int n)
{
    QElapsedTimer timer;
    timer.start();
    const qint64 until = qint64(n) * 10;
    while (timer.elapsed() < until) {
    }
}

int RandomInRange(int lo, int hi)
{
    if (hi <= lo)
        return lo;
    // Scaled by the generator's real range (not 32767, which glibc's far exceeds),
    // so the result never leaves lo..hi.
    const long long span = static_cast<long long>(hi) - lo + 1;
    const long long bucket = (static_cast<long long>(RAND_MAX) + 1) / span;
    long long r;
    do {
        r = std::rand() / bucket;
    } while (r >= span);
    return static_cast<int>(lo + r);
}

void SeedRandom() { std::srand(static_cast<unsigned>(std::time(nullptr))); }
