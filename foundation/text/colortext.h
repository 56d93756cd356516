#pragma once
// Colour values (red in the low byte) and their text forms: HTML "#RRGGBB" and
// the settings form "r,g,b".
#include "platform/wintypes.h"

#include <QString>

// '#' and six upper-case hexadecimal digits, red first.
QString ColorToHtml(COLORREF color);
// One leading '#' is dropped; a shorter text counts as padded with zeros on the
// left; a character that is no hexadecimal digit counts as -1 (as it always did).
COLORREF HtmlToColor(const QString& text);
// "r,g,b": each part read as a decimal number, only its low byte counting; without
// a comma the whole text is blue, with one the two parts are red and blue.
COLORREF RgbTextToColor(const QString& text);
// "%d,%d,%d" (red, green, blue).
QString ColorToRgbText(COLORREF color);
