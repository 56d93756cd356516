#pragma once
// Rectangle arithmetic on window coordinates.
#include "platform/wintypes.h"

void SetRectFromSize(CRect& rect, int x, int y, int width, int height);
// Orders both axes: left <= right and top <= bottom.
void NormalizeRectAxis(int& left, int& top, int& right, int& bottom);
// Moves the rectangle so that its centre ((extent + 1) / 2 from its start) is at x, y.
void CenterRectOn(int& left, int& top, int& right, int& bottom, int x, int y);
