#include "designer/rtftext.h"

#include <climits>

long long ParseSaturated(const char* begin, const char* end)
{
    const char* p = begin;
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // value is at most INT_MAX before each multiplication, so long long cannot overflow. Once
        // the limit is hit, the remaining digits are consumed and leave the result alone.
        if (value > INT_MAX) {
            value = INT_MAX;
            while (p + 1 < end && p[1] >= '0' && p[1] <= '9')
                ++p;
        }
    }
    return negative ? -value : value;
}

char32_t UnicodeParam(long long param)
{
    // RTF writes the parameter as a signed 16-bit number: -10179 becomes 55357, or 0xD83D, a first
    // surrogate half.
    if (param < 0)
        param += 65536;
    if (param < 0 || param > 0x10FFFF)
        return 0xFFFD;
    return static_cast<char32_t>(param);
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || cp == 0)
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The first byte tells the length and each later one carries six bits: 0x20AC takes the
        // three-byte form E2 82 AC.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendCp1252Byte(std::string& out, unsigned char byte)
{
    // 0x80..0x9F differ from Latin-1; unassigned ones keep their Latin-1 value.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (byte < 0x80) {
        AppendEscapedByte(out, static_cast<char>(byte));
        return;
    }
    AppendUtf8(out, byte < 0xA0 ? high[byte - 0x80] : byte);
}

char32_t JoinSurrogates(char32_t& pendingHigh, char32_t cp)
{
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        pendingHigh = cp;
        return 0;
    }
    // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (cp >= 0xDC00 && cp <= 0xDFFF && pendingHigh != 0) {
        const char32_t joined = 0x10000 + ((pendingHigh - 0xD800) << 10) + (cp - 0xDC00);
        pendingHigh = 0;
        return joined;
    }
    // Any other character discards a waiting half, so it cannot pair with a later one.
    pendingHigh = 0;
    return cp;
}
