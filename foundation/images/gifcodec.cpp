/*
 * Walks a GIF held in memory up to its first image and turns that image into a bottom-up DIB of 1,
 * 4 or 8 bits. LoadGifDib reads the file and hands the bytes to LoadGifBytes, which takes the
 * screen's colour table, follows the block markers through a Reader and lets DecodeStream expand
 * the LZW data into one byte per pixel. Those bytes are then packed into the DIB's rows, with
 * interlacing undone. The Reader's position is the shared state, so blocks must be consumed in
 * file order.
 */
#include "foundation/images/gifcodec.h"

#include "foundation/images/dib.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace {
constexpr int kMaxCodes = 4096;
constexpr int kNoCode = 4096;

// A forward cursor over bytes it does not own: the QByteArray must outlive it unchanged. The
// position may run past the end, which the methods treat as end of data.
class Reader {
public:
    Reader(const QByteArray& bytes, std::int64_t pos)
        : m_p(reinterpret_cast<const unsigned char*>(bytes.constData())), m_len(bytes.size()), m_pos(pos) {}
    std::int64_t Remaining() const { return m_pos < m_len ? m_len - m_pos : 0; }
    int Byte() { return m_pos < m_len ? m_p[m_pos++] : -1; }
    // Lends a pointer into the file instead of copying. When fewer than n bytes are left it fails
    // and the position stays where it was.
    bool Take(int n, const unsigned char*& out)
    {
        if (m_pos + n > m_len)
            return false;
        out = m_p + m_pos;
        m_pos += n;
        return true;
    }
    void SkipSubBlocks()
    {
        for (;;) {
            const int size = Byte();
            if (size <= 0)
                return;
            // A false size may carry the position beyond the end; the next Byte() then gives -1
            // and the loop ends.
            m_pos += size;
        }
    }

private:
    const unsigned char* m_p;
    std::int64_t m_len;
    std::int64_t m_pos;
};

// Rounds a table's bit count up to a DIB depth: 2 and 3 become 4, 5 to 7 become 8.
int DepthFor(int n) { return n == 1 ? 1 : n <= 4 ? 4 : 8; }

