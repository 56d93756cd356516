/*
 * Checks the TIFF codec from both sides: DIBs are written and read back through the codec, and
 * files produced directly by libtiff are read by the codec or the codec's file by libtiff.
 * LibraryTiff opens a temporary file, lets a callback such as the one from GreyPage fill each
 * directory, and returns the finished bytes. On a successful load the code stays at TIFF_CANTOPEN,
 * and some damaged files give both an error code and an image, so the tests look at the code and
 * the returned bytes separately.
 */
#include "foundation/images/dib.h"
#include "foundation/images/tiffcodec.h"
#include "imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include <tiffio.h>

using namespace fixtures;

namespace {
// A TIFF written by the library itself through a temporary file, one directory per
// call of `page`.
QByteArray LibraryTiff(int pages, const std::function<void(TIFF*, int)>& page)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("t.tif").toLocal8Bit();
    TIFF* tif = TIFFOpen(path.constData(), "w");
    EXPECT_NE(tif, nullptr);
    for (int i = 0; i < pages; ++i) {
        page(tif, i);
        // Ends the current directory and begins an empty one, so the callback has to set all its
        // tags again for each page.
        TIFFWriteDirectory(tif);
    }
    // Closing flushes and releases the file, so it has to come before the file is read back.
    TIFFClose(tif);
    QFile f(dir.filePath("t.tif"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// One 8-bit grey or n-bit page of `width` x 1 with the given bytes.
std::function<void(TIFF*, int)> GreyPage(int bits, int photometric, int width, QByteArray row)
{
    // Captures by value because the returned function outlives this call. The row needs (width *
    // bits + 7) / 8 bytes, for example 32 for 64 pixels of 4 bits.
    return [=](TIFF* tif, int) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // TIFFWriteScanline takes a writable buffer, while the captured row is const inside this
        // lambda.
        QByteArray copy = row;
        TIFFWriteScanline(tif, copy.data(), 0, 0);
    };
}

TEST(TiffCodec, WriterAndReaderAgree)
{
    // A width of 19 needs row padding at each of these depths: 3, 10, 19 and 57 bytes become 4,
    // 12, 20 and 60. At 1 and 4 bits the last used byte is only partly filled as well.
    for (int bits : {1, 4, 8, 24})
        for (int compression : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, compression " << compression);
            const QByteArray dib = PatternDib(19, 5, bits);
            int code = 0;
            const QByteArray file = WriteTiffBytes(dib, compression, code);
            ASSERT_FALSE(file.isEmpty());
            const QByteArray back = LoadTiffBytes(file, code);
            EXPECT_EQ(code, TIFF_CANTOPEN); // the starting value stays on success
            EXPECT_EQ(Pixels(back).pixels, Pixels(dib).pixels);
        }
    // The fax compressions accept 1-bit images only; an 8-bit DIB gives an empty result and
    // TIFF_FAXDEPTH.
    for (int fax : {3, 4, 5}) {
        SCOPED_TRACE(fax);
        int code = 0;
        const QByteArray dib = PatternDib(19, 5, 1);
        EXPECT_EQ(Pixels(LoadTiffBytes(WriteTiffBytes(dib, fax, code), code)).pixels, Pixels(dib).pixels);
        EXPECT_TRUE(WriteTiffBytes(PatternDib(3, 3, 8), fax, code).isEmpty());
        EXPECT_EQ(code, TIFF_FAXDEPTH);
    }
}

TEST(TiffCodec, SavedTagsOfATrueColourImage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.tif");
    int code = 0;
    ASSERT_TRUE(WriteTiffDib(path, PatternDib(5, 3, 24), 1, code));
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    ASSERT_NE(tif, nullptr);
    // TIFFGetField is variadic and writes through whatever pointer it gets, so these variables
    // must have exactly the types libtiff uses for the tags.
    std::uint16_t samples = 0, bits = 0, compression = 0, photometric = 0;
    char* software = nullptr;
    // Starts at a value the file can't hold by accident: if the tag were absent, the variable
    // would stay -1 and the check for 0 would fail.
    float xres = -1;
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tif, TIFFTAG_SOFTWARE, &software);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(compression, COMPRESSION_LZW);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    // The string belongs to the open TIFF handle, so it is compared before TIFFClose.
    EXPECT_STREQ(software, "Quarn");
    EXPECT_EQ(xres, 0.0f);
    TIFFClose(tif);
    EXPECT_FALSE(WriteTiffDib(dir.filePath("no/such/a.tif"), PatternDib(5, 3, 24), 1, code));
    EXPECT_EQ(code, TIFF_WRITEFAILED);
}

TEST(TiffCodec, ThirtyTwoBitImagesKeepTheirColours)
{
    QByteArray dib = MakeDib(2, 1, 32, 0);
    unsigned char* px = DibPixels(dib);
    // Two pixels as blue, green, red and an unused byte; the first must come back as 0x302010,
    // which shows that red and blue aren't exchanged on the way.
    const unsigned char bgr0[8] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
    std::memcpy(px, bgr0, 8);
    int code = 0;
    const PixelImage p = Pixels(LoadTiffBytes(WriteTiffBytes(dib, 1, code), code));
    EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0x302010u);
    EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, 0x605040u);
}

