/*
 * Reads, builds and converts packed DIB blocks: a header, a colour table and rows of pixels in one
 * byte array. Fields pass through the little-endian helpers, and the place of the pixels comes
 * from PixelOffsetOf, which relies on ColorCountOf. DibToPixels turns the supported layouts into
 * opaque 32-bit pixels, top row first, and PixelsToDib goes back to a bottom-up 24-bit block.
 * PlainDibForWriting joins the two for blocks that cannot be passed on as they are. Sizes are
 * checked with ImageSizeAllowed before pixel memory is reserved.
 */
#include "foundation/images/dib.h"

#include <cstring>

// Shared by the whole program. The BMP readers set it on failure and leave it alone on success, so
// it means something only after a call that failed.
int DibLastError = 0;

bool ImageSizeAllowed(std::int64_t width, std::int64_t height)
{
    // Both sides are limited before they are multiplied, so the product is formed only from
    // bounded numbers.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide
        && width * height <= kMaxImagePixels;
}

std::uint16_t GetLe16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t GetLe32(const unsigned char* p)
{
    // Put together byte by byte, so neither the machine's byte order nor the alignment of the
    // pointer matters. The casts keep the top byte from being shifted into a sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
void PutLe16(unsigned char* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}
void PutLe32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::int64_t DibRowSize(std::int64_t width, int bits)
{
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 units, so 16 bytes.
    return ((width * bits + 31) / 32) * 4;
}

bool ReadDibHeader(const QByteArray& dib, DibHeader& h)
{
    // A block that is too short leaves the caller's header untouched.
    if (dib.size() < kDibHeaderSize)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(dib.constData());
    h.size = GetLe32(p);
    h.width = std::int32_t(GetLe32(p + 4));
    h.height = std::int32_t(GetLe32(p + 8));
    h.planes = GetLe16(p + 12);
    h.bitCount = GetLe16(p + 14);
    h.compression = GetLe32(p + 16);
    h.sizeImage = GetLe32(p + 20);
    h.xPelsPerMeter = std::int32_t(GetLe32(p + 24));
    h.yPelsPerMeter = std::int32_t(GetLe32(p + 28));
    h.clrUsed = GetLe32(p + 32);
    h.clrImportant = GetLe32(p + 36);
    return true;
}

void WriteDibHeader(QByteArray& dib, const DibHeader& h)
{
    // Growing may move the data, so the pointer is taken only afterwards.
    if (dib.size() < kDibHeaderSize)
        dib.resize(kDibHeaderSize);
    auto* p = reinterpret_cast<unsigned char*>(dib.data());
    PutLe32(p, h.size);
    PutLe32(p + 4, std::uint32_t(h.width));
    PutLe32(p + 8, std::uint32_t(h.height));
    PutLe16(p + 12, h.planes);
    PutLe16(p + 14, h.bitCount);
    PutLe32(p + 16, h.compression);
    PutLe32(p + 20, h.sizeImage);
    PutLe32(p + 24, std::uint32_t(h.xPelsPerMeter));
    PutLe32(p + 28, std::uint32_t(h.yPelsPerMeter));
    PutLe32(p + 32, h.clrUsed);
    PutLe32(p + 36, h.clrImportant);
}

void FillDibHeader(DibHeader& h, std::int32_t width, std::int32_t height, int bits)
{
    h = DibHeader();
    h.width = width;
    h.height = height;
    // Rounds up to the next supported depth and stops at 24, so a request for 32 bits also gives
    // 24.
    h.bitCount = std::uint16_t(bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : bits <= 16 ? 16 : 24);
    h.sizeImage = std::uint32_t(DibRowSize(width, h.bitCount) * height);
}

static int ColorCountOf(const DibHeader& h)
{
    // A stated count wins at every depth, true colour included, and is capped at 65535. With 0
    // stated, 4 bits mean 16 entries and 24 bits mean none.
    if (h.clrUsed != 0)
        return h.clrUsed > 0xFFFF ? 0xFFFF : int(h.clrUsed);
    switch (h.bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int DibColorCount(const QByteArray& dib)
{
    DibHeader h;
    return ReadDibHeader(dib, h) ? ColorCountOf(h) : 0;
}

int DibColorTableSize(const QByteArray& dib) { return 4 * DibColorCount(dib); }

static std::int64_t PixelOffsetOf(const DibHeader& h)
{
    // An 8-bit block with a 40-byte header and a full table has its pixels at 40 + 1024 = 1064. A
    // larger header already contains the masks, so nothing is added for them.
    std::int64_t off = std::int64_t(h.size) + 4 * std::int64_t(ColorCountOf(h));
    if (h.compression == BI_BITFIELDS && h.size == kDibHeaderSize)
        off += 12; // the three masks follow a 40-byte header
    return off;
}

std::int64_t DibPixelOffset(const QByteArray& dib)
{
    DibHeader h;
    if (!ReadDibHeader(dib, h))
        return -1;
    const std::int64_t off = PixelOffsetOf(h);
    // An offset equal to the size is accepted, so a result of 0 or more does not promise that any
    // pixel bytes follow.
    return off <= dib.size() ? off : -1;
}

QByteArray MakeDib(std::int32_t width, std::int32_t height, int bits, int colors)
{
    // A refused size gives an empty array, which callers must test before asking for pointers into
    // it.
    if (!ImageSizeAllowed(width, height))
        return {};
    DibHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = std::uint16_t(bits);
    // An indexed image must pass its real count: with 0 here, ColorCountOf would later assume a
    // full table for which no room was reserved.
    h.clrUsed = std::uint32_t(colors);
    const std::int64_t pixels = DibRowSize(width, bits) * height;
    h.sizeImage = std::uint32_t(pixels);
    // Zero filling also clears the row padding, which the code that fills the rows need not touch.
    QByteArray dib(qsizetype(kDibHeaderSize + 4 * std::int64_t(colors) + pixels), '\0');
    WriteDibHeader(dib, h);
    return dib;
}

// The pointer lasts only until the array is next resized or reassigned, and it assumes a 40-byte
// header.
unsigned char* DibColorTable(QByteArray& dib) { return reinterpret_cast<unsigned char*>(dib.data()) + kDibHeaderSize; }

unsigned char* DibPixels(QByteArray& dib)
{
    // The block must be one for which DibPixelOffset finds an offset, such as a block from
    // MakeDib.
    return reinterpret_cast<unsigned char*>(dib.data()) + DibPixelOffset(dib);
}

void SetDibColor(QByteArray& dib, int index, int red, int green, int blue)
{
    // An index outside the table is ignored, which keeps the write away from the pixels behind it.
    if (index < 0 || index >= DibColorCount(dib))
        return;
    unsigned char* e = DibColorTable(dib) + 4 * index;
    // Entries are stored as blue, green, red and a zero byte, the reverse of the order of the
    // arguments.
    e[0] = std::uint8_t(blue);
    e[1] = std::uint8_t(green);
    e[2] = std::uint8_t(red);
    e[3] = 0;
}

QVector<std::uint32_t> DibPalette(const QByteArray& dib)
{
    DibHeader h;
    QVector<std::uint32_t> out;
    if (!ReadDibHeader(dib, h))
        return out;
    const int n = ColorCountOf(h);
    // The table is read right after 40 bytes, as the block's owners lay it out.
    if (n <= 0 || kDibHeaderSize + 4 * std::int64_t(n) > dib.size())
        return out;
    const auto* t = reinterpret_cast<const unsigned char*>(dib.constData()) + kDibHeaderSize;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.append(0xFF000000u | (std::uint32_t(t[4 * i + 2]) << 16) | (std::uint32_t(t[4 * i + 1]) << 8) | t[4 * i]);
    return out;
}

namespace {
// Expands a mask-selected field to eight bits.
struct MaskField {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit MaskField(std::uint32_t m) : mask(m)
    {
        if (!m)
            return;
        // Finds the lowest set bit. This ends because a zero mask has already returned, and a zero
        // mask makes Get give 0.
        while (!((m >> shift) & 1))
            ++shift;
        max = m >> shift;
    }
    std::uint32_t Get(std::uint32_t v) const
    {
        if (!max)
            return 0;
        // Scales to 0..255 with rounding. For mask 0x7C00 the shift is 10 and the maximum 31, so a
        // field of 16 gives (4080 + 15) / 31 = 132. The product needs 64 bits, since a mask may
        // cover all 32.
        return std::uint32_t((std::uint64_t((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

// Run-length pixels are written to index rows; each escape is bounded by the image.
bool DecodeRle(const unsigned char* src, std::int64_t len, bool four, int width, int height, std::vector<std::uint8_t>& idx)
{
    // Pixels that the data skips or never reaches keep index 0. Data that breaks off is no error:
    // what was decoded up to there stands.
    idx.assign(std::size_t(width) * std::size_t(height), 0);
    std::int64_t pos = 0;
    int x = 0, y = 0; // y counts bottom-up
    // Flips the row, as the data starts at the bottom and the index array at the top. The bounds
    // test is needed because a delta can move y past the image before the main loop looks at it
    // again.
    auto put = [&](std::uint8_t v) {
        if (x < width && y < height)
            idx[std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x)] = v;
        ++x;
    };
    while (pos + 1 < len && y < height) {
        const int count = src[pos];
        const int value = src[pos + 1];
        pos += 2;
        if (count > 0) {
            // In 4-bit data the two halves of the byte alternate: count 5 with value 0x12 gives 1,
            // 2, 1, 2, 1. Pixels beyond the row's end are dropped, not carried into the next row.
            for (int i = 0; i < count && x < width; ++i)
                put(std::uint8_t(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value));
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            return true;
        } else if (value == 2) { // delta
            if (pos + 1 >= len)
                return true;
            // The move is relative to the current place, right and up. Only x is capped here; a y
            // past the top ends the main loop.
            x += src[pos];
            y += src[pos + 1];
            pos += 2;
            if (x > width)
                x = width;
        } else { // absolute run of `value` pixels, padded to 16 bits
            const int n = value;
            // Five 4-bit pixels take 3 bytes, and the position then moves on by 4 because runs are
            // padded to an even length.
            const std::int64_t bytes = four ? (n + 1) / 2 : n;
            if (pos + bytes > len)
                return true;
            // This may stop early at the row's edge, yet the position below still passes the whole
            // run, so the next code is read from the right place.
            for (int i = 0; i < n && x < width; ++i) {
                const std::uint8_t b = src[pos + (four ? i / 2 : i)];
                put(std::uint8_t(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b));
            }
            pos += (bytes + 1) & ~std::int64_t(1);
        }
    }
    return true;
}
}

bool DibToPixels(const QByteArray& dib, PixelImage& out)
{
    // Cleared first, so a failed call leaves an empty image and not the caller's old one.
    out = PixelImage();
    DibHeader h;
    if (!ReadDibHeader(dib, h) || h.size < kDibHeaderSize)
        return false;
    // A negative height means that the first stored row is the top one.
    const bool topDown = h.height < 0;
    const std::int64_t width = h.width;
    const std::int64_t height = topDown ? -std::int64_t(h.height) : std::int64_t(h.height);
    if (!ImageSizeAllowed(width, height))
        return false;
    const int bits = h.bitCount;
    const std::int64_t offset = PixelOffsetOf(h);
    if (offset > dib.size())
        return false;
    const auto* base = reinterpret_cast<const unsigned char*>(dib.constData());
    const std::int64_t available = dib.size() - offset;

    QVector<std::uint32_t> table;
    if (bits <= 8) {
        const int n = ColorCountOf(h);
        const std::int64_t tableEnd = std::int64_t(h.size) + 4 * std::int64_t(n);
        if (tableEnd > dib.size())
            return false;
        const auto* t = base + h.size;
        // The table has 256 entries whatever the block states, missing ones being opaque black. An
        // index of up to 8 bits therefore always hits an entry, and the loops below need no bounds
        // test.
        table.resize(256, 0xFF000000u);
        for (int i = 0; i < n && i < 256; ++i)
            table[i] = 0xFF000000u | (std::uint32_t(t[4 * i + 2]) << 16) | (std::uint32_t(t[4 * i + 1]) << 8) | t[4 * i];
    }

    const int w = int(width), hgt = int(height);
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        // Each run-length form is accepted only at its own depth, and only bottom-up, which is how
        // DecodeRle places its rows.
        if (topDown || (h.compression == BI_RLE8 && bits != 8) || (h.compression == BI_RLE4 && bits != 4))
            return false;
        std::vector<std::uint8_t> idx;
        DecodeRle(base + offset, available, h.compression == BI_RLE4, w, hgt, idx);
        out.width = w;
        out.height = hgt;
        out.pixels.resize(idx.size());
        for (std::size_t i = 0; i < idx.size(); ++i)
            out.pixels[i] = table[idx[i]];
        return true;
    }

    std::uint32_t masks[3] = {0, 0, 0};
    if (h.compression == BI_BITFIELDS) {
        if (bits != 16 && bits != 32)
            return false;
        // Right after a 40-byte header, or inside a larger one: byte 40 either way.
        if (kDibHeaderSize + 12 > dib.size())
            return false;
        for (int i = 0; i < 3; ++i)
            masks[i] = GetLe32(base + kDibHeaderSize + 4 * i);
    } else if (h.compression != BI_RGB) {
        return false;
    } else if (bits == 16) {
        // Without masks, 16 bits are read as five bits each of red, green and blue, with the top
        // bit unused; 0x7FFF is white.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;

    const std::int64_t row = DibRowSize(width, bits);
    // The last row needs only its pixel bytes, not its padding.
    const std::int64_t need = row * (height - 1) + (width * bits + 7) / 8;
    if (need > available)
        return false;

    out.width = w;
    out.height = hgt;
    out.pixels.resize(std::size_t(w) * std::size_t(hgt));
    // Built for every depth but used only by the masked ones; for the others the zero masks cost
    // nothing.
    const MaskField mr(masks[0]), mg(masks[1]), mb(masks[2]);
    for (int y = 0; y < hgt; ++y) {
        // In a bottom-up block the top output row is the last one stored, so y = 0 reads row hgt -
        // 1.
        const unsigned char* s = base + offset + row * (topDown ? y : hgt - 1 - y);
        std::uint32_t* d = out.pixels.data() + std::size_t(y) * std::size_t(w);
        switch (bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it by 5.
            for (int x = 0; x < w; ++x)
                d[x] = table[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            // An even x takes the high half of the byte, an odd one the low half.
            for (int x = 0; x < w; ++x)
                d[x] = table[(x & 1) ? (s[x >> 1] & 0x0F) : (s[x >> 1] >> 4)];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                d[x] = table[s[x]];
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = GetLe16(s + 2 * x);
                d[x] = 0xFF000000u | (mr.Get(v) << 16) | (mg.Get(v) << 8) | mb.Get(v);
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x, s += 3)
                d[x] = 0xFF000000u | (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
            break;
        case 32:
            if (h.compression == BI_BITFIELDS) {
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t v = GetLe32(s + 4 * x);
                    d[x] = 0xFF000000u | (mr.Get(v) << 16) | (mg.Get(v) << 8) | mb.Get(v);
                }
            } else {
                // The fourth byte is skipped, not used as alpha, so the result is opaque like that
                // of every other depth.
                for (int x = 0; x < w; ++x, s += 4)
                    d[x] = 0xFF000000u | (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
            }
            break;
        }
    }
    return true;
}

QByteArray PixelsToDib(const PixelImage& image)
{
    // The top byte of each pixel is lost, as 24 bits have no room for it. The image must hold
    // width times height pixels, since the loops go by the sizes alone.
    QByteArray dib = MakeDib(image.width, image.height, 24, 0);
    if (dib.isEmpty())
        return dib;
    const std::int64_t row = DibRowSize(image.width, 24);
    unsigned char* px = DibPixels(dib);
    for (int y = 0; y < image.height; ++y) {
        // The block has a positive height, so the top row of the image goes to the end.
        unsigned char* d = px + row * (image.height - 1 - y);
        const std::uint32_t* s = image.pixels.data() + std::size_t(y) * std::size_t(image.width);
        for (int x = 0; x < image.width; ++x, d += 3) {
            d[0] = std::uint8_t(s[x]);
            d[1] = std::uint8_t(s[x] >> 8);
            d[2] = std::uint8_t(s[x] >> 16);
        }
    }
    return dib;
}

bool ReadAllLimited(QIODevice& device, QByteArray& out, qint64 limit)
{
    out.clear();
    if (!device.isReadable())
        return false;
    // Refuses a file that is too large before reading any of it. A sequential device has no size
    // to ask for, so the loop counts the bytes as well.
    if (!device.isSequential() && device.size() - device.pos() > limit)
        return false;
    char buf[65536];
    for (;;) {
        const qint64 n = device.read(buf, sizeof buf);
        if (n < 0)
            return false;
        // No more bytes counts as the end, so a device that delivers data in bursts must have it
        // all ready.
        if (n == 0)
            break;
        // Tested before appending, so the output never grows past the limit; after a failure it
        // may still hold the pieces read so far.
        if (out.size() + n > limit)
            return false;
        out.append(buf, qsizetype(n));
    }
    return true;
}

bool PlainDibForWriting(const QByteArray& source, QByteArray& dib, DibHeader& header)
{
    DibHeader h;
    if (!ReadDibHeader(source, h))
        return false;
    // Only a bottom-up block without compression whose rows all lie inside the array is handed on
    // as it is. 16-bit blocks are left out and go through the conversion. The offset is tested for
    // -1 before it is used in the sum.
    const bool direct = h.compression == BI_RGB && h.height > 0 && ImageSizeAllowed(h.width, h.height)
        && (h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 24 || h.bitCount == 32)
        && DibPixelOffset(source) >= 0
        && DibPixelOffset(source) + DibRowSize(h.width, h.bitCount) * h.height <= source.size();
    if (direct) {
        dib = source;
        header = h;
        return true;
    }
    PixelImage pixels;
    if (!DibToPixels(source, pixels))
        return false;
    // Whatever depth the source had, the converted block has 24 bits and no colour table.
    dib = PixelsToDib(pixels);
    DibHeader n;
    ReadDibHeader(dib, n);
    // Pixels carry no resolution, so it is copied over from the source header and written back;
    // the returned header then agrees with the block.
    n.xPelsPerMeter = h.xPelsPerMeter;
    n.yPelsPerMeter = h.yPelsPerMeter;
    WriteDibHeader(dib, n);
    header = n;
    return true;
}