// LZW over the data sub-blocks into one index byte per pixel; output past the
// buffer is dropped. A damaged stream stops decoding, the rest keeps index 0.
void DecodeStream(Reader& in, std::vector<std::uint8_t>& out, std::size_t limit, int minCodeSize)
{
    std::vector<std::uint16_t> prefix(kMaxCodes, 0);
    std::vector<std::uint8_t> suffix(kMaxCodes, 0);
    // An entry's prefix is a lower code than its own, so a chain fits in the table's size; the
    // extra byte is for the pixel pushed ahead of the walk.
    std::vector<std::uint8_t> stack(kMaxCodes + 1);
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i)
        suffix[std::size_t(i)] = std::uint8_t(i);
    // The codes clear and end are reserved, so new strings start after them. With minCodeSize 2,
    // clear is 4, end is 5, the first new code is 6 and codes start 3 bits wide.
    int nextFree = clear + 2;
    int width = minCodeSize + 1;
    int previous = kNoCode;
    std::uint8_t first = 0;
    std::size_t written = 0;
    std::uint32_t bits = 0;
    int bitCount = 0;
    bool stopped = false;

    for (;;) {
        const int size = in.Byte();
        if (size <= 0)
            return;
        const unsigned char* block = nullptr;
        if (!in.Take(size, block))
            return;
        if (stopped)
            continue; // the rest of the sub-blocks is read and ignored
        for (int i = 0; i < size && !stopped; ++i) {
            // Codes are packed low bit first and may span bytes and sub-blocks, so leftover bits
            // live outside the loops. At most 11 wait here, so 8 more fit easily.
            bits |= std::uint32_t(block[i]) << bitCount;
            bitCount += 8;
            while (bitCount >= width && !stopped) {
                const int code = int(bits & ((1u << width) - 1));
                bits >>= width;
                bitCount -= width;
                if (code == end) {
                    stopped = true;
                    break;
                }
                if (code == clear) {
                    width = minCodeSize + 1;
                    // Old entries stay in the arrays but are out of reach, as codes above nextFree
                    // are refused below.
                    nextFree = clear + 2;
                    previous = kNoCode;
                    continue;
                }
                if (previous == kNoCode) {
                    // Right after a clear only a root code is meaningful.
                    if (code >= clear) {
                        stopped = true;
                        break;
                    }
                    first = std::uint8_t(code);
                    if (written < limit)
                        out[written++] = first;
                    previous = code;
                    continue;
                }
                // A code may be one ahead of the table at most, and then needs a free slot. This
                // keeps the walk below on filled entries.
                if (code > nextFree || (code == nextFree && nextFree >= kMaxCodes)) {
                    stopped = true;
                    break;
                }
                int sp = 0;
                int walk = code;
                // The code names the entry about to be added: the previous string plus its own
                // first pixel. With minCodeSize 2, codes 1 and 6 after a clear give index 1, then
                // 1 1, and entry 6 is stored with prefix 1 and suffix 1.
                if (code == nextFree) {
                    stack[std::size_t(sp++)] = first;
                    walk = previous;
                }
                while (walk > clear) {
                    stack[std::size_t(sp++)] = suffix[std::size_t(walk)];
                    walk = prefix[std::size_t(walk)];
                }
                first = suffix[std::size_t(walk)];
                stack[std::size_t(sp++)] = first;
                if (nextFree < kMaxCodes) {
                    prefix[std::size_t(nextFree)] = std::uint16_t(previous);
                    suffix[std::size_t(nextFree)] = first;
                    ++nextFree;
                    // The width grows once the next free code no longer fits: after entry 7 is
                    // stored, nextFree is 8 and codes become 4 bits wide. A full table is used
                    // unchanged until a clear.
                    if (nextFree == (1 << width) && width < 12)
                        ++width;
                }
                while (sp > 0 && written < limit)
                    out[written++] = stack[std::size_t(--sp)];
                previous = code;
            }
        }
    }
}
}

