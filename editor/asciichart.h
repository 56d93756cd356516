#pragma once
// The cells of the single-byte character chart: the key that types a control
// code, decimal and hexadecimal code, the glyph (code page 437's for the control
// codes, Windows-1252's, as the editor reads a single-byte page, for 128 to 255)
// and the ASCII control abbreviation.
#include <QString>

struct AsciiChartCell {
    QString ctrl;  // "^A" for code 1; codes 0 to 31 only
    QString dec;
    QString hex;   // two upper-case digits
    QString glyph; // "sp" for the blank
    QString code;  // "NUL" to "US"; codes 0 to 31 only
};

// code 0 to 255; anything else gives empty cells.
AsciiChartCell AsciiChartCellFor(int code);
