#pragma once
// Small process-wide helpers: a stopwatch, packed dates and rectangle arithmetic.
#include "platform/wintypes.h"

#include <QString>

// An empty label starts the stopwatch and returns minus the start tick; any other
// label returns the milliseconds since the start.
long long Stopwatch(const QString& label);

// year * 10000 + month * 100 + day, and back (year modulo 100).
int PackDate(int year, int month, int day);
void UnpackDate(int value, int& year, int& month, int& day);

void SetRectFromSize(CRect& rect, int x, int y, int width, int height);
// Orders both axes: left <= right and top <= bottom.
void NormalizeRectAxis(int& left, int& top, int& right, int& bottom);
// Moves the rectangle so that its centre ((extent + 1) / 2 from its start) is at x, y.
void CenterRectOn(int& left, int& top, int& right, int& bottom, int x, int y);
