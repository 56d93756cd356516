/*
 * Checks the conversion between PNG files and DIB byte arrays in both directions. Some cases save
 * a pattern and load it back; the others load files that libpng itself writes through LibraryPng,
 * which gives control over bit depth, colour type, palette, interlacing and resolution. Results
 * are compared as pixels through the fixtures' helpers, mostly with the top byte masked off so
 * that only the colour counts. The last tests cover refused and damaged files together with the
 * message handed back to the caller.
 */
#include "foundation/images/dib.h"
#include "foundation/images/pngcodec.h"
#include "imagefixtures.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <png.h>

using namespace fixtures;

namespace {
// Collects the written file in memory. It is handed to libpng as the I/O pointer, so it has to
// live until the write structure is destroyed.
struct Out {
    QByteArray bytes;
};

// Write callback of libpng, which may call it many times for one file, so each piece is added to
// the end.
void Append(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<Out*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), qsizetype(n));
}
// The bytes are already in memory, so there is nothing to flush.
void NoFlush(png_structp) {}

// A PNG written by the library itself: rows of raw bytes in the file's own layout.
QByteArray LibraryPng(int width, int height, int bitDepth, int colorType, const std::vector<QByteArray>& rows,
                      bool interlaced = false, int paletteSize = 0, int ppm = 0)
{
    Out out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_check_for_invalid_index(png, 0); // some cases write indices past the palette on purpose
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    // Entry i is red i, green 255 - i, blue i / 2, so each entry has its own colour: entry 1 is
    // 0x01FE00 and entry 255 is 0xFF007F. The palette cases below expect these numbers.
    for (int i = 0; i < 256; ++i)
        palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
    if (paletteSize)
        png_set_PLTE(png, info, palette, paletteSize);
    if (ppm)
        png_set_pHYs(png, info, png_uint_32(ppm), png_uint_32(ppm), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Adam7 takes seven passes, and the full set of rows is handed over in each; libpng picks the
    // pixels that belong to the pass. The rows are used in rotation, so a single one can fill an
    // image of any height.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_write_row(png, reinterpret_cast<png_const_bytep>(rows[std::size_t(y % rows.size())].constData()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out.bytes;
}

TEST(PngCodec, WriterAndReaderAgree)
{
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        // With 17 pixels a row does not end on a byte boundary at 1 or 4 bits, so the unused bits
        // and the row padding are tested too.
        const QByteArray dib = PatternDib(17, 6, bits);
        QString message;
        const QByteArray back = LoadPngBytesAsDib(SaveDibAsPngBytes(dib), message);
        EXPECT_EQ(Pixels(back).pixels, Pixels(dib).pixels);
        DibHeader h;
        ReadDibHeader(back, h);
        EXPECT_EQ(h.bitCount, bits);
    }
}

TEST(PngCodec, ThirtyTwoBitImagesAreSavedWithoutAlpha)
{
    QByteArray dib = MakeDib(2, 1, 32, 0);
    // DIB pixels are stored blue first, so the bytes 10 20 30 must come back as the colour
    // 0x302010.
    const unsigned char bgr0[8] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
    std::memcpy(DibPixels(dib), bgr0, 8);
    const QByteArray file = SaveDibAsPngBytes(dib);
    // Offset 25 is 8 bytes of signature, 4 of length, 4 of chunk type, 4 of width, 4 of height and
    // 1 of bit depth.
    EXPECT_EQ(file[25], char(PNG_COLOR_TYPE_RGB)); // the header's colour type
    QString message;
    const PixelImage p = Pixels(LoadPngBytesAsDib(file, message));
    EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0x302010u);
    EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, 0x605040u);
    // A palette goes only into palette images.
    EXPECT_EQ(file.indexOf("PLTE"), -1);
    EXPECT_GT(SaveDibAsPngBytes(PatternDib(2, 1, 8)).indexOf("PLTE"), 0);
}

