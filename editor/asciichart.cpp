/*
 * Builds one cell of the character chart from its code. The decimal and hexadecimal texts are
 * filled for the whole range 0 to 255, then the code's range decides the glyph and whether the two
 * control-code texts are set.
 */
#include "editor/asciichart.h"

#include "foundation/text/cp1252.h"

namespace {
const char16_t kLowGlyphs[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
// Indexed by code, like the glyphs above, so the order must stay as it is.
const char* const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",
                                       "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                       "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
}

AsciiChartCell AsciiChartCellFor(int code)
{
    AsciiChartCell cell;
    if (code < 0 || code > 255)
        return cell;
    cell.dec = QString::number(code);
    // Padded with a zero to two digits: 10 becomes "0A".
    cell.hex = QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
    if (code < 32) {
        // The key lies 64 above the code: 1 gives "^A", 27 gives "^[" and 0 gives "^@".
        cell.ctrl = QLatin1Char('^') + QChar(code + 64);
        cell.code = QLatin1String(kControlNames[code]);
        cell.glyph = QChar(kLowGlyphs[code]);
    } else if (code == 32) {
        cell.glyph = QStringLiteral("sp");
    } else if (code == 127) {
        cell.glyph = QChar(0x2302);
    } else if (code < 127) {
        cell.glyph = QChar(code);
    } else {
        // The upper half as the editor reads a single-byte page: Windows-1252. The
        // five codes it leaves undefined show nothing; 160 is the no-break space.
        const char16_t ch = cp1252::CharOf(uchar(code));
        // From 128 to 159 only a character above 0xFF is shown, as 0x80, which is the euro sign
        // U+20AC; a lower value leaves the glyph empty.
        if (code == 0xA0)
            cell.glyph = QStringLiteral("nbsp");
        else if (code >= 0xA0 || ch > 0xFF)
            cell.glyph = QChar(ch);
    }
    return cell;
}
