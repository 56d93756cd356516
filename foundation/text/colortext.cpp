/*
 * Converts colours to and from two text forms. The HTML form puts red first while a COLORREF has
 * red in its low byte, so that pair swaps the outer bytes; the decimal form names the parts one by
 * one.
 */
#include "foundation/text/colortext.h"

#include "foundation/text/stringutil.h"

#include <cstdint>

QString ColorToHtml(COLORREF color)
{
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(color), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(color), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

COLORREF HtmlToColor(const QString& text)
{
    QString digits = text;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    digits = digits.toUpper();
    static const QString hex = QStringLiteral("0123456789ABCDEF");
    std::uint32_t v = 0;
    // A character not found gives -1, which wraps in unsigned arithmetic instead of failing.
    for (const QChar c : digits)
        v = v * 16u + static_cast<std::uint32_t>(hex.indexOf(c));
    // Swaps red and blue around the green byte: "#FF8000" is read as 0xFF8000 and becomes
    // 0x0080FF.
    return ((v & 0xFFu) << 16) | (v & 0xFF00u) | (v >> 16);
}

COLORREF RgbTextToColor(const QString& text)
{
    QString red, green, blue = text;
    QString rest = text;
    // Each comma found moves the last part on: "10,20" gives red 10 and blue 20, and only a second
    // comma fills green.
    if (SplitFirst(red, rest, QLatin1Char(','))) {
        blue = rest;
        QString middle;
        if (SplitFirst(middle, rest, QLatin1Char(','))) {
            green = middle;
            blue = rest;
        }
    }
    return RGB(DecimalToInt(red) & 0xFF, DecimalToInt(green) & 0xFF, DecimalToInt(blue) & 0xFF);
}

QString ColorToRgbText(COLORREF color)
{
    return QStringLiteral("%1,%2,%3").arg(GetRValue(color)).arg(GetGValue(color)).arg(GetBValue(color));
}