TEST(PngCodec, FileKinds)
{
    // Grey samples are stretched to the full range: 0x70 holds the 2-bit samples 1 and 3, which
    // become 0x55 and 0xFF. Two-bit files come out as 8-bit DIBs, and 16-bit samples keep their
    // high byte, 0x1234 giving 0x12. Alpha does not change the colour, even where it is 0. Rows
    // containing a zero byte pass their length, because the text constructor would stop there.
    const struct {
        const char* name;
        int bitDepth, colorType, paletteSize;
        QByteArray row; // two pixels
        int dibBits;
        std::uint32_t left, right;
    } cases[] = {
        {"grey 1-bit", 1, PNG_COLOR_TYPE_GRAY, 0, QByteArray("\x40"), 1, 0x000000, 0xFFFFFF},
        {"grey 2-bit", 2, PNG_COLOR_TYPE_GRAY, 0, QByteArray("\x70"), 8, 0x555555, 0xFFFFFF},
        {"grey 4-bit", 4, PNG_COLOR_TYPE_GRAY, 0, QByteArray("\x0F"), 4, 0x000000, 0xFFFFFF},
        {"grey 8-bit", 8, PNG_COLOR_TYPE_GRAY, 0, QByteArray("\x10\xF0"), 8, 0x101010, 0xF0F0F0},
        {"grey 16-bit", 16, PNG_COLOR_TYPE_GRAY, 0, QByteArray("\x12\x34\xAB\xCD"), 8, 0x121212, 0xABABAB},
        {"grey with alpha", 8, PNG_COLOR_TYPE_GRAY_ALPHA, 0, QByteArray("\x20\x00\x40\xFF", 4), 8, 0x202020, 0x404040},
        {"palette 2-bit", 2, PNG_COLOR_TYPE_PALETTE, 4, QByteArray("\x1C"), 8, 0x00FF00, 0x01FE00},
        {"palette 8-bit", 8, PNG_COLOR_TYPE_PALETTE, 256, QByteArray("\x00\xFF", 2), 8, 0x00FF00, 0xFF007F},
        {"palette index past its entries", 8, PNG_COLOR_TYPE_PALETTE, 2, QByteArray("\x01\x05"), 8, 0x01FE00, 0x000000},
        {"RGB 8-bit", 8, PNG_COLOR_TYPE_RGB, 0, QByteArray("\x01\x02\x03\x04\x05\x06"), 24, 0x010203, 0x040506},
        {"RGB 16-bit", 16, PNG_COLOR_TYPE_RGB, 0, QByteArray("\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00", 12), 24,
         0x010203, 0x040506},
        {"RGBA", 8, PNG_COLOR_TYPE_RGBA, 0, QByteArray("\x01\x02\x03\x00\x04\x05\x06\xFF", 8), 32, 0x010203, 0x040506},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        const QByteArray dib = LoadPngBytesAsDib(LibraryPng(2, 1, c.bitDepth, c.colorType, {c.row}, false, c.paletteSize),
                                                 message);
        ASSERT_FALSE(dib.isEmpty()) << message.toStdString();
        DibHeader h;
        ReadDibHeader(dib, h);
        EXPECT_EQ(h.bitCount, c.dibBits);
        const PixelImage p = Pixels(dib);
        EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, c.left);
        EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, c.right);
        // The size check keeps the index inside the DIB's palette: with 256 entries in an 8-bit
        // image there is no entry after the last.
        if (c.colorType == PNG_COLOR_TYPE_PALETTE && c.paletteSize < (1 << c.dibBits)) {
            EXPECT_EQ(DibPalette(dib)[c.paletteSize] & 0xFFFFFF, 0u); // only the file's entries
        }
    }
}

TEST(PngCodec, ResolutionIsCarriedAsDotsPerInch)
{
    QString message;
    const QByteArray dib = LoadPngBytesAsDib(LibraryPng(1, 1, 8, PNG_COLOR_TYPE_GRAY, {QByteArray("\x01")}, false, 0, 2835),
                                             message);
    DibHeader h;
    ReadDibHeader(dib, h);
    // The two header fields hold dots per inch here, despite their names: 2835 * 0.0254 is 72.009,
    // stored as 72. Saving turns 72 / 0.0254 = 2834.6 back into 2835.
    EXPECT_EQ(h.xPelsPerMeter, 72);
    EXPECT_EQ(h.yPelsPerMeter, 72);
    const QByteArray saved = SaveDibAsPngBytes(dib);
    const int phys = saved.indexOf("pHYs");
    ASSERT_GT(phys, 0);
    // The search stops at the chunk's type, and the horizontal resolution follows these four
    // letters as a big-endian number.
    EXPECT_EQ(qFromBigEndian<quint32>(saved.constData() + phys + 4), 2835u);
}

