#pragma once
// Builders of small image files for the codec tests and the benchmark: GIF (an
// LZW stream of literal codes, with a clear code before the code width would grow)
// and Targa, plus DIBs of known pixels.
#include "foundation/images/dib.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <QVector>

#include <cstdint>
#include <vector>

namespace fixtures {

// The pixels of a DIB the test expects to decode.
inline PixelImage Pixels(const QByteArray& dib)
{
    PixelImage p;
    EXPECT_TRUE(DibToPixels(dib, p));
    return p;
}

inline void Le16(QByteArray& out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

inline void Le32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

struct GifSpec {
    int width = 0, height = 0;
    QVector<std::uint32_t> colors; // 0xRRGGBB; size a power of two (2..256)
    std::vector<std::uint8_t> indices; // stream order (interlaced files: pass order)
    bool interlaced = false;
    bool globalTable = true;
    int transparentIndex = -1; // graphic control block before the image when >= 0
    int minCodeSize = 0; // 0: from the table size
};

inline QByteArray LzwLiterals(const std::vector<std::uint8_t>& indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int width = minCodeSize + 1;
    const int perClear = (1 << width) - clear - 3;
    QByteArray bytes;
    std::uint32_t acc = 0;
    int bits = 0;
    auto putCode = [&](int code) {
        acc |= std::uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    int sinceClear = 0;
    putCode(clear);
    for (std::uint8_t v : indices) {
        if (sinceClear == perClear) {
            putCode(clear);
            sinceClear = 0;
        }
        putCode(v);
        ++sinceClear;
    }
    putCode(clear + 1);
    if (bits > 0)
        bytes.append(char(acc & 0xFF));
    QByteArray out;
    out.append(char(minCodeSize));
    for (int i = 0; i < bytes.size(); i += 255) {
        const int n = std::min<int>(255, int(bytes.size()) - i);
        out.append(char(n));
        out.append(bytes.mid(i, n));
    }
    out.append('\0');
    return out;
}

inline QByteArray MakeGif(const GifSpec& s)
{
    int n = 1;
    while ((1 << n) < s.colors.size())
        ++n;
    QByteArray out("GIF89a");
    Le16(out, s.width);
    Le16(out, s.height);
    out.append(char((s.globalTable ? 0x80 : 0) | (n - 1)));
    out.append('\0');
    out.append('\0');
    auto table = [&] {
        for (int i = 0; i < (1 << n); ++i) {
            const std::uint32_t c = i < s.colors.size() ? s.colors[i] : 0;
            out.append(char(c >> 16));
            out.append(char(c >> 8));
            out.append(char(c));
        }
    };
    if (s.globalTable)
        table();
    if (s.transparentIndex >= 0) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x05)); // disposal 1, transparent
        Le16(out, 10);
        out.append(char(s.transparentIndex));
        out.append('\0');
    }
    out.append(char(0x2C));
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, s.width);
    Le16(out, s.height);
    out.append(char((s.globalTable ? 0 : 0x80 | (n - 1)) | (s.interlaced ? 0x40 : 0)));
    if (!s.globalTable)
        table();
    out.append(LzwLiterals(s.indices, s.minCodeSize ? s.minCodeSize : std::max(2, n)));
    out.append(char(0x3B));
    return out;
}

// An uncompressed or run-length Targa of 24-bit pixels (0xRRGGBB, top row first).
inline QByteArray MakeTga24(int width, int height, const std::vector<std::uint32_t>& topDown, bool topFirst, bool rle)
{
    QByteArray out;
    out.append('\0');
    out.append('\0');
    out.append(char(rle ? 10 : 2));
    out.append(QByteArray(5, '\0'));
    Le16(out, 0);
    Le16(out, 0);
    Le16(out, width);
    Le16(out, height);
    out.append(char(24));
    out.append(char(topFirst ? 0x20 : 0));
    for (int r = 0; r < height; ++r) {
        const int row = topFirst ? r : height - 1 - r;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = topDown[std::size_t(row) * std::size_t(width) + std::size_t(x)];
            if (rle)
                out.append('\0'); // a literal packet of one pixel
            out.append(char(c));
            out.append(char(c >> 8));
            out.append(char(c >> 16));
        }
    }
    return out;
}

// A DIB whose pixel (x, y) has index (x + 2 y) modulo the table size (indexed depths)
// or colour Pattern(x, y) (24 bits).
inline std::uint32_t Pattern(int x, int y) { return std::uint32_t(((x * 37) & 0xFF) << 16 | ((y * 53) & 0xFF) << 8 | ((x + y) * 11 & 0xFF)); }

inline QByteArray PatternDib(int width, int height, int bits)
{
    const int colors = bits <= 8 ? 1 << bits : 0;
    QByteArray dib = MakeDib(width, height, bits, colors);
    for (int i = 0; i < colors; ++i)
        SetDibColor(dib, i, (i * 91) & 0xFF, (i * 23) & 0xFF, 255 - i);
    unsigned char* px = DibPixels(dib);
    const std::int64_t row = DibRowSize(width, bits);
    for (int y = 0; y < height; ++y) {
        unsigned char* r = px + row * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const int index = colors ? (x + 2 * y) % colors : 0;
            switch (bits) {
            case 1: r[x >> 3] |= std::uint8_t(index << (7 - (x & 7))); break;
            case 4: r[x >> 1] |= std::uint8_t((x & 1) ? index : index << 4); break;
            case 8: r[x] = std::uint8_t(index); break;
            default: {
                const std::uint32_t c = Pattern(x, y);
                r[3 * x] = std::uint8_t(c);
                r[3 * x + 1] = std::uint8_t(c >> 8);
                r[3 * x + 2] = std::uint8_t(c >> 16);
            }
            }
        }
    }
    return dib;
}
}
