/*
 * Assembles small TGA files in memory, decodes them with LoadTgaBytes and compares pixels, bit
 * depth and error codes with values worked out by hand. Header supplies the leading bytes and each
 * case appends its own colour map and pixel data; Load turns the decoded DIB into a PixelImage
 * whose row 0 is the top one. Files meant to fail bypass Load, because it reports an empty result
 * as a test failure.
 */
#include "foundation/images/dib.h"
#include "foundation/images/tgacodec.h"
#include "imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {
// Writes the 18 fixed header bytes in file order and then idLength filler bytes. A colour map has
// to be appended before the pixel data. The default descriptor 0 means that the bottom row is
// stored first.
QByteArray Header(int type, int depth, int width, int height, int descriptor = 0, int mapType = 0, int mapFirst = 0,
                  int mapLength = 0, int mapBits = 0, int idLength = 0)
{
    QByteArray h;
    h.append(char(idLength));
    h.append(char(mapType));
    h.append(char(type));
    Le16(h, mapFirst);
    Le16(h, mapLength);
    h.append(char(mapBits));
    Le16(h, 0);
    Le16(h, 0);
    Le16(h, width);
    Le16(h, height);
    h.append(char(depth));
    h.append(char(descriptor));
    h.append(QByteArray(idLength, 'i'));
    return h;
}

PixelImage Load(const QByteArray& file, int* depth = nullptr)
{
    int code = 0;
    const QByteArray dib = LoadTgaBytes(file, code);
    PixelImage p;
    // EXPECT, not ASSERT: the fatal macros work only in functions returning void. After a failure
    // the caller gets a default image and *depth keeps its old value.
    EXPECT_FALSE(dib.isEmpty()) << code;
    if (dib.isEmpty())
        return p;
    EXPECT_TRUE(DibToPixels(dib, p));
    if (depth) {
        DibHeader h;
        ReadDibHeader(dib, h);
        *depth = h.bitCount;
    }
    return p;
}

std::vector<std::uint32_t> Picture(int w, int h)
{
    std::vector<std::uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(Pattern(x, y));
    return px;
}

TEST(TgaCodec, RowOrderAndRunLengthGiveTheSamePicture)
{
    // The expected pixels run from the top row down, so all four files must decode to this one
    // order whatever their own row order is.
    const auto px = Picture(5, 4);
    for (bool topFirst : {false, true})
        for (bool rle : {false, true}) {
            SCOPED_TRACE(testing::Message() << topFirst << rle);
            int depth = 0;
            const PixelImage p = Load(MakeTga24(5, 4, px, topFirst, rle), &depth);
            EXPECT_EQ(depth, 24);
            ASSERT_EQ(p.width, 5);
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(p.pixels[std::size_t(i)], 0xFF000000u | px[std::size_t(i)]) << i;
        }
}

TEST(TgaCodec, PixelKinds)
{
    // One row of two pixels each; bottom-first files of height 1.
    QByteArray map24;
    map24.append("\x10\x20\x30\x40\x50\x60", 6); // entries 2 and 3 (blue, green, red)
    QByteArray map16;
    Le16(map16, 0x7C00); // red
    Le16(map16, 0x001F); // blue
    // Five-bit channels are shifted up and their low bits stay zero: 0x7C00 has red 31, and 31 <<
    // 3 is 0xF8. A packet byte holds the count minus one, with the top bit marking a run: 0x81 is
    // a run of 2, 0x01 a literal of 2. In the last case 0x83 offers 4 pixels where 2 fit, and the
    // surplus is dropped.
    const struct {
        const char* name;
        QByteArray file;
        int depth;
        std::uint32_t left, right;
    } cases[] = {
        {"32-bit loses alpha", Header(2, 32, 2, 1) + QByteArray("\x01\x02\x03\xFF\x04\x05\x06\x00", 8), 24, 0x030201,
         0x060504},
        {"16-bit 5-5-5", Header(2, 16, 2, 1) + QByteArray("\x00\x7C\xE0\x03", 4), 24, 0xF80000, 0x00F800},
        {"15-bit counts as 16", Header(2, 15, 2, 1) + QByteArray("\x1F\x00\x00\x00", 4), 24, 0x0000F8, 0x000000},
        {"grey", Header(3, 8, 2, 1) + QByteArray("\x00\x80", 2), 8, 0x000000, 0x808080},
        {"colour map from its first entry", Header(1, 8, 2, 1, 0, 1, 2, 2, 24) + map24 + QByteArray("\x02\x03", 2), 8,
         0x302010, 0x605040},
        {"16-bit colour map", Header(1, 8, 2, 1, 0, 1, 0, 2, 16) + map16 + QByteArray("\x01\x00", 2), 8, 0x0000F8,
         0xF80000},
        {"image id skipped", Header(3, 8, 2, 1, 0, 0, 0, 0, 0, 5) + QByteArray("\x10\x20", 2), 8, 0x101010, 0x202020},
        {"run-length grey", Header(11, 8, 2, 1) + QByteArray("\x81\x44", 2), 8, 0x444444, 0x444444},
        {"run-length 32-bit literal", Header(10, 32, 2, 1) + QByteArray("\x01\x01\x02\x03\x09\x04\x05\x06\x09", 9), 24,
         0x030201, 0x060504},
        {"run-length 16-bit run", Header(10, 16, 2, 1) + QByteArray("\x81\x00\x7C", 3), 24, 0xF80000, 0xF80000},
        {"run-length mapped, packets past the last row", Header(9, 8, 2, 1, 0, 1, 2, 2, 24) + map24
                                                              + QByteArray("\x83\x03\x00\x02", 4),
         8, 0x605040, 0x605040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int depth = 0;
        const PixelImage p = Load(c.file, &depth);
        ASSERT_EQ(p.width, 2);
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, c.left);
        EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, c.right);
    }
}

