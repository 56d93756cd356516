#pragma once
// Windows-1252, the single-byte code page of older pages: the bytes 0x80-0x9F hold
// the euro sign, typographic quotes and dashes where Latin-1 has control codes.
// The five bytes the code page leaves undefined stand for the control codes of
// their own number, so that every byte reads and writes back unchanged.
#include <QByteArray>
#include <QString>

namespace cp1252 {
// The character of a byte.
char16_t CharOf(unsigned char byte);
// The byte of a character, or -1 when the code page lacks it.
int ByteOf(char16_t ch);
QString Decode(const QByteArray& bytes);
// The bytes of a text; the index of the first character the code page lacks goes
// to *missing (-1 when there is none), and that character is left out.
QByteArray Encode(const QString& text, qsizetype* missing = nullptr);
}
