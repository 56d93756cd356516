#pragma once
// Drawing helpers of the owner-drawn button and the property list: solid fills,
// inclusive frames, bevels, and the framed box with caption and caption shadow.
// Rectangles are left, top, right, bottom; lines leave out their end point.
#include "foundation/text/buttonlook.h"
#include "platform/wintypes.h"

#include <QString>

class QPainter;

// Fills the rectangle (right and bottom exclusive) in the colour.
void FillRectSolid(QPainter& dc, const CRect& rect, COLORREF color);
// A one-pixel frame with right and bottom inclusive.
void FrameRectInclusive(QPainter& dc, const CRect& rect, COLORREF color);
void DrawLine(QPainter& dc, int x1, int y1, int x2, int y2);
// Light lines top and left, dark lines bottom and right, width pixels thick,
// one pixel in from the rectangle's edges.
void DrawBevel(QPainter& dc, int left, int top, int right, int bottom, COLORREF light, COLORREF dark, int width);
// Frame styles: 0 engraved, 1 etched, 2 double bevel, 3 single bevel, other: none.
void DrawFramedBox(QPainter& dc, const ButtonLook& look, const CRect& rect, int frameStyle, const QString& caption,
                   int format);
// The caption in its colour, first its shadow when an offset is above zero.
void DrawShadowText(QPainter& dc, const QString& caption, COLORREF color, int left, int top, int right, int bottom,
                    int format, int xOffset, int yOffset, COLORREF shadowColor, int shadowX, int shadowY);
void DrawLookText(QPainter& dc, const ButtonLook& look, const CRect& rect, const QString& caption, int format);
void DeflateRectBy(CRect& rect, int dx, int dy);
// Draws the text from x, y (the top of the first line) one line per LF, lineHeight
// apart; CRs are dropped, and a last piece after the final LF is drawn only when the
// text does not end in CR.
void DrawTextLines(QPainter& dc, int x, int y, const QString& text, int lineHeight);
// Outline with the painter's pen and fill with its brush.
void DrawRectangle(QPainter& dc, const CRect& rect);
