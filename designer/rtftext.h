#pragma once
// Small byte helpers shared by the two RTF converters.
#include "foundation/text/stringutil.h"
#include <cstdint>
#include <string>

inline bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline int HexValue(char c) { return HexDigitValue(c); }

// A decimal number (a leading '-' allowed) up to the first character that is no
// digit; saturates at the int range, so a parameter of any length stays in range.
long long ParseSaturated(const char* begin, const char* end);

// The code point of a "\u" parameter: negative values count from 65536.
char32_t UnicodeParam(long long param);

// The code point as UTF-8; surrogates and values out of range become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Joins the halves of a character beyond the basic plane, which RTF writes as
// two "\u" escapes. Returns the character to write, or 0 while a first half waits.
char32_t JoinSurrogates(char32_t& pendingHigh, char32_t cp);

// A byte of the document's code page (Windows-1252) as UTF-8.
void AppendCp1252Byte(std::string& out, unsigned char byte);

// One text byte, with the characters that would start markup written as entities.
inline void AppendEscapedByte(std::string& out, char c)
{
    switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    default: out += c; break;
    }
}
