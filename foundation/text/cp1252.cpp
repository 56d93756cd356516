/*
 * Converts between Windows-1252 bytes and UTF-16 text through one table for the range 0x80 to
 * 0x9F; outside it, byte and character have the same number. Decode and Encode apply the
 * single-character functions along the text.
 */
#include "foundation/text/cp1252.h"

namespace cp1252 {
namespace {
// Indexed by byte - 0x80, and searched the other way by ByteOf, so no character may appear twice.
const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

char16_t CharOf(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : char16_t(byte);
}

int ByteOf(char16_t ch)
{
    // Characters 0x80 to 0x9F must go through the table: 0x81 is found there as itself, but 0x80
    // is not and gives -1, since that byte is the euro sign.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return ch;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == ch)
            return 0x80 + i;
    return -1;
}

QString Decode(const QByteArray& bytes)
{
    // Each byte gives exactly one character, so the loop fills every position left uninitialized
    // here.
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(CharOf(static_cast<unsigned char>(bytes.at(i))));
    return out;
}

QByteArray Encode(const QString& text, qsizetype* missing)
{
    QByteArray out;
    out.reserve(text.size());
    if (missing)
        *missing = -1;
    // Counts UTF-16 units: a character outside the basic plane is two units, both left out, and
    // *missing names the first.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = ByteOf(text.at(i).unicode());
        if (b >= 0) {
            out += char(b);
        } else if (missing && *missing < 0) {
            *missing = i;
        }
    }
    return out;
}
}
