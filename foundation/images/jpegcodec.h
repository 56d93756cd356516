#pragma once
// JPEG over libjpeg: decoding to bottom-up, four-byte-aligned blue-green-red rows
// (the rows of a 24-bit DIB) and encoding from them. Grey images give equal red,
// green and blue; CMYK and YCCK images are converted here.
#include <QByteArray>
#include <QString>

#include <cstdint>

struct PixelImage;

// What the codec has to tell the user; the caller shows it through the prompt
// service (codecs never show anything themselves).
struct JpegMessage {
    QString text;
    QString caption;
    bool error = false; // shown with the error icon
    bool IsEmpty() const { return text.isEmpty(); }
};

// Null on failure with the message to show.
QByteArray LoadJpegBytesAsBgr(const QByteArray& file, int& width, int& height, int& rowSize, JpegMessage& message);
QByteArray LoadJpegAsBgr(const QString& path, int& width, int& height, int& rowSize, JpegMessage& message);
// The same pixels decoded straight into device pixels (0xFFRRGGBB, top row first):
// false with the message to show.
bool LoadJpegBytesAsPixels(const QByteArray& file, PixelImage& out, JpegMessage& message);

// Encodes bottom-up BGR rows of `rowSize` bytes; quality 0..100; without the colour
// flag a greyscale file is written.
QByteArray WriteJpegBytesFromBgr(const unsigned char* rows, int quality, bool colour, int width, int height, int rowSize,
                                 JpegMessage& message);
bool WriteJpegFromBgr(const QString& path, const unsigned char* rows, int quality, bool colour, int width, int height,
                      int rowSize, JpegMessage& message);