TEST(TiffCodec, GreyTables)
{
    // A 4-bit table rises in steps of 255 / 15 = 17, or 0x11. With minimum-is-white it falls from
    // 0xFF, so entry 1 is 0xEE. The pixels themselves don't matter here.
    const struct {
        const char* name;
        int bits, photometric;
        std::uint32_t entry0, entry1, entryLast;
    } cases[] = {
        {"4-bit minimum-is-white", 4, PHOTOMETRIC_MINISWHITE, 0xFFFFFF, 0xEEEEEE, 0x000000},
        {"4-bit minimum-is-black", 4, PHOTOMETRIC_MINISBLACK, 0x000000, 0x111111, 0xFFFFFF},
        {"8-bit minimum-is-black", 8, PHOTOMETRIC_MINISBLACK, 0x000000, 0x010101, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int code = 0;
        const QByteArray dib = LoadTiffBytes(LibraryTiff(1, GreyPage(c.bits, c.photometric, 2, QByteArray(2, '\0'))), code);
        const QVector<std::uint32_t> table = DibPalette(dib);
        ASSERT_EQ(table.size(), 1 << c.bits);
        EXPECT_EQ(table[0] & 0xFFFFFF, c.entry0);
        EXPECT_EQ(table[1] & 0xFFFFFF, c.entry1);
        EXPECT_EQ(table.last() & 0xFFFFFF, c.entryLast);
    }
}

TEST(TiffCodec, OneBitMinimumIsWhiteShowsLikeItsTwin)
{
    // The bytes are complements: the first four pixels are 0 where 0 is white and 1 where 1 is
    // white. Comparing colours leaves the reader free to turn round either the bits or the table.
    int code = 0;
    const QByteArray white = LoadTiffBytes(LibraryTiff(1, GreyPage(1, PHOTOMETRIC_MINISWHITE, 8, QByteArray("\x0F"))), code);
    const QByteArray black = LoadTiffBytes(LibraryTiff(1, GreyPage(1, PHOTOMETRIC_MINISBLACK, 8, QByteArray("\xF0"))), code);
    EXPECT_EQ(Pixels(white).pixels, Pixels(black).pixels);
    EXPECT_EQ(Pixels(white).At(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(TiffCodec, PalettesOfBothWidths)
{
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        // Colour maps normally hold 16-bit values, but some files store 8-bit ones. Taking the
        // high byte turns 0x8080 into 0x80, yet would turn a narrow 0xFF into 0, so the reader has
        // to tell the two apart. Each array needs 16 entries, because libtiff copies 1 << 4 of
        // them.
        std::uint16_t r[16] = {}, g[16] = {}, b[16] = {};
        r[1] = wide ? 0xFFFF : 0xFF;
        g[2] = wide ? 0x8080 : 0x80;
        const QByteArray file = LibraryTiff(1, [&](TIFF* tif, int) {
            GreyPage(4, PHOTOMETRIC_PALETTE, 2, QByteArray("\x12"))(tif, 0);
            TIFFSetField(tif, TIFFTAG_COLORMAP, r, g, b);
        });
        int code = 0;
        const PixelImage p = Pixels(LoadTiffBytes(file, code));
        EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, 0x008000u);
    }
}

TEST(TiffCodec, PagesAndDirectories)
{
    const QByteArray two = LibraryTiff(2, [](TIFF* tif, int i) {
        GreyPage(8, PHOTOMETRIC_MINISBLACK, 1, QByteArray(1, char(i ? 0xCC : 0x11)))(tif, i);
    });
    int code = 0;
    // The plain loader picks the second page of a two-page file, and the only page when there is
    // just one.
    EXPECT_EQ(Pixels(LoadTiffBytes(two, code)).At(0, 0) & 0xFF, 0xCCu);
    EXPECT_EQ(Pixels(ReadTiffBytes(two, 0, code)).At(0, 0) & 0xFF, 0x11u);
    const QByteArray one = LibraryTiff(1, GreyPage(8, PHOTOMETRIC_MINISBLACK, 1, QByteArray(1, char(0x22))));
    EXPECT_EQ(Pixels(LoadTiffBytes(one, code)).At(0, 0) & 0xFF, 0x22u);

    // Left uninitialised on purpose of the check below: the zero in slot 2 must be written by
    // CountTiffPages itself as the end mark.
    std::uint32_t offsets[6];
    EXPECT_EQ(CountTiffPages(two, offsets, 6), 2);
    EXPECT_NE(offsets[0], 0u);
    EXPECT_NE(offsets[1], 0u);
    EXPECT_EQ(offsets[2], 0u);
    EXPECT_EQ(CountTiffPages(two, offsets, 1), 1); // the array filled up
    // This constructor stops at the NUL, so the input is three bytes, shorter than a TIFF header.
    EXPECT_EQ(CountTiffPages(QByteArray("II*\0"), offsets, 6), 0);
    EXPECT_EQ(ReadTiffBytes(two, 0x7FFFFFF0u, code), QByteArray());
}

TEST(TiffCodec, RefusedAndDamagedFiles)
{
    const QByteArray good = LibraryTiff(1, GreyPage(8, PHOTOMETRIC_MINISBLACK, 64, QByteArray(64, '\x33')));
    // Rewrites one directory entry's value in a little-endian file.
    const QByteArray good4 = LibraryTiff(1, GreyPage(4, PHOTOMETRIC_MINISBLACK, 64, QByteArray(32, '\x33')));
    // Finds the first directory through the offset at byte 4, then walks its 12-byte entries,
    // which follow a 2-byte count; the value lies 8 bytes into an entry. Only the low 16 bits are
    // replaced, and a tag that isn't in the file leaves it unchanged. The edit is made on a copy,
    // so the base files can serve several cases.
    auto patched = [&](int tag, std::uint16_t value, const QByteArray& base = QByteArray()) {
        QByteArray f = base.isEmpty() ? good : base;
        auto* p = reinterpret_cast<unsigned char*>(f.data());
        const std::uint32_t dir = GetLe32(p + 4);
        const int count = GetLe16(p + dir);
        for (int i = 0; i < count; ++i) {
            unsigned char* e = p + dir + 2 + 12 * i;
            if (GetLe16(e) == tag)
                PutLe16(e + 8, value);
        }
        return f;
    };
    const QByteArray cmyk4 = LibraryTiff(1, [](TIFF* tif, int) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 4);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        QByteArray row(8, '\x11');
        TIFFWriteScanline(tif, row.data(), 0, 0);
    });
    // The image flag is kept apart from the code because two cases report an error and still
    // return a DIB that converts to pixels. The strip offset 0xFFF0 points to byte 65520, far past
    // the end of this small file.
    const struct {
        const char* name;
        QByteArray file;
        int code;
        bool image;
    } cases[] = {
        {"CMYK below 8 bits: a black image", cmyk4, TIFF_CMYKDEPTH, true},
        {"not a TIFF", QByteArray("plain text, no image"), TIFF_CANTOPEN, false},
        {"zero bits per sample (the library refuses the directory)", patched(TIFFTAG_BITSPERSAMPLE, 0), TIFF_CANTOPEN,
         false},
        {"Deflate (32946)", patched(TIFFTAG_COMPRESSION, 32946), TIFF_DEFLATE, false},
        {"old-style JPEG", patched(TIFFTAG_COMPRESSION, COMPRESSION_OJPEG), TIFF_OLDJPEG, false},
        {"palette without a colour map", patched(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE, good4), TIFF_CANTOPEN, false},
        {"pixel data beyond the file", patched(TIFFTAG_STRIPOFFSETS, 0xFFF0), TIFF_READERROR, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int code = 0;
        const QByteArray dib = ReadTiffBytes(c.file, 0, code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(!dib.isEmpty(), c.image);
        PixelImage p;
        if (c.image) {
            EXPECT_TRUE(DibToPixels(dib, p));
        }
    }
    QTemporaryDir dir;
    int code = 0;
    EXPECT_TRUE(LoadTiffDib(dir.filePath("none.tif"), code).isEmpty());
    EXPECT_EQ(code, TIFF_CANTOPEN);
}

TEST(TiffCodec, SeparatePlanesGoThroughTheRgbaReader)
{
    const QByteArray file = LibraryTiff(1, [](TIFF* tif, int) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 20);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
        const unsigned char value[3] = {0xAA, 0x55, 0x11};
        // With separate planes each scanline belongs to one sample, so both rows of red are
        // written before green and blue. The last pixel of row 1 is zero in all three planes;
        // finding black at (19, 1) confirms the row order and the full width.
        for (int sample = 0; sample < 3; ++sample)
            for (std::uint32_t y = 0; y < 2; ++y) {
                std::vector<unsigned char> row(20, value[sample]);
                if (y == 1)
                    row[19] = 0;
                TIFFWriteScanline(tif, row.data(), y, std::uint16_t(sample));
            }
    });
    int code = 0;
    const QByteArray dib = LoadTiffBytes(file, code);
    EXPECT_EQ(code, TIFF_CANTOPEN);
    DibHeader h;
    ReadDibHeader(dib, h);
    EXPECT_EQ(h.bitCount, 24);
    const PixelImage p = Pixels(dib);
    ASSERT_EQ(p.width, 20);
    EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0xAA5511u);
    EXPECT_EQ(p.At(19, 1) & 0xFFFFFF, 0u);
}
}
