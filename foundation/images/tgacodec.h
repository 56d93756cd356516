#pragma once
// Targa images: colour-mapped and grey at 8 bits, true colour at 15, 16, 24 and 32
// bits, plain or run-length encoded.
#include <QByteArray>
#include <QString>

// Result codes of the reader.
enum TgaCode { TGA_NOMEMORY = 104, TGA_READERROR = 105, TGA_BADHEADER = 108, TGA_CANTOPEN = 109 };

// An 8-bit (with a 256-entry table) or 24-bit DIB, or null with the code.
QByteArray LoadTgaBytes(const QByteArray& file, int& code);
QByteArray LoadTgaDib(const QString& path, int& code);
