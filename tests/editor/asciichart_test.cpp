/*
 * Checks the texts of single cells in a character chart: control notation, decimal, hex, glyph and
 * name. The sample codes sit mostly at the edges where the rules change, such as 31 and 32 or 127
 * and 128.
 */
#include "editor/asciichart.h"

#include <gtest/gtest.h>

TEST(AsciiChart, CellsOfTheChart)
{
    struct Case {
        int code;
        const char* ctrl;
        const char* dec;
        const char* hex;
        QString glyph;
        const char* name;
    };
    // Code 129 has no character in Windows-1252 and gives an empty glyph, while code 0 gives a
    // blank. The two kinds of space are spelled out, as they would be invisible.
    const Case cases[] = {
        {0, "^@", "0", "00", QStringLiteral(" "), "NUL"},
        {1, "^A", "1", "01", QString(QChar(0x263A)), "SOH"},
        {27, "^[", "27", "1B", QString(QChar(0x2190)), "ESC"},
        {31, "^_", "31", "1F", QString(QChar(0x25BC)), "US"},
        {32, "", "32", "20", QStringLiteral("sp"), ""},
        {65, "", "65", "41", QStringLiteral("A"), ""},
        {127, "", "127", "7F", QString(QChar(0x2302)), ""},
        // The upper half as the editor reads a single-byte page (Windows-1252).
        {128, "", "128", "80", QString(QChar(0x20AC)), ""},
        {129, "", "129", "81", QString(), ""},
        {147, "", "147", "93", QString(QChar(0x201C)), ""},
        {160, "", "160", "A0", QStringLiteral("nbsp"), ""},
        {201, "", "201", "C9", QString(QChar(0x00C9)), ""},
        {255, "", "255", "FF", QString(QChar(0x00FF)), ""},
    };
    for (const Case& c : cases) {
        const AsciiChartCell cell = AsciiChartCellFor(c.code);
        EXPECT_EQ(cell.ctrl, QLatin1String(c.ctrl)) << c.code;
        EXPECT_EQ(cell.dec, QLatin1String(c.dec)) << c.code;
        EXPECT_EQ(cell.hex, QLatin1String(c.hex)) << c.code;
        EXPECT_EQ(cell.glyph, c.glyph) << c.code;
        EXPECT_EQ(cell.code, QLatin1String(c.name)) << c.code;
    }
    // Codes outside 0 to 255 give a cell with empty texts.
    EXPECT_TRUE(AsciiChartCellFor(256).dec.isEmpty());
    EXPECT_TRUE(AsciiChartCellFor(-1).hex.isEmpty());
}
