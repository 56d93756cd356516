// The editor page's colour matching and tab width rule.
#include "editor/editorpage.h"

#include <gtest/gtest.h>

// Nearness is the smallest ColorDistance. On a tie the lower index wins, so the result does not
// depend on anything but the palette's order.
TEST(EditorPage, AStoredColourShowsAsTheNearestPaletteColourTheFirstOfEqualOnes)
{
    const struct {
        COLORREF color;
        int index;
    } cases[] = {
        {RGB(0, 0, 0), 0},
        {RGB(255, 255, 255), 19},
        {RGB(0, 0, 255), 16},
        {RGB(0, 100, 0), 2},
        {RGB(64, 0, 0), 0},   // as near black as dark red
        {RGB(250, 250, 235), 10},
        {RGB(130, 130, 130), 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestPaletteIndex(c.color), c.index) << std::hex << c.color;
    // The sum of the squared channel differences 3, 4 and 12, with no root taken.
    EXPECT_EQ(ColorDistance(RGB(1, 2, 3), RGB(4, 6, 15)), 9 + 16 + 144);
    EXPECT_EQ(EditorPaletteColor(13), RGB(255, 0, 0));
    // An index past the last colour gives 0, the same value as black.
    EXPECT_EQ(EditorPaletteColor(20), 0u);
}

TEST(EditorPage, TabWidthIsAWholeNumberFromOneToTwenty)
{
    const struct {
        const char* text;
        bool ok;
        int width;
    } cases[] = {{"1", true, 1}, {"20", true, 20}, {" 8 ", true, 8}, {"0", false, 0}, {"21", false, 0},
                 {"-1", false, 0}, {"2.5", false, 0}, {"", false, 0}, {"x4", false, 0}};
    for (const auto& c : cases) {
        // No valid width is -7, so finding it afterwards proves that a refused text leaves the
        // caller's value alone.
        int width = -7;
        EXPECT_EQ(ParseTabWidth(QString::fromLatin1(c.text), width), c.ok) << c.text;
        EXPECT_EQ(width, c.ok ? c.width : -7) << c.text;
    }
}
