/*
 * Decodes a Targa image held in memory into an 8-bit or 24-bit DIB. LoadTgaDib reads the file and
 * hands its bytes to LoadTgaBytes, which checks the header, refuses sizes the data cannot fill,
 * builds the DIB with its colour table, and then copies plain rows or unpacks run-length packets.
 * A failure returns a null array with the reason in code. Success leaves code at its starting
 * value, so callers have to judge by the array.
 */
#include "foundation/images/tgacodec.h"

#include "foundation/images/dib.h"

#include <QFile>

#include <cstring>

namespace {
constexpr int kTgaHeaderSize = 18;

void Expand16(std::uint16_t v, unsigned char* bgr)
{
    // Each colour has five bits and is scaled by 8, so full intensity 31 becomes 248; the top bit
    // is ignored. 0x7C00 gives blue 0, green 0, red 248.
    bgr[0] = std::uint8_t((v & 31) * 8);
    bgr[1] = std::uint8_t(((v >> 5) & 31) * 8);
    bgr[2] = std::uint8_t(((v >> 10) & 31) * 8);
}

// Writes one file pixel (1 to 4 bytes) into the DIB row as an index or a BGR triple.
void PutPixel(unsigned char* row, int x, const unsigned char* v, int bytes)
{
    switch (bytes) {
    case 1: row[x] = v[0]; break;
    case 2: Expand16(GetLe16(v), row + 3 * x); break;
    default: std::memcpy(row + 3 * x, v, 3); break; // the fourth byte of 32-bit values is dropped
    }
}
}

