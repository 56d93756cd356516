/*
 * Converts between PCX files and in-memory DIBs, both ways through a line buffer that holds a
 * row's planes one after another. Reading checks the header, creates the DIB, then unpacks line by
 * line, turning planes into DIB pixels and flipping the row order. The palette comes last, because
 * a 256-colour one is searched for from where the pixel data stopped. Writing first brings the
 * source to a depth it can store, then reverses these steps. Failure comes back as an empty array
 * or false.
 */
#include "foundation/images/pcxcodec.h"

#include "foundation/images/dib.h"
#include "platform/atomicfile.h"


#include <cstring>
#include <vector>

namespace {
constexpr int kPcxHeaderSize = 128;
// How many bytes past the decoded pixel data are searched for the palette marker.
constexpr int kTrailerSearch = 7425;

// The 16-colour table for files of versions that carry no palette.
const unsigned char kDefault16[16][3] = {
    {0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {0, 128, 128}, {128, 0, 0}, {128, 0, 128}, {128, 128, 0}, {128, 128, 128},
    {192, 192, 192}, {0, 0, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

// The product of the two values is the DIB depth, so the accepted pairs lead to 1, 4, 8 or 24
// bits. Four bits can arrive as four 1-bit planes or as one packed plane.
bool AcceptedDepth(int bitsPerPlane, int planes)
{
    return (bitsPerPlane == 1 && (planes == 1 || planes == 4)) || (bitsPerPlane == 4 && planes == 1)
        || (bitsPerPlane == 8 && (planes == 1 || planes == 3));
}
}

// The carried run is used up before any input is read; if it fills the line alone, the result is 0
// and the value stays for the next call. With a line length of 4, the input C6 11 fills the line
// with 11, returns 2 and carries a count of 2, so the next line starts with two more 11 bytes.
int DecodePcxLine(const unsigned char* buffer, std::int64_t available, unsigned char* line, int lineLength,
                  int& carriedCount, unsigned char& carriedValue)
{
    int filled = 0;
    int count = carriedCount;
    while (count > 0 && filled < lineLength) {
        line[filled++] = carriedValue;
        --count;
    }
    if (filled == lineLength) {
        carriedCount = count;
        return 0;
    }
    std::int64_t pos = 0;
    unsigned char value = 0;
    count = 0;
    while (filled < lineLength) {
        if (pos >= available)
            return -1;
        const unsigned char b = buffer[pos++];
        // The top two bits mark a run and the low six hold its count: C5 20 gives five bytes of
        // 20. A count of zero consumes both bytes and adds nothing.
        if (b >= 0xC0) {
            if (pos >= available)
                return -1;
            count = b & 0x3F;
            value = buffer[pos++];
        } else {
            count = 1;
            value = b;
        }
        while (count > 0 && filled < lineLength) {
            line[filled++] = value;
            --count;
        }
    }
    carriedCount = count;
    carriedValue = value;
    return int(pos);
}

void EncodePcxLine(const unsigned char* line, int lineLength, QByteArray& out)
{
    int i = 0;
    while (i < lineLength) {
        const unsigned char v = line[i];
        int run = 1;
        // 63 is the largest count that fits in six bits. Runs also stop at the end of the line, so
        // the encoder carries nothing over, but they may cross from one plane into the next.
        while (i + run < lineLength && run < 63 && line[i + run] == v)
            ++run;
        // A single byte of 0xC0 or above would be read back as a count, so it is written as a run
        // of one: C8 becomes C1 C8.
        if (run > 1 || v >= 0xC0)
            out.append(char(0xC0 + run));
        out.append(char(v));
        i += run;
    }
}

QByteArray ReadPcxBytes(const QByteArray& file)
{
    if (file.size() < kPcxHeaderSize)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData());
    const int version = p[1];
    const int bitsPerPlane = p[3];
    const int planes = p[65];
    if (p[0] != 10 || p[2] != 1 || !AcceptedDepth(bitsPerPlane, planes))
        return {};
    // The corners are inclusive, so 0 to 639 gives 640. Signed 64-bit arithmetic lets reversed
    // corners come out as zero or negative instead of wrapping.
    const std::int64_t width = std::int64_t(GetLe16(p + 8)) - GetLe16(p + 4) + 1;
    const std::int64_t height = std::int64_t(GetLe16(p + 10)) - GetLe16(p + 6) + 1;
    const int bytesPerLine = GetLe16(p + 66);
    // The plane loops below index the line by pixel without another check, so each plane must hold
    // the full width: 10 one-bit pixels need at least 2 bytes.
    if (!ImageSizeAllowed(width, height) || bytesPerLine < (bitsPerPlane * width + 7) / 8)
        return {};
    // Two encoded bytes give at most 63: refuse sizes the file cannot hold.
    const std::int64_t available = file.size() - kPcxHeaderSize;
    if ((available / 2 + 1) * 63 < std::int64_t(bytesPerLine) * planes * height)
        return {};
    const int bits = bitsPerPlane * planes;
    const int colors = bits <= 8 ? 1 << bits : 0;
    QByteArray dib = MakeDib(int(width), int(height), bits, colors);
    if (dib.isEmpty())
        return {};
    const int w = int(width), h = int(height);
    const std::int64_t rowSize = DibRowSize(width, bits);
    const int lineLength = bytesPerLine * planes;
    std::vector<unsigned char> line(std::size_t(lineLength), 0);
    unsigned char* pixels = DibPixels(dib);

    const unsigned char* data = p + kPcxHeaderSize;
    std::int64_t pos = 0;
    int carriedCount = 0;
    unsigned char carriedValue = 0;
    for (int y = 0; y < h; ++y) {
        const int used = DecodePcxLine(data + pos, available - pos, line.data(), lineLength, carriedCount, carriedValue);
        if (used < 0)
            break; // the pixel data ends early: the lines read so far stand
        pos += used;
        unsigned char* row = pixels + rowSize * (h - 1 - y);
        if (planes == 1) {
            // The two formats pad rows differently, so the shorter length limits the copy and
            // neither buffer is overrun.
            std::memcpy(row, line.data(), std::size_t(std::min<std::int64_t>(lineLength, rowSize)));
        } else if (planes == 4) {
            for (int x = 0; x < w; ++x) {
                int index = 0;
                // Plane k supplies bit k of the colour index. Pixel 10 is bit 5 of byte 1 in each
                // plane; set in planes 0 and 2 it gives index 5. Even pixels go to the high half
                // of the DIB byte.
                for (int k = 0; k < 4; ++k)
                    index |= ((line[std::size_t(k * bytesPerLine + (x >> 3))] >> (7 - (x & 7))) & 1) << k;
                row[x >> 1] |= std::uint8_t((x & 1) ? index : index << 4);
            }
        } else {
            for (int x = 0; x < w; ++x) {
                // The planes come as red, green, blue while the DIB wants blue first, so the third
                // plane fills byte 0.
                row[3 * x] = line[std::size_t(2 * bytesPerLine + x)];
                row[3 * x + 1] = line[std::size_t(bytesPerLine + x)];
                row[3 * x + 2] = line[std::size_t(x)];
            }
        }
    }

    const unsigned char* map = p + 16;
    if (colors == 2) {
        // Two equal entries would make the picture one flat colour, so black and white are used
        // instead.
        const bool differ = std::memcmp(map, map + 3, 3) != 0;
        for (int i = 0; i < 2; ++i) {
            if (differ)
                SetDibColor(dib, i, map[3 * i], map[3 * i + 1], map[3 * i + 2]);
            else
                SetDibColor(dib, i, i * 255, i * 255, i * 255);
        }
    } else if (colors == 16) {
        for (int i = 0; i < 16; ++i) {
            if (version == 3)
                SetDibColor(dib, i, kDefault16[i][0], kDefault16[i][1], kDefault16[i][2]);
            else
                SetDibColor(dib, i, map[3 * i], map[3 * i + 1], map[3 * i + 2]);
        }
    } else if (colors == 256) {
        // The first byte 12 near the end of the pixel data marks the trailer; it must
        // be followed by all 768 palette bytes. Without one a grey ramp stands in.
        const std::int64_t end = std::min<std::int64_t>(available, pos + kTrailerSearch);
        std::int64_t marker = -1;
        for (std::int64_t i = pos; i < end; ++i) {
            if (data[i] == 12) {
                marker = i;
                break;
            }
        }
        // Only the first byte 12 is tried. If fewer than 768 bytes follow it, the grey ramp is
        // used.
        const bool found = marker >= 0 && marker + 1 + 768 <= available;
        for (int i = 0; i < 256; ++i) {
            if (found) {
                const unsigned char* t = data + marker + 1 + 3 * i;
                SetDibColor(dib, i, t[0], t[1], t[2]);
            } else {
                SetDibColor(dib, i, i, i, i);
            }
        }
    }
    return dib;
}

QByteArray ReadPcx(QIODevice& device)
{
    QByteArray bytes;
    if (!ReadAllLimited(device, bytes))
        return {};
    return ReadPcxBytes(bytes);
}

QByteArray WritePcxBytes(const QByteArray& source, int screenWidth, int screenHeight)
{
    DibHeader h;
    if (!ReadDibHeader(source, h))
        return {};
    QByteArray dib = source;
    // Compressed, top-down and other depths go through pixels into a new DIB. The header is then
    // read again, since everything below relies on its size and depth.
    if (!(h.compression == BI_RGB && (h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 24))
        || h.height < 0) {
        PixelImage pixels;
        if (!DibToPixels(source, pixels))
            return {};
        dib = PixelsToDib(pixels);
        ReadDibHeader(dib, h);
    }
    const int bits = h.bitCount;
    const int w = h.width, ht = h.height;
    if (!ImageSizeAllowed(w, ht))
        return {};
    const std::int64_t rowSize = DibRowSize(w, bits);
    const std::int64_t offset = DibPixelOffset(dib);
    // The row loop reads without further checks, so all rows must lie inside the array.
    if (offset < 0 || offset + rowSize * ht > dib.size())
        return {};
    const int bitsPerPlane = bits == 4 ? 1 : bits > 8 ? 8 : bits;
    const int planes = bits == 4 ? 4 : bits > 8 ? 3 : 1;
    // Lines are rounded up to an even number of bytes: 17 one-bit pixels take 4 bytes, 3 eight-bit
    // pixels also take 4.
    const int bytesPerLine = int(((std::int64_t(bitsPerPlane) * w + 15) / 16) * 2);

    QByteArray out(kPcxHeaderSize, '\0');
    auto* hd = reinterpret_cast<unsigned char*>(out.data());
    hd[0] = 10;
    hd[1] = 5;
    hd[2] = 1;
    hd[3] = std::uint8_t(bitsPerPlane);
    PutLe16(hd + 8, std::uint16_t(w - 1));
    PutLe16(hd + 10, std::uint16_t(ht - 1));
    PutLe16(hd + 12, std::uint16_t(screenWidth));
    PutLe16(hd + 14, std::uint16_t(screenHeight));
    hd[65] = std::uint8_t(planes);
    PutLe16(hd + 66, std::uint16_t(bytesPerLine));
    PutLe16(hd + 68, 1);
    PutLe16(hd + 70, std::uint16_t(screenWidth));
    PutLe16(hd + 72, std::uint16_t(screenHeight));
    // Ten bytes without the terminator, ending exactly at the 128-byte header's end.
    std::memcpy(hd + 118, "PCXW 2.01 ", 10);

    const QVector<std::uint32_t> table = DibPalette(dib);
    const int colors = bits <= 8 ? 1 << bits : 0;
    if (colors == 2 || colors == 16) {
        for (int i = 0; i < colors && i < table.size(); ++i) {
            hd[16 + 3 * i] = std::uint8_t(table[i] >> 16);
            hd[17 + 3 * i] = std::uint8_t(table[i] >> 8);
            hd[18 + 3 * i] = std::uint8_t(table[i]);
        }
    }

    const auto* pixels = reinterpret_cast<const unsigned char*>(dib.constData()) + offset;
    const int lineLength = bytesPerLine * planes;
    std::vector<unsigned char> line(static_cast<std::size_t>(lineLength));
    out.reserve(qsizetype(kPcxHeaderSize + rowSize * ht / 2 + 1024));
    for (int y = 0; y < ht; ++y) {
        const unsigned char* row = pixels + rowSize * (ht - 1 - y);
        // The 4-bit branch only sets bits, and the 24-bit branch leaves padding untouched, so
        // bytes of the previous row would otherwise remain.
        std::fill(line.begin(), line.end(), 0);
        if (bits == 24) {
            for (int x = 0; x < w; ++x) {
                line[std::size_t(x)] = row[3 * x + 2];
                line[std::size_t(bytesPerLine + x)] = row[3 * x + 1];
                line[std::size_t(2 * bytesPerLine + x)] = row[3 * x];
            }
        } else if (bits == 4) {
            for (int x = 0; x < w; ++x) {
                const int index = (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
                for (int k = 0; k < 4; ++k)
                    if ((index >> k) & 1)
                        line[std::size_t(k * bytesPerLine + (x >> 3))] |= std::uint8_t(0x80 >> (x & 7));
            }
        } else {
            std::memcpy(line.data(), row, std::size_t(std::min<std::int64_t>(lineLength, rowSize)));
        }
        EncodePcxLine(line.data(), lineLength, out);
    }
    if (colors == 256) {
        out.append(char(12));
        for (int i = 0; i < 256; ++i) {
            // A short table is filled up with black, because the reader accepts the trailer only
            // with all 768 bytes.
            const std::uint32_t c = i < table.size() ? table[i] : 0;
            out.append(char(c >> 16));
            out.append(char(c >> 8));
            out.append(char(c));
        }
    }
    return out;
}

bool WritePcx(const QString& path, const QByteArray& dib, int screenWidth, int screenHeight)
{
    // Encoding finishes before the path is touched, so a refused DIB leaves an existing file as it
    // was.
    const QByteArray bytes = WritePcxBytes(dib, screenWidth, screenHeight);
    if (bytes.isEmpty())
        return false;
    return platform::WriteFileAtomically(path, bytes);
}