QByteArray LoadGifBytes(const QByteArray& file, std::int64_t firstOffset, std::int64_t secondOffset, GifInfo& info, int& code)
{
    // This value also stands after success, so callers must judge by a non-empty result, not by
    // the code.
    code = GIF_NOTGIF;
    info = GifInfo();
    if (file.size() < 13 || !file.startsWith("GIF8"))
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData());
    const int flags = p[10];
    int n = (flags & 7) + 1;
    int depth = DepthFor(n);
    unsigned char table[768] = {};
    std::int64_t pos = 13;
    if (flags & 0x80) {
        const std::int64_t bytes = 3 * (std::int64_t(1) << n);
        // A cut-off table leaves the missing colours black; pos may then lie past the end, where
        // the Reader finds no data.
        std::memcpy(table, p + pos, std::size_t(std::min<std::int64_t>(bytes, file.size() - pos)));
        pos += bytes;
    } else {
        // Without a table the colours are a grey ramp: 0 and 255 at 1 bit, 0, 16 and so on to 240
        // at 4 bits, 0 to 255 at 8 bits.
        const int step = depth == 1 ? 255 : depth == 4 ? 16 : 1;
        for (int i = 0; i < (1 << depth); ++i)
            std::memset(table + 3 * i, (i * step) % 256, 3);
    }
    const int background = p[11];
    // Taken before a local table can overwrite the array. The highest index, 255, ends at byte
    // 767, the last one.
    info.backRed = table[3 * background];
    info.backGreen = table[3 * background + 1];
    info.backBlue = table[3 * background + 2];
    if (firstOffset > 0)
        pos = firstOffset;
    else if (secondOffset > 0)
        pos = secondOffset;

    Reader in(file, pos);
    for (;;) {
        const int b = in.Byte();
        if (b < 0 || b == 0x3B)
            return {};
        if (b == 0x21) {
            const int label = in.Byte();
            if (label == 0xF9) {
                const unsigned char* g = nullptr;
                // The five bytes are the length byte and four data bytes. The closing zero is left
                // for the main loop, which skips it as an unknown marker.
                if (!in.Take(5, g))
                    return {};
                info.disposal = (g[1] >> 2) & 7;
                info.transparent = (g[1] & 1) != 0;
                info.delay = GetLe16(g + 2);
                info.transparentIndex = g[4];
            } else if (label >= 0) {
                in.SkipSubBlocks();
            }
            continue;
        }
        if (b != 0x2C)
            continue;

        const unsigned char* d = nullptr;
        if (!in.Take(9, d))
            return {};
        info.left = GetLe16(d);
        info.top = GetLe16(d + 2);
        const int width = GetLe16(d + 4);
        const int height = GetLe16(d + 6);
        const int imageFlags = d[8];
        int entries = 1 << depth;
        if (imageFlags & 0x80) {
            n = (imageFlags & 7) + 1;
            depth = DepthFor(n);
            entries = 1 << n;
            const unsigned char* local = nullptr;
            if (!in.Take(3 * entries, local))
                return {};
            std::memcpy(table, local, std::size_t(3 * entries));
        }
        // A 12-bit code stands for at most 4096 pixels: refuse sizes the rest of the
        // file cannot hold before allocating for them.
        if (!ImageSizeAllowed(width, height) || std::int64_t(width) * height > in.Remaining() * 2731 + 4096)
            return {};
        const int colors = 1 << depth;
        QByteArray dib = MakeDib(width, height, depth, colors);
        if (dib.isEmpty())
            return {};
        for (int i = 0; i < entries && i < colors; ++i)
            SetDibColor(dib, i, table[3 * i], table[3 * i + 1], table[3 * i + 2]);

        const int minCodeSize = in.Byte();
        if (minCodeSize < 1 || minCodeSize > 11)
            return {};
        const std::size_t count = std::size_t(width) * std::size_t(height);
        std::vector<std::uint8_t> indices(count, 0);
        DecodeStream(in, indices, count, minCodeSize);

        const std::int64_t rowSize = DibRowSize(width, depth);
        unsigned char* pixels = DibPixels(dib);
        // The code size can yield indices wider than a 1- or 4-bit pixel; masking keeps them out
        // of the neighbouring pixel.
        const int mask = colors - 1;
        const bool interlaced = (imageFlags & 0x40) != 0;
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        int pass = 0, row = 0;
        for (int line = 0; line < height; ++line) {
            if (interlaced) {
                // A short image can have empty passes, hence a loop. At height 5 the lines go to
                // rows 0, 4, 2, 1, 3.
                while (row >= height && pass < 3) {
                    ++pass;
                    row = kStart[pass];
                }
            } else {
                row = line;
            }
            unsigned char* dst = pixels + rowSize * (height - 1 - row);
            const std::uint8_t* src = indices.data() + std::size_t(line) * std::size_t(width);
            if (depth == 8) {
                std::memcpy(dst, src, std::size_t(width));
            } else if (depth == 4) {
                // The first pixel of a pair takes the high four bits. Combining with "or" relies
                // on MakeDib having zeroed the rows.
                for (int x = 0; x < width; ++x)
                    dst[x >> 1] |= std::uint8_t((x & 1) ? (src[x] & mask) : (src[x] & mask) << 4);
            } else {
                for (int x = 0; x < width; ++x)
                    if (src[x] & mask)
                        dst[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
            }
            if (interlaced)
                row += kStep[pass];
        }
        return dib;
    }
}

QByteArray LoadGifDib(const QString& path, std::int64_t firstOffset, std::int64_t secondOffset, GifInfo& info, int& code)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        code = GIF_CANTOPEN;
        return {};
    }
    QByteArray bytes;
    // ReadAllLimited does not tell too large from unreadable, so both give this code.
    if (!ReadAllLimited(f, bytes)) {
        code = GIF_NOMEMORY;
        return {};
    }
    return LoadGifBytes(bytes, firstOffset, secondOffset, info, code);
}
