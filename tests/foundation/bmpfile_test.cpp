/*
 * Checks that BMP files become in-memory bitmaps and back, by building files byte by byte and
 * comparing the pixels read from them. Bmp and Table assemble headers, masks, palettes and
 * run-length data by hand, while PatternDib supplies bitmaps for round trips. Damaged input must
 * give an empty or false result and leave its reason in DibLastError, which is reset before the
 * call so that an old code cannot pass. The remaining tests cover a library file of several
 * bitmaps and transfers in bounded pieces, observed through PieceDevice.
 */
#include "foundation/images/bmpfile.h"
#include "foundation/images/dib.h"
#include "imagefixtures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {
// A BMP file: file header, info header of `headerSize` bytes (the rest zero), then
// `extra` (masks and/or colour table), a gap, then the pixels.
QByteArray Bmp(int headerSize, int width, int height, int bits, int compression, const QByteArray& extra,
               const QByteArray& pixels, int gap = 0, int clrUsed = 0)
{
    QByteArray info;
    Le32(info, std::uint32_t(headerSize));
    Le32(info, std::uint32_t(width));
    // A negative height marks rows stored top first. The cast keeps its bit pattern, so -2 is
    // written as 0xFFFFFFFE.
    Le32(info, std::uint32_t(height));
    Le16(info, 1);
    Le16(info, bits);
    Le32(info, std::uint32_t(compression));
    Le32(info, std::uint32_t(pixels.size()));
    Le32(info, 2835);
    Le32(info, 2835);
    Le32(info, std::uint32_t(clrUsed));
    Le32(info, 0);
    // The fields above fill exactly 40 bytes, so headerSize must be at least 40; 124 adds 84 zero
    // bytes.
    info.append(QByteArray(headerSize - 40, '\0'));
    QByteArray file("BM");
    Le32(file, std::uint32_t(14 + info.size() + extra.size() + gap + pixels.size()));
    Le32(file, 0);
    // Offset of the pixels from the start of the file. With a 40-byte header, no extra data and a
    // gap of 6 it is 14 + 40 + 6 = 60.
    Le32(file, std::uint32_t(14 + info.size() + extra.size() + gap));
    // The gap is filled with a non-zero byte, so a reader that ignores the pixel offset gets wrong
    // colours instead of black.
    return file + info + extra + QByteArray(gap, '\x7F') + pixels;
}

QByteArray Table(std::initializer_list<std::uint32_t> rgb)
{
    QByteArray t;
    for (std::uint32_t c : rgb)
        Le32(t, c); // 0x00RRGGBB is blue, green, red, 0 in little-endian order
    return t;
}

TEST(BmpFile, RoundTripKeepsEveryDepth)
{
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        // A width of 13 needs row padding at each depth: 2 bytes grow to 4 at 1 bit, 7 to 8 at 4
        // bits, 13 to 16 at 8 bits and 39 to 40 at 24 bits.
        const QByteArray dib = PatternDib(13, 5, bits);
        const QByteArray back = ReadBmpBytes(BmpFileBytes(dib));
        ASSERT_FALSE(back.isEmpty());
        EXPECT_EQ(Pixels(back).pixels, Pixels(dib).pixels);
        EXPECT_EQ(DibPalette(back), DibPalette(dib));
    }
}

TEST(BmpFile, WrittenFileHeaderAndFilesOnDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.bmp");
    const QByteArray dib = PatternDib(3, 2, 8);
    ASSERT_TRUE(WriteBmpFile(path, dib));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // The file is the bitmap behind a 14-byte file header, hence the difference of 14.
    EXPECT_EQ(GetLe32(p + 2), std::uint32_t(dib.size() + 14));
    // An 8-bit bitmap carries 256 palette entries of 4 bytes, which puts its pixels at 1078.
    EXPECT_EQ(GetLe32(p + 10), std::uint32_t(14 + 40 + 256 * 4));
    EXPECT_EQ(ReadBmpFile(path), dib);
    EXPECT_TRUE(ReadBmpFile(dir.filePath("missing.bmp")).isEmpty());
}

