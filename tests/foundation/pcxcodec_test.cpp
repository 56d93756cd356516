/*
 * Checks the PCX reader and writer, partly by a round trip through both and partly with files put
 * together byte by byte. Header builds the 128 bytes at the front and Trailer the 256-colour table
 * at the end, with encoded pixel data between them. Run lengths are tested through whole files and
 * also directly on the line functions, where a run can carry over from one line to the next.
 * Results are compared as pixels or as DIB indexes, whose rows are stored bottom up.
 */
#include "foundation/images/dib.h"
#include "foundation/images/pcxcodec.h"
#include "imagefixtures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {
// The left and top edges stay 0, so the right and bottom fields hold the size minus one. Nothing
// is checked here, which lets the tests build headers that the reader must refuse.
QByteArray Header(int bitsPerPlane, int planes, int width, int height, int bytesPerLine, int version = 5,
                  const QByteArray& map = QByteArray())
{
    QByteArray h(128, '\0');
    auto* p = reinterpret_cast<unsigned char*>(h.data());
    p[0] = 10;
    p[1] = std::uint8_t(version);
    p[2] = 1;
    p[3] = std::uint8_t(bitsPerPlane);
    PutLe16(p + 8, std::uint16_t(width - 1));
    PutLe16(p + 10, std::uint16_t(height - 1));
    p[65] = std::uint8_t(planes);
    PutLe16(p + 66, std::uint16_t(bytesPerLine));
    // Overwrites bytes from offset 16 on, so the header stays 128 bytes long as long as the map
    // fits.
    h.replace(16, map.size(), map);
    return h;
}

// Makes 769 bytes: the marker 12 and 256 colours of three bytes. Only entry 0 is chosen by the
// caller; entry i is otherwise the grey i, i, i, so the colour of index 0 tells which table was
// used.
QByteArray Trailer(std::uint32_t first)
{
    QByteArray t(1, '\x0C');
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = i == 0 ? first : std::uint32_t(i * 0x010101);
        t.append(char(c >> 16));
        t.append(char(c >> 8));
        t.append(char(c));
    }
    return t;
}