TEST(TgaCodec, RunsCrossRowEnds)
{
    // 3 x 2 grey, bottom row first: a run of 4 then a literal of 2.
    const PixelImage p = Load(Header(11, 8, 3, 2) + QByteArray("\x83\x11\x01\x22\x33", 5));
    // 0x83 repeats 0x11 four times: three pixels fill row 1, the bottom one, and the fourth starts
    // row 0. The literal then adds 0x22 and 0x33.
    EXPECT_EQ(p.At(0, 1) & 0xFF, 0x11u);
    EXPECT_EQ(p.At(2, 1) & 0xFF, 0x11u);
    EXPECT_EQ(p.At(0, 0) & 0xFF, 0x11u);
    EXPECT_EQ(p.At(1, 0) & 0xFF, 0x22u);
    EXPECT_EQ(p.At(2, 0) & 0xFF, 0x33u);
}

TEST(TgaCodec, ColourMapEntriesBeyond256AreNotStored)
{
    // The two dropped entries must still be read past; otherwise the first pixel index would be
    // their 0x42 instead of 0xFE.
    QByteArray map;
    for (int i = 0; i < 4; ++i)
        map.append(QByteArray(3, char(0x40 + i)));
    // Entries 254 .. 257: only 254 and 255 land in the table.
    const PixelImage p = Load(Header(1, 8, 2, 1, 0, 1, 254, 4, 24) + map + QByteArray("\xFE\xFF", 2));
    EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0x404040u);
    EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, 0x414141u);
}

TEST(TgaCodec, RefusedFilesAndTheirCodes)
{
    // The truncated files end in different places: 9 of 12 bytes stop inside the second row, a run
    // of 2 fills the first row with no packet after it, and a literal of 2 has 4 of its 6 bytes.
    // The last case claims 180,000,000 pixel bytes and has 100.
    const struct {
        const char* name;
        QByteArray file;
        int code;
    } cases[] = {
        {"short header", Header(2, 24, 1, 1).left(10), TGA_BADHEADER},
        {"unknown type", Header(4, 24, 1, 1) + QByteArray(3, '\0'), TGA_BADHEADER},
        {"mapped at 16 bits", Header(1, 16, 1, 1) + QByteArray(2, '\0'), TGA_BADHEADER},
        {"true colour at 8 bits", Header(2, 8, 1, 1) + QByteArray(1, '\0'), TGA_BADHEADER},
        {"zero width", Header(2, 24, 0, 1), TGA_BADHEADER},
        {"short row", Header(2, 24, 2, 2) + QByteArray(9, '\0'), TGA_READERROR},
        {"run-length ends at a packet header", Header(10, 24, 2, 2) + QByteArray("\x81\x01\x02\x03", 4), TGA_READERROR},
        {"run-length ends inside a packet", Header(10, 24, 2, 1) + QByteArray("\x01\x01\x02\x03\x04", 5),
         TGA_READERROR},
        {"size the data cannot hold", Header(2, 24, 30000, 2000) + QByteArray(100, '\0'), TGA_READERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int code = 0;
        EXPECT_TRUE(LoadTgaBytes(c.file, code).isEmpty());
        EXPECT_EQ(code, c.code);
    }
    QTemporaryDir dir;
    int code = 0;
    EXPECT_TRUE(LoadTgaDib(dir.filePath("none.tga"), code).isEmpty());
    EXPECT_EQ(code, TGA_CANTOPEN);
}
}
