#pragma once
// Rules of the editor page of the Customize dialog that need no window: the colours
// it offers, how a stored colour is matched to one of them, and the tab width.
#include "platform/wintypes.h"

#include <QString>

// The system's 20 static colours, in palette order.
constexpr int kEditorPaletteSize = 20;
COLORREF EditorPaletteColor(int index);

// Squared distance of the red, green and blue parts.
int ColorDistance(COLORREF a, COLORREF b);
// The palette colour nearest to color; the first of equally near ones.
int NearestPaletteIndex(COLORREF color);

// The kinds of text the page lists, by list position (= style entry).
constexpr int kEditorPageElements = 11;

constexpr int kMinTabWidth = 1;
constexpr int kMaxTabWidth = 20;
// A whole number from kMinTabWidth to kMaxTabWidth (blanks around it allowed).
bool ParseTabWidth(const QString& text, int& width);
