#pragma once
// GIF images: the first image of the file, with its graphic control data.
#include <QByteArray>
#include <QString>

#include <cstdint>

enum GifCode { GIF_NOTGIF = 200, GIF_CANTOPEN = 201, GIF_NOMEMORY = 202 };

struct GifInfo {
    std::uint8_t backRed = 0, backGreen = 0, backBlue = 0;
    std::uint16_t left = 0, top = 0;
    int disposal = 0;
    bool transparent = false;
    std::uint16_t delay = 0;
    std::uint8_t transparentIndex = 0;
};

// A DIB of 1, 4 or 8 bits, or null with the code. Reading starts at firstOffset when
// above 0, else at secondOffset when above 0, else after the screen descriptor.
// Damaged LZW data gives a partly decoded image, not a failure.
QByteArray LoadGifBytes(const QByteArray& file, std::int64_t firstOffset, std::int64_t secondOffset, GifInfo& info, int& code);
QByteArray LoadGifDib(const QString& path, std::int64_t firstOffset, std::int64_t secondOffset, GifInfo& info, int& code);
