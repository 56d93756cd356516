#pragma once
// TIFF over libtiff, read from and written to memory through the library's client
// interface with per-call error handlers (the library's texts are discarded).
#include <QByteArray>
#include <QString>

#include <cstdint>

enum TiffCode {
    TIFF_WRITEFAILED = 99, TIFF_CANTOPEN = 100, TIFF_NOBITS = 101, TIFF_DEFLATE = 102, TIFF_OLDJPEG = 103,
    TIFF_NOMEMORY = 104, TIFF_READERROR = 105, TIFF_CMYKDEPTH = 106, TIFF_FAXDEPTH = 107
};

// Walks the directory chain: offsets[0] the first directory, offsets[k] the one
// after offsets[k - 1], 0 after the last. Returns the directories visited, or 1
// when the array filled up.
int CountTiffPages(const QByteArray& file, std::uint32_t* offsets, int count);

// The directory at `offset` (0: the first). Codes 104 to 106 still give the image,
// black or partly read.
QByteArray ReadTiffBytes(const QByteArray& file, std::uint32_t offset, int& code);
// The second directory's image when the file has more than one, else the first.
QByteArray LoadTiffBytes(const QByteArray& file, int& code);
QByteArray LoadTiffDib(const QString& path, int& code);

// Compression choice: 0 none, 1 LZW, 2 PackBits, 3 CCITT group 3, 4 group 4,
// 5 modified Huffman (the last three for 1-bit images only).
QByteArray WriteTiffBytes(const QByteArray& dib, int compression, int& code);
bool WriteTiffDib(const QString& path, const QByteArray& dib, int compression, int& code);
