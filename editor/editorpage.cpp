/*
 * Matches colours against a constant table and checks typed tab widths; no state is kept between
 * calls, and an index from NearestPaletteIndex can go straight to EditorPaletteColor.
 */
#include "editor/editorpage.h"

namespace {
constexpr COLORREF kPalette[kEditorPaletteSize] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
    RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
    RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};
}

COLORREF EditorPaletteColor(int index)
{
    // An index out of range gives 0, the same value as the black of entry 0.
    return index >= 0 && index < kEditorPaletteSize ? kPalette[index] : 0;
}

int ColorDistance(COLORREF a, COLORREF b)
{
    const int r = GetRValue(a) - GetRValue(b);
    const int g = GetGValue(a) - GetGValue(b);
    const int bl = GetBValue(a) - GetBValue(b);
    // At most 3 * 255 * 255 = 195075, so the sum fits an int.
    return r * r + g * g + bl * bl;
}

int NearestPaletteIndex(COLORREF color)
{
    int best = 0;
    // The strict comparison keeps the lower index on a tie: RGB(64, 0, 0) is 4096 from both entry
    // 0 and entry 1 and gives 0.
    for (int i = 1; i < kEditorPaletteSize; ++i)
        if (ColorDistance(color, kPalette[i]) < ColorDistance(color, kPalette[best]))
            best = i;
    return best;
}

bool ParseTabWidth(const QString& text, int& width)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Empty text or "4.5" fails the conversion and "0" the range; width then keeps its old value.
    if (!ok || value < kMinTabWidth || value > kMaxTabWidth)
        return false;
    width = value;
    return true;
}