QByteArray LoadTgaBytes(const QByteArray& file, int& code)
{
    code = TGA_BADHEADER;
    if (file.size() < kTgaHeaderSize)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData());
    const std::int64_t len = file.size();
    const int idLength = p[0];
    const int mapType = p[1];
    const int type = p[2];
    const int mapFirst = GetLe16(p + 3);
    const int mapLength = GetLe16(p + 5);
    const int mapEntryBits = p[7];
    const int width = GetLe16(p + 12);
    const int height = GetLe16(p + 14);
    const int depth = p[16];
    const bool topFirst = (p[17] & 0x20) != 0;
    const bool mapped = type == 1 || type == 9;
    const bool grey = type == 3 || type == 11;
    const bool trueColour = type == 2 || type == 10;
    if (!(((mapped || grey) && depth == 8) || (trueColour && (depth == 15 || depth == 16 || depth == 24 || depth == 32))))
        return {};
    if (!ImageSizeAllowed(width, height))
        return {};

    // Refuse sizes the file cannot hold before allocating for them: a run packet gives
    // at most 128 pixels.
    const int pixelBytes = depth == 8 ? 1 : depth == 24 ? 3 : depth == 32 ? 4 : 2;
    {
        std::int64_t start = kTgaHeaderSize + idLength;
        // A 15-bit map entry occupies two whole bytes, so it is counted as 16 bits; 256 entries of
        // 24 bits take 768 bytes.
        if (mapType != 0)
            start += std::int64_t((mapEntryBits == 15 ? 16 : mapEntryBits)) * mapLength / 8;
        const std::int64_t rest = len - start;
        const std::int64_t pixelsWanted = std::int64_t(width) * height;
        // For packed data the bound is generous: 400 bytes at 24 bits hold 100 run packets of 4
        // bytes, so up to 100 * 128 + 128 = 12928 pixels pass. The extra 128 covers the rounding
        // of the division.
        if (rest < 0 || (type < 8 ? pixelsWanted * pixelBytes > rest : pixelsWanted > rest / (1 + pixelBytes) * 128 + 128)) {
            code = TGA_READERROR;
            return {};
        }
    }
    const int dibBits = depth == 8 ? 8 : 24;
    QByteArray dib = MakeDib(width, height, dibBits, depth == 8 ? 256 : 0);
    if (dib.isEmpty()) {
        code = TGA_NOMEMORY;
        return {};
    }
    std::int64_t at = kTgaHeaderSize + idLength;
    const int entryBytes = mapEntryBits == 15 || mapEntryBits == 16 ? 2 : mapEntryBits == 32 ? 4 : 3;
    if (grey) {
        for (int i = 0; i < 256; ++i)
            SetDibColor(dib, i, i, i, i);
    } else if (mapped) {
        for (int k = 0; k < mapLength; ++k) {
            const std::int64_t e = at + std::int64_t(k) * entryBytes;
            // A map cut short by the end of the file ends the filling without failing the load.
            if (e + entryBytes > len)
                break;
            // The file's map may begin above zero: with mapFirst 16, its first entry sets colour
            // 16.
            const int index = mapFirst + k;
            if (index >= 256)
                break;
            unsigned char bgr[3];
            if (entryBytes == 2)
                Expand16(GetLe16(p + e), bgr);
            else
                std::memcpy(bgr, p + e, 3);
            SetDibColor(dib, index, bgr[2], bgr[1], bgr[0]);
        }
    }
    // The map is skipped even for grey and true-colour images, which do not use it, because the
    // pixels follow it.
    if (mapType != 0)
        at += std::int64_t((mapEntryBits == 15 ? 16 : mapEntryBits)) * mapLength / 8;

    const std::int64_t rowSize = DibRowSize(width, dibBits);
    unsigned char* pixels = DibPixels(dib);
    // DIB rows run from the bottom up, so in a top-first image of height 10 file row 0 lands in
    // DIB row 9.
    auto rowOf = [&](int fileRow) { return pixels + rowSize * (topFirst ? height - 1 - fileRow : fileRow); };

    if (type < 8) {
        const std::int64_t fileRowBytes = std::int64_t(width) * pixelBytes;
        for (int r = 0; r < height; ++r) {
            if (at + fileRowBytes > len) {
                code = TGA_READERROR;
                return {};
            }
            unsigned char* row = rowOf(r);
            const unsigned char* s = p + at;
            // Indexes and 24-bit triples already have the DIB's layout and are copied whole; the
            // other sizes need converting pixel by pixel.
            if (pixelBytes == 1 || pixelBytes == 3) {
                std::memcpy(row, s, std::size_t(fileRowBytes));
            } else {
                for (int x = 0; x < width; ++x)
                    PutPixel(row, x, s + std::int64_t(x) * pixelBytes, pixelBytes);
            }
            at += fileRowBytes;
        }
        return dib;
    }

    // Run-length packets may cross row ends; pixels past the last row are dropped.
    int r = 0, x = 0;
    while (r < height) {
        if (at >= len) {
            code = TGA_READERROR;
            return {};
        }
        const int header = p[at++];
        // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is
        // followed by 4 separate pixels.
        const int count = (header & 0x7F) + 1;
        const bool run = (header & 0x80) != 0;
        // The whole packet must be present before any of it is read, so the pixel loop needs no
        // check of its own.
        if (at + std::int64_t(run ? 1 : count) * pixelBytes > len) {
            code = TGA_READERROR;
            return {};
        }
        for (int i = 0; i < count && r < height; ++i) {
            PutPixel(rowOf(r), x, p + at + std::int64_t(run ? 0 : i) * pixelBytes, pixelBytes);
            if (++x == width) {
                x = 0;
                ++r;
            }
        }
        at += std::int64_t(run ? 1 : count) * pixelBytes;
    }
    return dib;
}

QByteArray LoadTgaDib(const QString& path, int& code)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        code = TGA_CANTOPEN;
        return {};
    }
    QByteArray bytes;
    // A failed or refused read is reported as TGA_NOMEMORY, apart from a failed open.
    if (!ReadAllLimited(f, bytes)) {
        code = TGA_NOMEMORY;
        return {};
    }
    return LoadTgaBytes(bytes, code);
}
