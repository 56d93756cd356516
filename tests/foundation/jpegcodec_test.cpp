/*
 * Checks the JPEG reader and writer by passing generated pictures through memory and comparing
 * pixels within a tolerance, since the format is lossy. A DIB built here goes through Encode to
 * JPEG bytes, and Decode turns such bytes into a PixelImage that the tests can address from the
 * top left. CMYK input is made with libjpeg directly. Failures are judged by two results together:
 * whether an image came back, and what the JpegMessage says. The last test compares the route
 * through BGR rows with the direct pixel route, and there no tolerance is allowed.
 */
#include "foundation/images/dib.h"
#include "foundation/images/imagefile.h"
#include "foundation/images/jpegcodec.h"
#include "imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace fixtures;

namespace {
// Returns the largest difference found in one of the three low bytes, not their sum, so a
// tolerance applies to each channel separately. The top byte is ignored. For example, 0x102030 and
// 0x10282A differ by 0, 8 and 6, which gives 8.
int Distance(std::uint32_t a, std::uint32_t b)
{
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

// Empty rows mean that loading failed, and the result is then a default PixelImage, which callers
// detect with IsNull or by its width. The expectations only record a failure, so the test that
// called goes on.
PixelImage Decode(const QByteArray& file, JpegMessage* messageOut = nullptr)
{
    // The loader fills in the size and row length, which are used only when rows came back.
    int w = 0, h = 0, rowSize = 0;
    JpegMessage message;
    const QByteArray rows = LoadJpegBytesAsBgr(file, w, h, rowSize, message);
    if (messageOut)
        *messageOut = message;
    PixelImage p;
    if (!rows.isEmpty()) {
        // The rows must have the padded DIB length, because BgrRowsToPixels steps through them by
        // rowSize.
        EXPECT_EQ(rowSize, DibRowSize(w, 24));
        EXPECT_TRUE(BgrRowsToPixels(rows, w, h, rowSize, p));
    }
    return p;
}

// Flat colour blocks on 16-pixel boundaries survive JPEG nearly unchanged; narrow
// images are split only into top and bottom.
QByteArray BlockDib(int width, int height)
{
    // The result has 24 bits per pixel; the offsets below and the row size in Encode depend on
    // that.
    QByteArray dib = MakeDib(width, height, 24, 0);
    unsigned char* px = DibPixels(dib);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // DIB rows are stored bottom up: y = 0 is the top line and lies in the last row. With
            // height 32 it starts at row 31.
            unsigned char* p = px + DibRowSize(width, 24) * (height - 1 - y) + 3 * x;
            // Below 32 pixels a left and right split would put an edge inside a 16-pixel block, so
            // the whole width counts as left.
            const bool left = width < 32 || x < width / 2, top = y < height / 2;
            p[0] = left ? 0x20 : 0xE0;        // blue
            p[1] = top ? 0x40 : 0xC0;         // green
            // Red is high in the top left and bottom right quarters and low in the other two, so
            // swapped rows or columns change the red channel too.
            p[2] = left == top ? 0xF0 : 0x10; // red
        }
    return dib;
}

// The DIB is taken by value because DibPixels needs an array it may write to; the caller's copy
// stays as it was. It must be a 24-bit DIB, since the row size is worked out for that depth.
QByteArray Encode(QByteArray dib, bool colour, int quality = 100)
{
    DibHeader h;
    ReadDibHeader(dib, h);
    JpegMessage message;
    const QByteArray file = WriteJpegBytesFromBgr(DibPixels(dib), quality, colour, h.width, h.height,
                                                  int(DibRowSize(h.width, 24)), message);
    EXPECT_TRUE(message.IsEmpty());
    return file;
}

TEST(JpegCodec, PaddedAndUnpaddedRowsRoundTrip)
{
    // Width 3: row size 12 with 3 padding bytes; width 4: 12, no padding; 16 x 16 blocks.
    for (int width : {3, 4, 32}) {
        // Names the width in the output of a failed check.
        SCOPED_TRACE(width);
        const QByteArray dib = BlockDib(width, 32);
        PixelImage want;
        ASSERT_TRUE(DibToPixels(dib, want));
        const PixelImage got = Decode(Encode(dib, true));
        ASSERT_EQ(got.width, width);
        ASSERT_EQ(got.height, 32);
        // Only the four corners are compared. They lie away from the colour edges, where
        // compression changes the values most.
        for (int y : {0, 31})
            for (int x : {0, width - 1})
                EXPECT_LE(Distance(got.At(x, y), want.At(x, y)), 24) << x << "," << y;
    }
}

TEST(JpegCodec, GreyFilesGiveEqualChannels)
{
    const QByteArray dib = BlockDib(16, 16);
    const QByteArray file = Encode(dib, false);
    const PixelImage p = Decode(file);
    ASSERT_EQ(p.width, 16);
    // Two comparisons are enough: red equals green and green equals blue, so all three are equal.
    for (std::uint32_t c : p.pixels) {
        ASSERT_EQ((c >> 16) & 0xFF, (c >> 8) & 0xFF);
        ASSERT_EQ((c >> 8) & 0xFF, c & 0xFF);
    }
    // Top-left pixel: (0xF0 + 0x40 + 0x20) / 3.
    EXPECT_LE(std::abs(int(p.At(0, 0) & 0xFF) - (0xF0 + 0x40 + 0x20) / 3), 6);
}

// Writes a 2 x 1 four-channel file with the library directly; without the Adobe
// marker the inks are read as stored.
QByteArray CmykFile(const unsigned char* inks, bool adobe = true)
{
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. With the standard manager a fatal error ends the process.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer with size 0 makes the library allocate the memory. It belongs to the caller
    // and has to be released with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 2;
    cinfo.image_height = 1;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on the input colour space, so that is set first. They also switch the
    // Adobe marker on for CMYK, so the choice of marker below must come after this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.write_Adobe_marker = adobe ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    // One scanline is 2 pixels of 4 bytes, so inks must hold 8 bytes. The cast only satisfies the
    // library's parameter type.
    JSAMPROW row = const_cast<JSAMPROW>(inks);
    jpeg_write_scanlines(&cinfo, &row, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffer and size have their final values only after jpeg_finish_compress, and the bytes are
    // copied before the buffer is freed.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

TEST(JpegCodec, CmykIsConvertedHere)
{
    // Stored inverted, as Adobe files do: 255 means no ink.
    const unsigned char inks[8] = {255, 255, 255, 255, 255, 0, 255, 255};
    const PixelImage p = Decode(CmykFile(inks));
    ASSERT_EQ(p.width, 2);
    EXPECT_LE(Distance(p.At(0, 0), 0xFFFFFF), 8);
    EXPECT_LE(Distance(p.At(1, 0), 0xFF00FF), 8);
}

TEST(JpegCodec, DamagedFiles)
{
    const QByteArray good = Encode(BlockDib(64, 64), true, 90);
    QByteArray huge = good;
    // The frame header's height and width: 0xFFxx beyond the cap.
    const int sof = huge.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    huge[sof + 5] = '\x7F';
    huge[sof + 7] = '\x7F';
    // A file cut inside its scan data still gives an image along with a message, while one cut
    // inside the frame header gives none. The cut for the former lies halfway between the scan
    // marker and the end.
    const struct {
        const char* name;
        QByteArray file;
        bool image;
        const char* caption;
    } cases[] = {
        {"not a JPEG", QByteArray("not a jpeg file at all"), false, "JPG Fatal Error"},
        {"empty", QByteArray(), false, "JPG Fatal Error"},
        {"header only", good.left(sof + 10), false, "JPG Fatal Error"},
        {"size beyond the cap", huge, false, ""},
        {"cut in the middle of the data", good.left((good.indexOf("\xFF\xDA") + good.size()) / 2), true, "JPEG Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegMessage message;
        const PixelImage p = Decode(c.file, &message);
        EXPECT_EQ(!p.IsNull(), c.image);
        EXPECT_FALSE(message.IsEmpty());
        EXPECT_EQ(message.caption, QString::fromLatin1(c.caption)) << message.text.toStdString();
    }
    JpegMessage message;
    int w, h, r;
    QTemporaryDir dir;
    EXPECT_TRUE(LoadJpegAsBgr(dir.filePath("none.jpg"), w, h, r, message).isEmpty());
    EXPECT_EQ(message.text, QStringLiteral("JPEG :\nCan't open %1\n").arg(dir.filePath("none.jpg")));
}

TEST(JpegCodec, WriterRefusesNothingToWrite)
{
    JpegMessage message;
    // 16 bytes are exactly the 2 rows of 8 that the file writes below need.
    unsigned char px[16] = {};
    EXPECT_TRUE(WriteJpegBytesFromBgr(nullptr, 100, true, 1, 1, 4, message).isEmpty());
    // A width of 0 is refused, and so is a width of 4 with rows of 4 bytes, since 4 pixels need
    // 12.
    EXPECT_TRUE(WriteJpegBytesFromBgr(px, 100, true, 0, 1, 4, message).isEmpty());
    EXPECT_TRUE(WriteJpegBytesFromBgr(px, 100, true, 4, 1, 4, message).isEmpty()); // rows too short
    QTemporaryDir dir;
    EXPECT_TRUE(WriteJpegFromBgr(dir.filePath("a.jpg"), px, 100, true, 2, 2, 8, message));
    EXPECT_FALSE(WriteJpegFromBgr(dir.filePath("no/such/a.jpg"), px, 100, true, 2, 2, 8, message));
    // The same message object went through the refused calls above, yet the text must be the open
    // failure alone.
    EXPECT_EQ(message.text, QStringLiteral("Can't open %1\n").arg(dir.filePath("no/such/a.jpg")));
}
}

// The image object takes its pixels straight from the library: they are the DIB
// rows' pixels exactly, with the same messages, for every kind of file.
TEST(JpegCodec, DevicePixelsAreTheDibRowsExactly)
{
    const unsigned char inks[8] = {255, 200, 40, 255, 10, 0, 255, 128};
    QByteArray odd = MakeDib(37, 23, 24, 0);
    // Sets one channel per pixel, so neighbours differ sharply. For i = 38 that is row 1, column
    // 1, channel 2: offset 112 + 3 + 2 = 117, value 266 cut to 10.
    for (int i = 0; i < 37 * 23; ++i)
        DibPixels(odd)[DibRowSize(37, 24) * std::size_t(i / 37) + 3 * std::size_t(i % 37) + std::size_t(i % 3)] =
            static_cast<unsigned char>(i * 7);
    const QByteArray good = Encode(BlockDib(64, 64), true, 90);
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"colour, padded rows, odd size", Encode(odd, true, 75)},
        {"colour blocks", good},
        {"grey", Encode(BlockDib(40, 24), false)},
        {"CMYK with the Adobe marker", CmykFile(inks)},
        {"CMYK without it", CmykFile(inks, false)},
        {"cut in the middle of the data", good.left((good.indexOf("\xFF\xDA") + good.size()) / 2)},
        {"header only", good.left(good.indexOf("\xFF\xC0") + 10)},
        {"not a JPEG", QByteArray("not a jpeg file at all")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegMessage wantMessage, gotMessage;
        // The row route supplies the expected result, including the null image and the message of
        // a file that fails.
        const PixelImage want = Decode(c.file, &wantMessage);
        PixelImage got;
        EXPECT_EQ(LoadJpegBytesAsPixels(c.file, got, gotMessage), !want.IsNull());
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_TRUE(got.pixels == want.pixels);
        EXPECT_EQ(gotMessage.text, wantMessage.text);
        EXPECT_EQ(gotMessage.caption, wantMessage.caption);
        EXPECT_EQ(gotMessage.error, wantMessage.error);
        // Decoding by the format name "JPG" must succeed for the same files and give the same
        // pixels.
        LoadedImage loaded;
        EXPECT_EQ(DecodeImageBytes(QStringLiteral("JPG"), c.file, loaded), !want.IsNull());
        EXPECT_TRUE(loaded.pixels.pixels == want.pixels);
    }
}