TEST(BmpFile, HeaderFormsAndLayouts)
{
    // Two pixels per case; expected colours as 0xRRGGBB, left then right.
    struct Case {
        const char* name;
        QByteArray file;
        std::uint32_t left, right;
    };
    QByteArray px24;
    // Pixels are stored blue, green, red, so 01 02 03 reads as 0x030201. Two pixels take 6 bytes
    // and two zeros pad the row to 8. The length is passed because the literal contains zero
    // bytes.
    px24.append("\x01\x02\x03\x04\x05\x06\0\0", 8);
    // Index 1 then index 0, so the left pixel takes the second table colour; the rest is row
    // padding.
    QByteArray px8("\x01\x00\0\0", 4);
    QByteArray px565;
    Le16(px565, 0xF800); // red
    Le16(px565, 0x07E0); // green
    // Red, green and blue masks, 12 bytes together. They follow a 40-byte header, but lie inside
    // the 56-byte one at offset 40, where the case below overwrites its zeros.
    QByteArray masks565;
    Le32(masks565, 0xF800);
    Le32(masks565, 0x07E0);
    Le32(masks565, 0x001F);
    QByteArray px32;
    Le32(px32, 0x00112233);
    Le32(px32, 0x00445566);
    // The colour table starts after the whole header, at 14 + 124 = 138; a reader assuming 40
    // bytes would take zeros as colours.
    QByteArray v5 = Bmp(124, 2, 1, 8, BI_RGB, Table({0x0000FF, 0xFF0000}), px8, 0, 2);
    const Case cases[] = {
        {"40-byte 24-bit", Bmp(40, 2, 1, 24, BI_RGB, {}, px24), 0x030201, 0x060504},
        {"108-byte header, 24-bit", Bmp(108, 2, 1, 24, BI_RGB, {}, px24), 0x030201, 0x060504},
        {"124-byte header, table after it", v5, 0xFF0000, 0x0000FF},
        {"pixel offset leaves a gap", Bmp(40, 2, 1, 24, BI_RGB, {}, px24, 6), 0x030201, 0x060504},
        {"bit fields 5-6-5", Bmp(40, 2, 1, 16, BI_BITFIELDS, masks565, px565), 0xFF0000, 0x00FF00},
        {"bit fields in a 56-byte header", Bmp(56, 2, 1, 16, BI_BITFIELDS, {}, px565).replace(14 + 40, 12, masks565),
         0xFF0000, 0x00FF00},
        {"32-bit", Bmp(40, 2, 1, 32, BI_RGB, {}, px32), 0x112233, 0x445566},
        {"8-bit with colours-used 2", Bmp(40, 2, 1, 8, BI_RGB, Table({0x0000FF, 0xFF0000}), px8, 0, 2), 0xFF0000,
         0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray dib = ReadBmpBytes(c.file);
        ASSERT_FALSE(dib.isEmpty());
        DibHeader h;
        ReadDibHeader(dib, h);
        // Whatever header the file had, the bitmap in memory gets the plain 40-byte one.
        EXPECT_EQ(h.size, 40u);
        const PixelImage p = Pixels(dib);
        ASSERT_EQ(p.width, 2);
        // The top byte is masked off, since just the colour is under test.
        EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, c.left);
        EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, c.right);
    }
}

TEST(BmpFile, TopDownRowsAndPalettes)
{
    QByteArray rows("\x00\x01\0\0\x01\x00\0\0", 8); // top row first
    const QByteArray dib = ReadBmpBytes(Bmp(40, 2, -2, 8, BI_RGB, Table({0x000000, 0xFFFFFF}), rows, 0, 2));
    const PixelImage p = Pixels(dib);
    // The first stored row holds indices 0 and 1, so black at the top left shows that the rows
    // were not turned upside down.
    EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(p.At(0, 1) & 0xFFFFFF, 0xFFFFFFu);
    // 24-bit: no palette; 8-bit with colours-used 0: 256 entries.
    EXPECT_TRUE(DibPalette(ReadBmpBytes(BmpFileBytes(PatternDib(2, 2, 24)))).isEmpty());
    QByteArray eight = PatternDib(2, 2, 8);
    eight[32] = 0; // colours used
    EXPECT_EQ(DibPalette(ReadBmpBytes(BmpFileBytes(eight))).size(), 256);
}

