/*
 * Time, date and rectangle helpers that work on plain values. Only the stopwatch keeps state: one
 * start tick shared by the whole process, so starting it again moves the zero point for every
 * later reading.
 */
#include "foundation/smallutil.h"

#include <chrono>
#include <utility>

namespace {
long long& StartTick()
{
    static long long start = 0;
    return start;
}

// The steady clock does not follow changes of the system time, so differences between two ticks
// stay valid.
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

int PackDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }

// The century is lost on the way back: 19991231 gives 99, 12 and 31.
void UnpackDate(int value, int& year, int& month, int& day)
{
    year = value / 10000 % 100;
    month = value / 100 % 100;
    day = value % 100;
}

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
    // The right and bottom edges count as part of the rectangle here. For 10 to 19 the centre is
    // 10 + 10 / 2 = 15; with x = 100 both edges move by 85, to 95 and 104, and the size stays.
    const int dx = x - (left + (right - left + 1) / 2);
    const int dy = y - (top + (bottom - top + 1) / 2);
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}
