#pragma once
// PCX images: run-length encoded lines of one to four planes, a palette in the
// header (2 and 16 colours) or in a trailer of the byte 12 and 768 bytes (256).
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

// Decodes one line of `lineLength` bytes from `buffer`, continuing a run carried over
// from the previous line. Returns the bytes consumed, or -1 when the buffer ends
// before the line is full (the carried run is then left as it was).
int DecodePcxLine(const unsigned char* buffer, std::int64_t available, unsigned char* line, int lineLength,
                  int& carriedCount, unsigned char& carriedValue);
// Appends the encoded line: runs of at most 63 equal bytes.
void EncodePcxLine(const unsigned char* line, int lineLength, QByteArray& out);

// A DIB of 1, 4, 8 or 24 bits, or null for a refused file. A file whose pixel data
// ends early gives the lines it holds; the rest stay colour 0.
QByteArray ReadPcxBytes(const QByteArray& file);
QByteArray ReadPcx(QIODevice& device);

// Encodes a DIB of 1, 4, 8 or 24 bits (others are written as 24 bits); the screen
// size goes into the resolution fields. Null for a DIB that cannot be read.
QByteArray WritePcxBytes(const QByteArray& dib, int screenWidth, int screenHeight);
bool WritePcx(const QString& path, const QByteArray& dib, int screenWidth, int screenHeight);
