/*
 * Checks the GIF loader by building small files in memory, decoding them to a DIB and comparing
 * the pixels. Spec describes an image, MakeGif turns it into bytes, and Load runs the decoder and
 * converts the result to 32-bit pixels. Many tests then patch single bytes of a good file at
 * offsets taken from the image descriptor. Faults inside the code stream still give an image,
 * whereas a bad header or size gives an empty result.
 */
#include "foundation/images/dib.h"
#include "foundation/images/gifcodec.h"
#include "imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {
PixelImage Load(const QByteArray& file, GifInfo* infoOut = nullptr, int* depth = nullptr)
{
    GifInfo info;
    int code = 0;
    const QByteArray dib = LoadGifBytes(file, 0, 0, info, code);
    EXPECT_EQ(code, GIF_NOTGIF); // the starting value stays on success
    // Left without a size when nothing was decoded, so callers can assert on the width before they
    // read pixels.
    PixelImage p;
    if (dib.isEmpty())
        return p;
    EXPECT_TRUE(DibToPixels(dib, p));
    if (infoOut)
        *infoOut = info;
    if (depth) {
        DibHeader h;
        ReadDibHeader(dib, h);
        *depth = h.bitCount;
    }
    return p;
}

GifSpec Spec(int width, int height, int colors)
{
    GifSpec s;
    s.width = width;
    s.height = height;
    for (int i = 0; i < colors; ++i)
        s.colors.append(std::uint32_t((i * 0x1F3D5B) & 0xFFFFFF));
    for (int i = 0; i < width * height; ++i)
        s.indices.push_back(std::uint8_t((i * 7 + i / width) % colors));
    return s;
}

TEST(GifCodec, DepthFollowsTheTableSize)
{
    const struct {
        int colors, depth;
        bool global;
    } cases[] = {{2, 1, true}, {4, 4, true}, {16, 4, true}, {32, 8, true}, {256, 8, true}, {8, 4, false}, {128, 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors);
        GifSpec s = Spec(11, 7, c.colors);
        s.globalTable = c.global;
        int depth = 0;
        const PixelImage p = Load(MakeGif(s), nullptr, &depth);
        ASSERT_EQ(p.width, 11);
        ASSERT_EQ(p.height, 7);
        EXPECT_EQ(depth, c.depth);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(p.At(x, y), 0xFF000000u | s.colors[s.indices[std::size_t(y * 11 + x)]]) << x << "," << y;
    }
}