TEST(PngCodec, InterlacedImages)
{
    std::vector<QByteArray> rows;
    // Each row has its own grey, 0 to 180, so a row placed wrongly by the interlacing shows up.
    // The pixels of column 2 arrive in passes 4, 5 and 7.
    for (int y = 0; y < 7; ++y)
        rows.push_back(QByteArray(3, char(y * 30)));
    QString message;
    const PixelImage p = Pixels(LoadPngBytesAsDib(LibraryPng(3, 7, 8, PNG_COLOR_TYPE_GRAY, rows, true), message));
    ASSERT_EQ(p.height, 7);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(p.At(2, y) & 0xFF, std::uint32_t(y * 30)) << y;

    // For interlaced files 10000 rows is the last height accepted; one more gives an empty result
    // and a message of its own.
    EXPECT_FALSE(LoadPngBytesAsDib(LibraryPng(1, 10000, 1, PNG_COLOR_TYPE_GRAY, {QByteArray("\x80")}, true), message).isEmpty());
    EXPECT_TRUE(LoadPngBytesAsDib(LibraryPng(1, 10001, 1, PNG_COLOR_TYPE_GRAY, {QByteArray("\x80")}, true), message).isEmpty());
    EXPECT_EQ(message, QStringLiteral("Sorry!\nThis File is toooo big for me."));
}

TEST(PngCodec, DamagedFilesAndMessages)
{
    std::vector<QByteArray> rows;
    for (int y = 0; y < 64; ++y) {
        // The mixed values keep the compressed data long, so that cutting 300 bytes off the end
        // still leaves rows to decode.
        QByteArray r;
        for (int x = 0; x < 64; ++x)
            r.append(char((x * y * 7) ^ (y * 13)));
        rows.push_back(r);
    }
    const QByteArray good = LibraryPng(64, 64, 8, PNG_COLOR_TYPE_GRAY, rows);
    QByteArray badCrc = good;
    // The CRC starts at 29, after 8 bytes of signature, 4 of length, 4 of type and 13 of header
    // data.
    badCrc[29] = char(badCrc[29] ^ 0x55); // inside the header chunk's CRC
    QByteArray huge = good;
    huge[16] = 0x7F; // width 0x7F000040
    const struct {
        const char* name;
        QByteArray file;
        // Whether a DIB is returned. A message does not rule one out: the shortened file yields
        // both, so callers have to look at each.
        bool image;
        const char* message;
    } cases[] = {
        {"not a PNG", QByteArray("GIF89a and more"), false, "This is not a valid PNG File!"},
        {"signature only", good.left(8), false, "This is not a valid PNG File!"},
        {"header damaged", badCrc, false, "This is not a valid PNG File!"},
        {"width beyond the cap", huge, false, "This is not a valid PNG File!"},
        {"data cut short: the rows read so far", good.left(good.size() - 300), true, "This is not a valid PNG File!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString message;
        EXPECT_EQ(!LoadPngBytesAsDib(c.file, message).isEmpty(), c.image);
        EXPECT_EQ(message, QString::fromLatin1(c.message));
    }
    QTemporaryDir dir;
    QString message;
    EXPECT_TRUE(LoadPngAsDib(dir.filePath("none.png"), message).isEmpty());
    EXPECT_EQ(message, QStringLiteral("Can't open file: %1").arg(dir.filePath("none.png")));
    EXPECT_TRUE(SaveDibAsPng(dir.filePath("a.png"), PatternDib(3, 3, 24)));
    EXPECT_FALSE(SaveDibAsPng(dir.filePath("no/such/a.png"), PatternDib(3, 3, 24)));
}
}