TEST(PcxCodec, WriterAndReaderAgreeAtEveryDepth)
{
    const struct {
        int bits, bitsPerPlane, planes;
    } cases[] = {{1, 1, 1}, {4, 1, 4}, {8, 8, 1}, {24, 8, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        // 21 pixels fill no whole number of bytes at 1 bit, so the unused bits and padding of a
        // line are tested too.
        const QByteArray dib = PatternDib(21, 6, c.bits);
        const QByteArray file = WritePcxBytes(dib, 800, 600);
        ASSERT_GT(file.size(), 128);
        const auto* h = reinterpret_cast<const unsigned char*>(file.constData());
        EXPECT_EQ(h[1], 5);
        EXPECT_EQ(h[3], c.bitsPerPlane);
        EXPECT_EQ(h[65], c.planes);
        // Lines are rounded up to an even number of bytes: 21 pixels at 1 bit give 4, and at 8
        // bits they give 22.
        EXPECT_EQ(GetLe16(h + 66), ((c.bitsPerPlane * 21 + 15) / 16) * 2);
        EXPECT_EQ(GetLe16(h + 12), 800);
        EXPECT_EQ(file.mid(118, 10), QByteArray("PCXW 2.01 "));
        const QByteArray back = ReadPcxBytes(file);
        ASSERT_FALSE(back.isEmpty());
        EXPECT_EQ(Pixels(back).pixels, Pixels(dib).pixels);
        if (c.bits == 8) {
            EXPECT_EQ(file.at(file.size() - 769), '\x0C');
        }
    }
}

TEST(PcxCodec, FilesAndDevices)
{
    QTemporaryDir dir;
    const QByteArray dib = PatternDib(9, 4, 24);
    ASSERT_TRUE(WritePcx(dir.filePath("a.pcx"), dib, 0, 0));
    QFile f(dir.filePath("a.pcx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(Pixels(ReadPcx(f)).pixels, Pixels(dib).pixels);
    // QBuffer works on this array without copying it, so the array has to outlive the buffer.
    QByteArray bytes = WritePcxBytes(dib, 0, 0);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(Pixels(ReadPcx(buffer)).pixels, Pixels(dib).pixels);
}

TEST(PcxCodec, TwoColourTable)
{
    const struct {
        const char* name;
        QByteArray map;
        std::uint32_t c0, c1;
    } cases[] = {
        {"equal colours give black and white", QByteArray("\x10\x20\x30\x10\x20\x30", 6), 0x000000, 0xFFFFFF},
        {"different colours are kept", QByteArray("\x10\x20\x30\x40\x50\x60", 6), 0x102030, 0x405060},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The byte 0x40 has only its second bit set, so pixel 0 has index 0 and pixel 1 has index
        // 1, and both table entries are seen.
        const QByteArray dib = ReadPcxBytes(Header(1, 1, 2, 1, 2, 5, c.map) + QByteArray("\x40\x00", 2));
        const PixelImage p = Pixels(dib);
        EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, c.c0);
        EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, c.c1);
    }
}

TEST(PcxCodec, PaletteTrailer)
{
    const QByteArray head = Header(8, 1, 2, 1, 2);
    // Both pixels have index 0, the one entry in which the tables differ.
    const QByteArray data("\x00\x00", 2);
    // The search takes the first byte 12 after the pixels and stops after a limited distance. If
    // no complete table is found, the picture gets a grey ramp instead of being refused.
    const struct {
        const char* name;
        QByteArray tail;
        std::uint32_t colour0;
    } cases[] = {
        {"right after the pixels", Trailer(0xABCDEF), 0xABCDEF},
        {"after a gap of other bytes", QByteArray(100, '\x01') + Trailer(0x123456), 0x123456},
        {"the first byte 12 wins", QByteArray("\x0C") + QByteArray(768, '\x22') + Trailer(0x123456), 0x222222},
        {"beyond the searched bytes: grey", QByteArray(7425, '\x01') + Trailer(0x123456), 0x000000},
        {"trailer cut short: grey", Trailer(0x123456).left(700), 0x000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray dib = ReadPcxBytes(head + data + c.tail);
        ASSERT_FALSE(dib.isEmpty());
        EXPECT_EQ(Pixels(dib).At(0, 0) & 0xFFFFFF, c.colour0);
        // Black alone could also come from an empty table. Entry 200 = 0xC8 shows that the ramp is
        // there.
        if (c.colour0 == 0) {
            EXPECT_EQ(DibPalette(dib)[200] & 0xFFFFFF, 0xC8C8C8u);
        }
    }
}

TEST(PcxCodec, RunsAcrossLinesAndEarlyEnds)
{
    // 8-bit, 3 pixels, bytes per line 4 (a padding byte), 3 lines.
    const QByteArray head = Header(8, 1, 3, 3, 4);
    // A byte with both top bits set holds a count in its low six bits, and the value follows. In
    // the first case 0xC5 0x05 gives five 5s: four fill line one with its padding byte, and the
    // fifth starts line two, followed by 6 and 1.
    const struct {
        const char* name;
        QByteArray data;
        const char* rows; // index per pixel, top line first; '-' never decoded (0)
    } cases[] = {
        {"a run continues on the next line", QByteArray("\xC5\x05\x06\x01\x02\x03\x04\x00\x00", 9), "555" "561" "340"},
        {"a long run spans all lines", QByteArray("\xCC\x09", 2), "999" "999" "999"},
        {"literals and runs of top-bit bytes", QByteArray("\xC1\xC8\x01\xC2\x02" "\x03\x03\x03\x03" "\xC4\x04", 11),
         "\xC8\x01\x02" "333" "444"},
        {"data ends early: lines read stand", QByteArray("\xC4\x06\xC3", 3), "666" "---" "---"},
        {"a count byte with no value", QByteArray("\x01\x01\x01\x01\xC5", 5), "111" "---" "---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray dib = ReadPcxBytes(head + c.data);
        ASSERT_FALSE(dib.isEmpty());
        // DibPixels needs an array that may be changed, so a copy is used.
        QByteArray dibCopy = dib;
        const unsigned char* px = DibPixels(dibCopy);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const char want = c.rows[y * 3 + x];
                // Rows are 4 bytes long and the bottom line comes first, so the top line, y = 0,
                // starts at offset 8.
                const int index = px[4 * (2 - y) + x];
                // A character other than '-' or a digit stands for its own byte value. It is
                // converted to unsigned, because 0xC8 could be negative as a char.
                if (want == '-')
                    EXPECT_EQ(index, 0) << x << "," << y;
                else if (want >= '0' && want <= '9')
                    EXPECT_EQ(index, want - '0') << x << "," << y;
                else
                    EXPECT_EQ(index, std::uint8_t(want)) << x << "," << y;
            }
    }
}

TEST(PcxCodec, DecodeLineKeepsTheCarriedRunWhenTheBufferEnds)
{
    unsigned char line[4];
    // Two bytes of value 9 are still owed from an earlier line.
    int count = 2;
    unsigned char value = 9;
    const unsigned char data[] = {0xC3};
    // The line needs two more bytes after the carried ones, but the count byte has no value behind
    // it. The call fails and leaves count and value untouched, so it can be repeated with more
    // data, as happens below.
    EXPECT_EQ(DecodePcxLine(data, 1, line, 4, count, value), -1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(value, 9);
    const unsigned char whole[] = {0xC3, 0x07};
    // Returns the number of bytes used. The two 9s come first, then two of the three 7s, and one 7
    // is carried on.
    EXPECT_EQ(DecodePcxLine(whole, 2, line, 4, count, value), 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(line), 4), QByteArray("\x09\x09\x07\x07", 4));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(value, 7);

    QByteArray encoded;
    // The single 0xC5 is written as a run of one, since it would otherwise be read as a count. The
    // single 2 needs no count.
    const unsigned char raw[] = {1, 1, 1, 0xC5, 2};
    EncodePcxLine(raw, 5, encoded);
    EXPECT_EQ(encoded, QByteArray("\xC3\x01\xC1\xC5\x02", 5));
    QByteArray long70;
    // Six bits hold at most 63, so 70 equal bytes become runs of 63 and 7.
    const QByteArray seventy(70, '\x05');
    EncodePcxLine(reinterpret_cast<const unsigned char*>(seventy.constData()), 70, long70);
    EXPECT_EQ(long70, QByteArray("\xFF\x05\xC7\x05", 4));
}

TEST(PcxCodec, VersionThreeFourPlaneFilesGetTheDefaultColours)
{
    // Four planes of two bytes: pixel 0 has index 15 (set in every plane), pixel 1
    // index 1 (plane 0 only); the byte 0xC0 is written as a run of one.
    const QByteArray file = Header(1, 4, 2, 1, 2, 3) + QByteArray("\xC1\xC0\x00\x80\x00\x80\x00\x80\x00", 9);
    const QByteArray dib = ReadPcxBytes(file);
    ASSERT_FALSE(dib.isEmpty());
    const PixelImage p = Pixels(dib);
    EXPECT_EQ(p.At(0, 0) & 0xFFFFFF, 0xFFFFFFu); // index 15
    EXPECT_EQ(p.At(1, 0) & 0xFFFFFF, 0x000080u); // index 1
}

TEST(PcxCodec, RefusedHeaders)
{
    // The 64 bytes of data follow the altered headers, so those are not refused merely for having
    // no data.
    const QByteArray body(64, '\x00');
    QByteArray wrongMaker = Header(8, 1, 4, 4, 4);
    wrongMaker[0] = 11;
    QByteArray wrongEncoding = Header(8, 1, 4, 4, 4);
    wrongEncoding[2] = 0;
    QByteArray inverted = Header(8, 1, 4, 4, 4);
    // The right edge is 3 for a width of 4, so a left edge of 9 lies beyond it.
    inverted[4] = 9; // x min above x max
    // The last case asks for 180 million bytes. Even as 32 runs of 63, the 64 bytes of data give
    // only 2016, so the size can be refused before memory is reserved for it.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"short header", Header(8, 1, 4, 4, 4).left(100)},
        {"manufacturer", wrongMaker + body},
        {"encoding", wrongEncoding + body},
        {"2 bits, 1 plane", Header(2, 1, 4, 4, 2) + body},
        {"8 bits, 2 planes", Header(8, 2, 4, 4, 4) + body},
        {"1 bit, 3 planes", Header(1, 3, 4, 4, 2) + body},
        {"4 bits, 4 planes", Header(4, 4, 4, 4, 2) + body},
        {"bytes per line below the width", Header(8, 1, 40, 4, 8) + body},
        {"x min above x max", inverted + body},
        {"size the data cannot hold", Header(8, 3, 30000, 2000, 30000) + body},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ReadPcxBytes(c.file).isEmpty()) << c.name;
}
}