TEST(GifCodec, InterlacedLinesGoToTheirRows)
{
    GifSpec s = Spec(1, 10, 16);
    s.interlaced = true;
    s.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; // stream lines 0..9
    const PixelImage p = Load(MakeGif(s));
    // The four passes take rows 0 and 8, then 4, then 2 and 6, then the odd rows 1 to 9.
    const int rowOfLine[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    for (int line = 0; line < 10; ++line)
        EXPECT_EQ(p.At(0, rowOfLine[line]), 0xFF000000u | s.colors[line]) << line;
}

TEST(GifCodec, GraphicControlBeforeTheImage)
{
    GifSpec s = Spec(4, 4, 8);
    s.transparentIndex = 5;
    GifInfo info;
    Load(MakeGif(s), &info);
    EXPECT_TRUE(info.transparent);
    EXPECT_EQ(info.transparentIndex, 5);
    EXPECT_EQ(info.delay, 10);
    EXPECT_EQ(info.disposal, 1);

    // A graphic control block after the first image is not seen.
    s.transparentIndex = -1;
    QByteArray file = MakeGif(s);
    // The last byte of the file is the trailer, so the block lands after the image data. Its flag
    // byte 05 means disposal 1 with transparency on, 0A 00 is a delay of 10, and the next 05 is
    // the transparent index.
    file.insert(file.size() - 1, QByteArray("\x21\xF9\x04\x05\x0A\x00\x05\x00", 8));
    Load(file, &info);
    EXPECT_FALSE(info.transparent);
}

TEST(GifCodec, WithoutGlobalTableAGreyRamp)
{
    GifSpec s = Spec(16, 1, 16);
    s.globalTable = false;
    QByteArray file = MakeGif(s);
    // No table at all: screen flags n = 3 without the global flag, image flags 0.
    file[10] = 0x02;
    const int descriptor = file.indexOf(char(0x2C));
    file[descriptor + 9] = 0;
    for (int i = 0; i < 16; ++i)
        s.indices[std::size_t(i)] = std::uint8_t(i);
    // Cuts right after the 10-byte descriptor, which drops the local table, and then adds a new
    // code stream and the trailer.
    file = file.left(descriptor + 10) + LzwLiterals(s.indices, 4) + QByteArray(";");
    const PixelImage p = Load(file);
    ASSERT_EQ(p.width, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p.At(i, 0) & 0xFF, std::uint32_t(i * 16)) << i;
}

TEST(GifCodec, DamagedStreams)
{
    // 4 x 2 image, 4 colours, minimum code size 2: clear 4, end 5, first free 6.
    GifSpec s = Spec(4, 2, 4);
    const QByteArray good = MakeGif(s);
    // The descriptor is 10 bytes long and the table is global, so this is the minimum code size
    // byte. The search relies on no earlier byte being 0x2C, which holds for these four colours.
    const int lzw = good.indexOf(char(0x2C)) + 10;
    auto withStream = [&](const QByteArray& stream) { return good.left(lzw) + stream + QByteArray(";"); };
    // 3-bit codes packed least significant bit first.
    auto pack = [](std::initializer_list<int> codes) {
        QByteArray data;
        std::uint32_t acc = 0;
        int bits = 0;
        for (int c : codes) {
            acc |= std::uint32_t(c) << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits)
            data.append(char(acc));
        return QByteArray(1, '\x02') + QByteArray(1, char(data.size())) + data + QByteArray(1, '\0');
    };
    const struct {
        const char* name;
        QByteArray file;
        int decoded; // pixels decoded before the fault; the rest stay index 0
    } cases[] = {
        {"the code after a clear is not a root", withStream(pack({4, 1, 2, 4, 6, 3})), 2},
        {"a code beyond the next free one", withStream(pack({4, 1, 7, 2})), 1},
        {"the stream ends early", withStream(pack({4, 1, 2, 3})), 3},
        {"more pixels than the image holds", withStream(pack({4, 1, 2, 4, 3, 1, 4, 2, 3, 4, 1, 2, 4, 3, 1, 5})), 8},
        {"sub-blocks end with the file", good.left(lzw + 3), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelImage p = Load(c.file);
        ASSERT_EQ(p.width, 4);
        // Only the pixels after the fault are compared; those decoded before it are not checked
        // here.
        for (int i = c.decoded; i < 8; ++i)
            EXPECT_EQ(p.At(i % 4, i / 4), 0xFF000000u | s.colors[0]) << i;
    }
}

TEST(GifCodec, RefusedFiles)
{
    GifSpec s = Spec(4, 2, 4);
    const QByteArray good = MakeGif(s);
    const int lzw = good.indexOf(char(0x2C)) + 10;
    QByteArray bigCodes = good;
    bigCodes[lzw] = 12;
    QByteArray zeroCodes = good;
    zeroCodes[lzw] = 0;
    QByteArray huge = good;
    // From the descriptor start, the width is at offsets 5 and 6 and the height at 7 and 8, low
    // byte first. Setting the high byte of the width to 0x10 turns 4 into 0x1004, which is 4100.
    const int d = good.indexOf(char(0x2C));
    huge[d + 6] = '\xFF'; // width 0xFF04
    huge[d + 8] = '\xFF'; // height 0xFF02
    QByteArray claims = good;
    claims[d + 6] = '\x10'; // 4100 x 2: within what the data could hold
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"not a GIF", QByteArray("GIF7") + good.mid(4)},
        {"screen descriptor cut", good.left(10)},
        {"trailer before any image", good.left(13 + 12) + QByteArray(";")},
        {"no image at all", good.left(13 + 12)},
        {"minimum code size 12", bigCodes},
        {"minimum code size 0", zeroCodes},
        {"size beyond the cap", huge},
        {"descriptor cut short", good.left(d + 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GifInfo info;
        int code = 0;
        EXPECT_TRUE(LoadGifBytes(c.file, 0, 0, info, code).isEmpty());
        EXPECT_EQ(code, GIF_NOTGIF);
    }
    GifInfo info;
    int code = 0;
    // LZW codes can stand for long runs, so a size far above the stream length is not refused by
    // itself.
    EXPECT_FALSE(LoadGifBytes(claims, 0, 0, info, code).isEmpty());
    QTemporaryDir dir;
    EXPECT_TRUE(LoadGifDib(dir.filePath("none.gif"), 0, 0, info, code).isEmpty());
    EXPECT_EQ(code, GIF_CANTOPEN);
}

TEST(GifCodec, IndicesBeyondTheTableAreMasked)
{
    // Two colours (1 bit per pixel) but the stream holds index 3.
    GifSpec s = Spec(2, 1, 2);
    s.indices = {3, 0};
    // One bit per pixel could not carry the value 3, so the stream uses 2-bit roots. The decoder
    // keeps the lowest bit, which turns index 3 into 1.
    s.minCodeSize = 2;
    const PixelImage p = Load(MakeGif(s));
    EXPECT_EQ(p.At(0, 0), 0xFF000000u | s.colors[1]);
    EXPECT_EQ(p.At(1, 0), 0xFF000000u | s.colors[0]);
}
}