TEST(BmpFile, RunLengthPixels)
{
    const QByteArray table = Table({0x000000, 0xFF0000, 0x00FF00, 0x0000FF});
    struct Case {
        const char* name;
        int bits, compression, width, height;
        QByteArray data;
        const char* expected; // rows top first, one digit per pixel index
    };
    // In the delta case, 01 01 draws index 1 at the left of the bottom row and leaves the position
    // at x 1. Then 00 02 02 01 moves two right and one up, to x 3 of the top row, where 01 02
    // draws index 2. Skipped pixels stay 0, which gives "0002" over "1000".
    const Case cases[] = {
        // Bottom row: run of 3 x index 1, end of line; top row: absolute 2,3,1 (padded), end.
        {"RLE8 runs and absolute", 8, BI_RLE8, 4, 2, QByteArray("\x03\x01\x00\x00\x00\x03\x02\x03\x01\x00\x00\x01", 12),
         "2310" "1110"},
        {"RLE8 delta skips pixels", 8, BI_RLE8, 4, 2, QByteArray("\x01\x01\x00\x02\x02\x01\x01\x02\x00\x01", 10),
         "0002" "1000"},
        {"RLE8 run past the row end is cut", 8, BI_RLE8, 3, 1, QByteArray("\x09\x02\x00\x01", 4), "222"},
        {"RLE8 delta past the image ends drawing", 8, BI_RLE8, 2, 2, QByteArray("\x00\x02\xFF\xFF\x02\x01", 6), "00" "00"},
        {"RLE4 alternating nibbles", 4, BI_RLE4, 5, 1, QByteArray("\x05\x12\x00\x01", 4), "12121"},
        {"RLE4 absolute", 4, BI_RLE4, 3, 1, QByteArray("\x00\x03\x32\x10\x00\x01", 6), "321"},
        {"data ending early leaves zeros", 8, BI_RLE8, 3, 2, QByteArray("\x02\x03", 2), "000" "330"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = Bmp(40, c.width, c.height, c.bits, c.compression, table, c.data, 0, 4);
        const QByteArray dib = ReadBmpBytes(file);
        ASSERT_FALSE(dib.isEmpty());
        const PixelImage p = Pixels(dib);
        const QVector<std::uint32_t> pal = DibPalette(dib);
        // The expected rows join into one string, so pixel (x, y) is digit y * width + x. In
        // "2310" "1110", pixel (0, 1) is digit 4, which is index 1.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(p.At(x, y), pal[c.expected[y * c.width + x] - '0']) << x << "," << y;
    }
}

TEST(BmpFile, DamagedFilesAreRefusedWithTheirCode)
{
    const QByteArray good = BmpFileBytes(PatternDib(4, 4, 24));
    QByteArray huge = good;
    huge[14 + 6] = 1; // width 0x10004: beyond the cap
    QByteArray badDepth = good;
    // Offset 14 of the info header is the low byte of the bit depth.
    badDepth[14 + 14] = 7;
    QByteArray hugeClrUsed = BmpFileBytes(PatternDib(4, 4, 24));
    // Offset 32 is the colours-used field. 100000 entries would claim a 400000-byte table, far
    // more than 24-bit data or any palette needs.
    PutLe32(reinterpret_cast<unsigned char*>(hugeClrUsed.data()) + 14 + 32, 100000);
    // Run-length data needs rows stored bottom first, so the negative height is what gets this
    // file refused.
    QByteArray rleTopDown = Bmp(40, 2, -2, 8, BI_RLE8, Table({0}), QByteArray("\0\1", 2), 0, 1);
    QByteArray smallHeader = good;
    // Only the header size field changes; the bytes behind it remain those of a 40-byte header.
    PutLe32(reinterpret_cast<unsigned char*>(smallHeader.data()) + 14, 12);
    // Impossible header values give DIBERR_HEADER, while sound headers with too little data behind
    // them give DIBERR_READ. The cut colour table, for example, keeps 100 of its 1024 bytes.
    const struct {
        const char* name;
        QByteArray file;
        int error;
    } cases[] = {
        {"not BM", QByteArray("XM") + good.mid(2), DIBERR_HEADER},
        {"file header only", good.left(14), DIBERR_HEADER},
        {"shorter than its info header", good.left(30), DIBERR_HEADER},
        {"pixels cut short", good.left(good.size() - 10), DIBERR_READ},
        {"colour table cut short", BmpFileBytes(PatternDib(4, 4, 8)).left(14 + 40 + 100), DIBERR_READ},
        {"size beyond the cap", huge, DIBERR_HEADER},
        {"unknown depth", badDepth, DIBERR_HEADER},
        {"colours-used beyond reason", hugeClrUsed, DIBERR_HEADER},
        {"run-length rows top-down", rleTopDown, DIBERR_HEADER},
        {"core header form", smallHeader, DIBERR_HEADER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibLastError = 0;
        EXPECT_TRUE(ReadBmpBytes(c.file).isEmpty());
        EXPECT_EQ(DibLastError, c.error);
    }
}

TEST(BitmapLibrary, RecordsAreFoundByIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lib.bin");
    // Three different sizes and depths, so a record returned for the wrong index cannot compare
    // equal.
    const QByteArray dibs[3] = {PatternDib(3, 3, 24), PatternDib(5, 2, 8), PatternDib(7, 1, 4)};
    // The first append also has to create the file, which does not exist yet.
    for (const QByteArray& d : dibs)
        ASSERT_TRUE(AppendToBitmapLibrary(path, d));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadFromBitmapLibrary(path, i), dibs[i]) << i;
    EXPECT_TRUE(ReadFromBitmapLibrary(path, 3).isEmpty());
    EXPECT_TRUE(ReadFromBitmapLibrary(path, -1).isEmpty());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    EXPECT_EQ(GetLe32(p), 4u);
    // The record length at offset 4 is 14 more than the bitmap's own size, which follows at offset
    // 8.
    EXPECT_EQ(GetLe32(p + 4), std::uint32_t(dibs[0].size() + 14));
    EXPECT_EQ(GetLe32(p + 8), std::uint32_t(dibs[0].size()));
    // A cut last record and a record length that points past the end.
    DibLastError = 0;
    EXPECT_TRUE(ReadFromBitmapLibraryBytes(bytes.left(bytes.size() - 5), 2).isEmpty());
    EXPECT_EQ(DibLastError, DIBERR_READ);
    // The length belongs to record 0, yet record 1 is asked for, since its position depends on it.
    // The value is just below the signed 32-bit limit, so adding an offset in 32 bits could
    // overflow.
    PutLe32(reinterpret_cast<unsigned char*>(bytes.data()) + 4, 0x7FFFFFF0u);
    EXPECT_TRUE(ReadFromBitmapLibraryBytes(bytes, 1).isEmpty());
}

// A device that records the size of every transfer, taking at most `most` bytes a
// call (as a pipe or a full disk may).
class PieceDevice : public QBuffer {
public:
    // The default of 1 GB is far above the test data, so by default nothing is cut short.
    explicit PieceDevice(qint64 most = 1 << 30) : m_most(most) {}
    QList<qint64> pieces;

protected:
    qint64 readData(char* data, qint64 size) override
    {
        // Records the size asked for, before the limit applies, so pieces shows how the caller
        // split the transfer.
        pieces << size;
        return QBuffer::readData(data, qMin(size, m_most));
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        pieces << size;
        return QBuffer::writeData(data, qMin(size, m_most));
    }

private:
    qint64 m_most;
};

TEST(Chunked, PiecesOfAtMost32767BytesEachTransferredWhole)
{
    // The pattern repeats every 256 bytes, and 32767 is not a multiple of that, so a piece
    // repeated or put in the wrong place changes the data.
    QByteArray bytes(100000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    PieceDevice out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // WriteChunked returns the number of bytes written, or 0 on failure, whereas ReadChunked
    // returns true or false.
    EXPECT_EQ(WriteChunked(out, bytes.constData(), bytes.size()), 100000);
    // 3 * 32767 = 98301, which leaves 1699 of the 100000 bytes for the last piece.
    EXPECT_EQ(out.pieces, (QList<qint64>{32767, 32767, 32767, 1699}));
    EXPECT_EQ(out.data(), bytes);

    PieceDevice in;
    in.setData(bytes);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray back(bytes.size(), '\0');
    EXPECT_TRUE(ReadChunked(in, back.data(), back.size()));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(in.pieces, (QList<qint64>{32767, 32767, 32767, 1699}));
    // Past the end a piece comes short.
    EXPECT_FALSE(ReadChunked(in, back.data(), 1));

    // A device that takes a piece only in part fails the whole transfer.
    PieceDevice partial(1000);
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    // The device took 1000 bytes of the first piece, but the result is 0 and not 1000, so a caller
    // cannot mistake part of a transfer for success.
    EXPECT_EQ(WriteChunked(partial, bytes.constData(), bytes.size()), 0);
    PieceDevice partialIn(1000);
    partialIn.setData(bytes);
    ASSERT_TRUE(partialIn.open(QIODevice::ReadOnly));
    // 5000 bytes fit in one piece, so this fails on the short answer alone, not on the splitting.
    EXPECT_FALSE(ReadChunked(partialIn, back.data(), 5000));
}

TEST(BmpFile, WrittenIntoAnOpenDeviceAndReadBackInPieces)
{
    const QByteArray dib = PatternDib(300, 200, 24); // about 180 KB: several pieces
    PieceDevice device;
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    // Bytes already in the device must survive: the bitmap is written from the current position,
    // not from the start.
    device.write("lead");
    EXPECT_TRUE(WriteBmpToOpenFile(device, dib));
    EXPECT_EQ(device.data(), "lead" + BmpFileBytes(dib));
    // The 180000 pixel bytes alone need six pieces of at most 32767.
    EXPECT_GT(device.pieces.size(), 5);
    // 20 bytes cannot hold the 40-byte info header, so the bitmap is refused.
    EXPECT_FALSE(WriteBmpToOpenFile(device, dib.left(20)));

    QTemporaryDir dir;
    const QString path = dir.filePath("big.bmp");
    ASSERT_TRUE(WriteBmpFile(path, dib));
    EXPECT_EQ(ReadBmpFile(path), dib);
}

TEST(BmpFile, InfoOfTheHeadersWithoutReadingThePixels)
{
    QTemporaryDir dir;
    // Uses EXPECT because a failing ASSERT returns without a value, which a function returning a
    // path cannot do. The file is closed when the lambda ends, so the bytes are on disk before the
    // reader opens it.
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    };
    QByteArray core = BmpFileBytes(PatternDib(4, 4, 24));
    PutLe32(reinterpret_cast<unsigned char*>(core.data()) + 14, 12);
    // Colours follow from the depth and not from the colours-used field: rle8.bmp names one colour
    // but reports 256. Height keeps its sign, and bit fields give an empty compression name. The
    // 124-byte header is refused here although ReadBmpBytes accepts it, so the two readers must
    // not be taken as equivalent.
    const struct {
        const char* name;
        QByteArray file;
        bool ok;
        BmpFileInfo info;
    } cases[] = {
        {"rgb.bmp", BmpFileBytes(PatternDib(13, 5, 24)), true, {13, 5, 1 << 24, "RGB"}},
        {"rle8.bmp", Bmp(40, 2, 3, 8, BI_RLE8, Table({0}), QByteArray("\0\1", 2), 0, 1), true, {2, 3, 256, "RLE8"}},
        {"rle4.bmp", Bmp(40, 7, -1, 4, BI_RLE4, Table({0}), QByteArray("\0\1", 2), 0, 1), true, {7, -1, 16, "RLE4"}},
        {"fields.bmp", Bmp(40, 1, 1, 16, BI_BITFIELDS, Table({0xF800, 0x7E0, 0x1F}), QByteArray(4, '\0')), true,
         {1, 1, 65536, ""}},
        {"core.bmp", core, false, {}},
        {"v5.bmp", Bmp(124, 1, 1, 24, BI_RGB, {}, QByteArray(4, '\0')), false, {}},
        {"not.bmp", "XM" + BmpFileBytes(PatternDib(2, 2, 8)).mid(2), false, {}},
        {"short.bmp", QByteArray("BM\0\0"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DibLastError = 0;
        BmpFileInfo info;
        ASSERT_EQ(ReadBmpFileInfo(write(c.name, c.file), info), c.ok);
        if (!c.ok) {
            EXPECT_EQ(DibLastError, DIBERR_HEADER);
            // A refused file has no expected values to compare.
            continue;
        }
        EXPECT_EQ(info.width, c.info.width);
        EXPECT_EQ(info.height, c.info.height);
        EXPECT_EQ(info.colors, c.info.colors);
        EXPECT_EQ(info.compression, c.info.compression);
    }
    BmpFileInfo info;
    EXPECT_FALSE(ReadBmpFileInfo(dir.filePath("missing.bmp"), info));
}
}
