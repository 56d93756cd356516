/*
 * Reads a TIFF page into a DIB and writes a DIB as a one-page TIFF, with libtiff working on memory
 * through the MemFile callbacks. OpenMemory has to succeed before any other library call, because
 * it loads the library that Tiff() gives access to. ReadTiffBytes copies scanlines where their
 * layout suits a DIB and otherwise uses the library's RGBA reader; WriteTiffBytes reverses row and
 * colour order on the way out. CountTiffPages follows the directory chain without the library, and
 * LoadTiffBytes picks its page from those offsets. A returned DIB may be incomplete, in which case
 * code tells why.
 */
#include "foundation/images/tiffcodec.h"

#include "foundation/images/dib.h"
#include "foundation/app/latelibrary.h"
#include "platform/atomicfile.h"

#include <QFile>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <tiffio.h>

namespace {
// libtiff, with its WebP, LERC, JBIG and deflate codecs, is opened by the first TIFF
// read or written, not at start-up.
#define QUARN_TIFF_CALLS(X)                                                                                     \
    X(TIFFClose) X(TIFFDefaultStripSize) X(TIFFGetFieldDefaulted) X(TIFFGetField) X(TIFFIsTiled)               \
    X(TIFFOpenOptionsAlloc) X(TIFFOpenOptionsFree) X(TIFFOpenOptionsSetErrorHandlerExtR)                        \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc) X(TIFFOpenOptionsSetWarningHandlerExtR) X(TIFFClientOpenExt)         \
    X(TIFFReadRGBAImage) X(TIFFReadScanline) X(TIFFScanlineSize) X(TIFFSetField) X(TIFFSetSubDirectory)         \
    X(TIFFWriteDirectory) X(TIFFWriteScanline) X(_TIFFmalloc) X(_TIFFfree)
// The list serves twice, for the members of TiffCalls here and for the lookup in TiffLoaded, so a
// new library call has to be added to it before Tiff() can offer it.
QUARN_LATE_CALLS(TiffCalls, QUARN_TIFF_CALLS)

TiffCalls g_tiff;

// True once the library is open (tried once; safe from any thread).
bool TiffLoaded()
{
    // Concurrent first callers wait for this one initialisation. A failure is remembered as well,
    // so a missing library is not searched for again.
    static const bool loaded = [] {
        QString error;
        return OpenLateLibrary("libtiff.so.6", g_tiff, error,
                               [](TiffCalls& calls, auto& take) { QUARN_TIFF_CALLS(QUARN_LATE_CALL_TAKE) });
    }();
    return loaded;
}

// The calls: every handle comes from OpenMemory, which opened the library first.
const TiffCalls& Tiff() { return g_tiff; }

// Memory file for the library's client interface.
struct MemFile {
    // Borrowed from the caller's array; when set, it also marks the file as read-only for
    // MemWrite.
    const unsigned char* rdata = nullptr; // reading
    // Freed by WriteTiffBytes, not by the close callback.
    unsigned char* wdata = nullptr;       // writing (malloc'd, grows)
    std::uint64_t size = 0;
    std::uint64_t capacity = 0;
    // May lie beyond size after a seek; reading there gives nothing and writing there fills the
    // gap.
    std::uint64_t pos = 0;
};

tmsize_t MemRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemFile*>(h);
    // The library may read back what it has written, so a file open for writing is served from its
    // own buffer.
    const unsigned char* src = m->rdata ? m->rdata : m->wdata;
    if (n <= 0 || m->pos >= m->size || !src)
        return 0;
    // A read that crosses the end is shortened: 100 bytes asked for at position 950 of 1000 give
    // 50.
    const std::uint64_t take = std::min<std::uint64_t>(std::uint64_t(n), m->size - m->pos);
    std::memcpy(buf, src + m->pos, std::size_t(take));
    m->pos += take;
    return tmsize_t(take);
}

tmsize_t MemWrite(thandle_t h, void* buf, tmsize_t n)
{
    auto* m = static_cast<MemFile*>(h);
    if (m->rdata || n < 0)
        return -1;
    const std::uint64_t end = m->pos + std::uint64_t(n);
    if (end > m->capacity) {
        // Doubling keeps the number of reallocations low: a first write ending at 70000 grows the
        // buffer from 65536 to 131072.
        std::uint64_t cap = m->capacity ? m->capacity : 65536;
        while (cap < end)
            cap *= 2;
        // The result goes to a separate pointer because realloc keeps the old block when it fails,
        // and wdata must still point to it for the later free.
        void* grown = std::realloc(m->wdata, std::size_t(cap));
        if (!grown)
            return -1;
        m->wdata = static_cast<unsigned char*>(grown);
        m->capacity = cap;
    }
    // After a seek past the end the skipped bytes are zeroed, as in a real file; otherwise
    // uninitialised memory would end up in the output.
    if (m->pos > m->size)
        std::memset(m->wdata + m->size, 0, std::size_t(m->pos - m->size));
    std::memcpy(m->wdata + m->pos, buf, std::size_t(n));
    m->pos = end;
    // Going back to patch earlier bytes must not shorten the file, so size only grows.
    m->size = std::max(m->size, end);
    return n;
}

toff_t MemSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<MemFile*>(h);
    std::int64_t base = whence == SEEK_CUR ? std::int64_t(m->pos) : whence == SEEK_END ? std::int64_t(m->size) : 0;
    // The library's offset type is unsigned; the cast brings a backward step back as a negative
    // number, and a target before the start is refused.
    const std::int64_t target = base + std::int64_t(off);
    if (target < 0)
        return toff_t(-1);
    m->pos = std::uint64_t(target);
    return m->pos;
}

// Closing leaves the buffer alone, since WriteTiffBytes copies from it after TIFFClose.
int MemClose(thandle_t) { return 0; }
toff_t MemSize(thandle_t h) { return static_cast<MemFile*>(h)->size; }
// Zero tells the library that no mapping is available, so it goes through MemRead instead.
int MemMap(thandle_t, void**, toff_t*) { return 0; }
void MemUnmap(thandle_t, void*, toff_t) {}

// The non-zero result marks the message as handled, which keeps the library from passing it on to
// its global handlers.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Opens with handlers that discard the library's texts for this call only, and a
// cap on any single allocation the library makes.
TIFF* OpenMemory(MemFile& m, const char* mode)
{
    // Without the library no file opens: it reads as one that is no TIFF.
    if (!TiffLoaded())
        return nullptr;
    TIFFOpenOptions* options = Tiff().TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    Tiff().TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    Tiff().TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    // Leaves room for four bytes for each of kMaxImagePixels pixels and a little more, so a
    // damaged tag cannot demand an arbitrarily large block.
    Tiff().TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxImagePixels) * 4 + 4096);
    // The handle keeps the address of m, so the MemFile must stay in place and outlive it.
    TIFF* tif = Tiff().TIFFClientOpenExt("memory", mode, &m, MemRead, MemWrite, MemSeek, MemClose, MemSize, MemMap, MemUnmap,
                                  options);
    // The settings have been taken over by the open, so the options can go whether or not it
    // succeeded.
    Tiff().TIFFOpenOptionsFree(options);
    return tif;
}

// Closes the handle on every way out of ReadTiffBytes. It has to be declared after the MemFile, so
// that it is destroyed first and the library never sees a dead one.
struct TiffCloser {
    TIFF* tif;
    ~TiffCloser()
    {
        if (tif)
            Tiff().TIFFClose(tif);
    }
};

std::int32_t Resolution(float value)
{
    // Not-a-number, infinite, zero and negative values become 0. Large ones are held at INT_MAX,
    // because converting an out-of-range float to an integer is undefined.
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return value >= float(INT_MAX) ? INT_MAX : std::int32_t(value);
}
}

int CountTiffPages(const QByteArray& file, std::uint32_t* offsets, int count)
{
    if (count <= 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(file.constData());
    const std::int64_t len = file.size();
    // Cleared first, so entries the walk does not reach read as 0, meaning no directory there.
    for (int i = 0; i < count; ++i)
        offsets[i] = 0;
    if (len < 8)
        return 0;
    // "MM" marks big-endian numbers; any other start is read as little-endian.
    const bool big = p[0] == 'M' && p[1] == 'M';
    auto get16 = [&](std::int64_t at) { return big ? std::uint32_t((p[at] << 8) | p[at + 1]) : std::uint32_t(GetLe16(p + at)); };
    auto get32 = [&](std::int64_t at) {
        return big ? (std::uint32_t(p[at]) << 24) | (std::uint32_t(p[at + 1]) << 16) | (std::uint32_t(p[at + 2]) << 8) | p[at + 3]
                   : GetLe32(p + at);
    };
    offsets[0] = get32(4);
    int visited = 0;
    // The bound on visited also ends a chain whose offsets loop back on themselves.
    while (visited < count) {
        const std::int64_t at = offsets[visited];
        if (at == 0 || at + 2 > len)
            return visited;
        // A directory is a two-byte entry count, 12 bytes for each entry, then the offset of the
        // next directory. One at 8 with 10 entries has that offset at 8 + 2 + 120 = 130. The sum
        // is done in 64 bits, so large offsets cannot wrap.
        const std::int64_t next = at + 2 + std::int64_t(get16(at)) * 12;
        // A directory whose end is cut off still counts as a page, but the walk stops there.
        if (next + 4 > len)
            return visited + 1;
        ++visited;
        if (visited == count)
            return 1;
        offsets[visited] = get32(next);
    }
    return visited;
}

QByteArray ReadTiffBytes(const QByteArray& file, std::uint32_t offset, int& code)
{
    // Stays in place unless a more exact reason replaces it, even after a complete read, so the
    // code means a failure to open only when the result is null.
    code = TIFF_CANTOPEN;
    MemFile m;
    m.rdata = reinterpret_cast<const unsigned char*>(file.constData());
    m.size = std::uint64_t(file.size());
    // The "m" in the mode turns off memory mapping.
    TiffCloser t{OpenMemory(m, "rm")};
    TIFF* tif = t.tif;
    // Offset 0 stays on the first directory, which the open has already read.
    if (!tif || (offset != 0 && !Tiff().TIFFSetSubDirectory(tif, offset)))
        return {};

    // TIFFGetField leaves its argument untouched when the tag is absent, so these starting values
    // matter: a missing size stays 0 and a missing photometric counts as minimum-is-white.
    std::uint16_t bits = 0, samples = 1, compression = 1, photometric = 0, planar = 1, orientation = 1;
    std::uint32_t width = 0, height = 0;
    float xres = 0, yres = 0;
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    Tiff().TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    Tiff().TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    Tiff().TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    Tiff().TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    Tiff().TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    Tiff().TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
    // The three arrays belong to the library and last only while this directory is open, so they
    // are neither freed nor kept.
    const bool hasMap = Tiff().TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) && red && green && blue;

    if (bits == 0) {
        code = TIFF_NOBITS;
        return {};
    }
    if (compression == 32946) {
        code = TIFF_DEFLATE;
        return {};
    }
    if (compression == COMPRESSION_OJPEG) {
        code = TIFF_OLDJPEG;
        return {};
    }
    // A palette image without a map is refused here because the table code below reads red, green
    // and blue unchecked.
    if (!ImageSizeAllowed(width, height) || samples == 0 || samples > 8 || (photometric == PHOTOMETRIC_PALETTE && !hasMap))
        return {};

    const bool separated = samples == 4 && photometric == PHOTOMETRIC_SEPARATED;
    // Rows are copied directly only when untiled, interleaved and of a depth a DIB shares. A
    // 16-bit grey image, for example, has one sample but fails the depth test and takes the RGBA
    // way.
    const bool scanlineWay = !Tiff().TIFFIsTiled(tif) && planar == PLANARCONFIG_CONTIG && photometric != PHOTOMETRIC_YCBCR
        && photometric != PHOTOMETRIC_CIELAB
        && ((samples == 1 && (bits == 1 || bits == 4 || bits == 8)) || ((samples == 3 || samples == 4) && bits == 8));
    const bool cmykTooShallow = separated && bits < 8;
    // Images the scanline way cannot deliver as DIB rows go through the library's
    // RGBA reader and become 24-bit; so does the black image of a shallow CMYK file.
    const int depth = scanlineWay ? bits * samples : 24;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return {};
    // One bit gives 2 colours, four give 16 and eight give 256; deeper images have no table.
    const int colors = scanlineWay && samples == 1 ? 1 << bits : 0;
    QByteArray dib = MakeDib(std::int32_t(width), std::int32_t(height), depth, colors);
    if (dib.isEmpty()) {
        code = TIFF_NOMEMORY;
        return {};
    }
    DibHeader h;
    ReadDibHeader(dib, h);
    h.xPelsPerMeter = Resolution(xres);
    h.yPelsPerMeter = Resolution(yres);
    WriteDibHeader(dib, h);

    const int n = colors;
    if (n == 2) {
        const bool blackFirst = photometric == PHOTOMETRIC_MINISBLACK;
        SetDibColor(dib, 0, blackFirst ? 0 : 255, blackFirst ? 0 : 255, blackFirst ? 0 : 255);
        SetDibColor(dib, 1, blackFirst ? 255 : 0, blackFirst ? 255 : 0, blackFirst ? 255 : 0);
        if (photometric == PHOTOMETRIC_PALETTE) {
            for (int i = 0; i < 2; ++i)
                SetDibColor(dib, i, red[i] >> 8, green[i] >> 8, blue[i] >> 8);
        }
    } else if (n > 2) {
        // Grey levels are spread evenly: with 16 colours the step is 255 / 15 = 17, so index 3
        // becomes 51 when minimum is black and 204 when minimum is white.
        if (photometric == PHOTOMETRIC_MINISWHITE) {
            for (int i = 0; i < n; ++i)
                SetDibColor(dib, i, 255 - (255 / (n - 1)) * i, 255 - (255 / (n - 1)) * i, 255 - (255 / (n - 1)) * i);
        } else if (photometric == PHOTOMETRIC_MINISBLACK) {
            for (int i = 0; i < n; ++i)
                SetDibColor(dib, i, (255 / (n - 1)) * i, (255 / (n - 1)) * i, (255 / (n - 1)) * i);
        } else if (photometric == PHOTOMETRIC_PALETTE) {
            // TIFF maps hold 16-bit values, but some files store 8-bit ones. A value above 255
            // proves the wide form, which is scaled down: 32896 * 255 / 65535 = 128. Otherwise the
            // values are used as they are.
            bool wide = false;
            for (int i = 0; i < n - 1 && !wide; ++i)
                wide = red[i] > 255 || green[i] > 255 || blue[i] > 255;
            for (int i = 0; i < n; ++i) {
                if (wide)
                    SetDibColor(dib, i, red[i] * 255 / 65535, green[i] * 255 / 65535, blue[i] * 255 / 65535);
                else
                    SetDibColor(dib, i, red[i] & 0xFF, green[i] & 0xFF, blue[i] & 0xFF);
            }
        }
    }

    const std::int64_t rowSize = DibRowSize(width, depth);
    unsigned char* pixels = DibPixels(dib);
    if (cmykTooShallow) {
        code = TIFF_CMYKDEPTH;
        return dib;
    }
    if (scanlineWay) {
        const tmsize_t lineSize = Tiff().TIFFScanlineSize(tif);
        // The bytes the loops below take from each line. At 1 bit, 10 pixels need (10 + 7) / 8 = 2
        // bytes; a shorter library line would make those loops read past the buffer.
        const std::int64_t needed = samples == 1 ? (std::int64_t(width) * bits + 7) / 8 : std::int64_t(width) * samples;
        if (lineSize < needed) {
            code = TIFF_READERROR;
            return dib;
        }
        unsigned char* line = static_cast<unsigned char*>(Tiff()._TIFFmalloc(lineSize));
        if (!line) {
            code = TIFF_NOMEMORY;
            return dib;
        }
        for (std::uint32_t y = 0; y < height; ++y) {
            // Leaves the loop rather than the function, so that the line buffer is freed and the
            // rows read so far are returned.
            if (Tiff().TIFFReadScanline(tif, line, y, 0) < 0) {
                code = TIFF_READERROR;
                break;
            }
            // DIB rows start at the bottom, so file row 0 goes to the last DIB row. Files stored
            // bottom-left already have that order; the remaining orientations are treated as top
            // first.
            unsigned char* row = pixels + rowSize * (orientation == ORIENTATION_BOTLEFT ? y : height - 1 - y);
            if (samples == 1) {
                // DIB rows are padded and the library's line may be longer or shorter, so the
                // smaller size protects both buffers.
                std::memcpy(row, line, std::size_t(std::min<std::int64_t>(lineSize, rowSize)));
            } else if (separated) {
                // The samples are cyan, magenta, yellow and black, and each colour is what ink and
                // black leave of 255. Cyan 100 with black 50 gives red 105; cyan 200 with black
                // 100 would give -45 and is held at 0.
                for (std::uint32_t x = 0; x < width; ++x) {
                    const unsigned char* s = line + 4 * x;
                    row[4 * x] = std::uint8_t(std::max(0, 255 - s[2] - s[3]));
                    row[4 * x + 1] = std::uint8_t(std::max(0, 255 - s[1] - s[3]));
                    row[4 * x + 2] = std::uint8_t(std::max(0, 255 - s[0] - s[3]));
                }
            } else {
                // Red and blue change places for the DIB. A fourth sample is not carried over, but
                // it still counts in the step between pixels.
                for (std::uint32_t x = 0; x < width; ++x) {
                    const unsigned char* s = line + samples * x;
                    unsigned char* d = row + samples * x;
                    d[0] = s[2];
                    d[1] = s[1];
                    d[2] = s[0];
                }
            }
        }
        Tiff()._TIFFfree(line);
    } else {
        const std::size_t rasterBytes = (std::size_t(height) + 1) * std::size_t(width) * 4;
        auto* raster = static_cast<std::uint32_t*>(Tiff()._TIFFmalloc(tmsize_t(rasterBytes)));
        if (!raster) {
            code = TIFF_NOMEMORY;
            return dib;
        }
        std::memset(raster, 0, rasterBytes);
        // The final 1 makes the library stop at its first error; the raster is then discarded and
        // no pixel of it reaches the DIB.
        if (!Tiff().TIFFReadRGBAImage(tif, width, height, raster, 1)) {
            code = TIFF_READERROR;
        } else {
            // The library delivers this raster from the bottom row up, the same order as the DIB,
            // so no row is flipped here.
            for (std::uint32_t y = 0; y < height; ++y) {
                const std::uint32_t* s = raster + std::size_t(y) * width;
                unsigned char* d = pixels + rowSize * y;
                for (std::uint32_t x = 0; x < width; ++x, d += 3) {
                    d[0] = std::uint8_t(TIFFGetB(s[x]));
                    d[1] = std::uint8_t(TIFFGetG(s[x]));
                    d[2] = std::uint8_t(TIFFGetR(s[x]));
                }
            }
        }
        Tiff()._TIFFfree(raster);
    }
    // The table was white then black. Complementing the bits and swapping the table together
    // leaves the picture unchanged but gives the usual black-then-white table; doing only one of
    // them would show a negative.
    if (depth == 1 && photometric == PHOTOMETRIC_MINISWHITE) {
        for (std::int64_t i = 0; i < rowSize * height; ++i)
            pixels[i] = std::uint8_t(~pixels[i]);
        SetDibColor(dib, 0, 0, 0, 0);
        SetDibColor(dib, 1, 255, 255, 255);
    }
    return dib;
}

QByteArray LoadTiffBytes(const QByteArray& file, int& code)
{
    std::uint32_t offsets[6];
    CountTiffPages(file, offsets, 6);
    // offsets[1] is the second directory, or 0 when the chain has no second one, which makes
    // ReadTiffBytes stay on the first.
    return ReadTiffBytes(file, offsets[1], code);
}

QByteArray LoadTiffDib(const QString& path, int& code)
{
    QFile f(path);
    QByteArray bytes;
    if (!f.open(QIODevice::ReadOnly) || !ReadAllLimited(f, bytes)) {
        code = TIFF_CANTOPEN;
        return {};
    }
    return LoadTiffBytes(bytes, code);
}

QByteArray WriteTiffBytes(const QByteArray& source, int compression, int& code)
{
    code = TIFF_WRITEFAILED;
    QByteArray dib;
    DibHeader h;
    if (!PlainDibForWriting(source, dib, h))
        return {};
    const int bits = h.bitCount;
    // These three choices are the CCITT fax codings, which work on two-level pixels only.
    if ((compression == 3 || compression == 4 || compression == 5) && bits != 1) {
        code = TIFF_FAXDEPTH;
        return {};
    }
    const QVector<std::uint32_t> table = DibPalette(dib);
    std::vector<std::uint16_t> map[3];
    // A two-colour image is stored minimum-is-black only when its table is black
    // then white; any other pair keeps its colours as a palette.
    bool blackWhite = bits == 1 && table.size() >= 2 && (table[0] & 0xFFFFFF) == 0 && (table[1] & 0xFFFFFF) == 0xFFFFFF;
    // Without a full table there are no colours to keep, so the bits are taken as black and white.
    if (bits == 1 && table.size() < 2)
        blackWhite = true;
    if (bits <= 8) {
        for (auto& m : map)
            m.assign(std::size_t(1) << bits, 0);
        for (int i = 0; i < (1 << bits) && i < table.size(); ++i) {
            // Multiplying by 257 spreads 8 bits over the full 16: 255 becomes 65535 and 128
            // becomes 32896, which ReadTiffBytes turns back into 128. Entries beyond the DIB's
            // table stay black.
            map[0][std::size_t(i)] = std::uint16_t(((table[i] >> 16) & 0xFF) * 257);
            map[1][std::size_t(i)] = std::uint16_t(((table[i] >> 8) & 0xFF) * 257);
            map[2][std::size_t(i)] = std::uint16_t((table[i] & 0xFF) * 257);
        }
    }

    MemFile m;
    TIFF* tif = OpenMemory(m, "w");
    if (!tif) {
        // The library may have written a header into the buffer before failing, so it is freed
        // here too.
        std::free(m.wdata);
        return {};
    }
    Tiff().TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(h.width));
    Tiff().TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(h.height));
    Tiff().TIFFSetField(tif, TIFFTAG_SOFTWARE, "Quarn");
    static const int kCompression[6] = {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS, COMPRESSION_CCITTFAX3,
                                        COMPRESSION_CCITTFAX4, COMPRESSION_CCITTRLE};
    // A number outside the table sets no tag and leaves the library's default, no compression.
    if (compression >= 0 && compression < 6)
        Tiff().TIFFSetField(tif, TIFFTAG_COMPRESSION, kCompression[compression]);
    const int photometric = bits >= 24 ? PHOTOMETRIC_RGB : (bits == 1 && blackWhite) ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE;
    Tiff().TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    Tiff().TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    Tiff().TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(std::max(0, h.xPelsPerMeter)));
    Tiff().TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(std::max(0, h.yPelsPerMeter)));
    const int samples = bits == 24 ? 3 : bits == 32 ? 4 : 1;
    Tiff().TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    // A fourth sample is more than RGB accounts for, so it is declared as an extra one of
    // unspecified meaning and not as alpha.
    if (samples == 4) {
        const std::uint16_t extra = EXTRASAMPLE_UNSPECIFIED;
        Tiff().TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    Tiff().TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits >= 24 ? 8 : bits);
    // The two fax codings 3 and 4 get the whole image as one strip. Elsewhere the library derives
    // the strip from the size of a scanline, so width, samples and bits have to be set before
    // this.
    Tiff().TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                 compression == 3 || compression == 4 ? std::uint32_t(h.height) : Tiff().TIFFDefaultStripSize(tif, 0));
    Tiff().TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The library takes the number of map entries from the bits per sample, so that tag must
    // already be set.
    if (photometric == PHOTOMETRIC_PALETTE)
        Tiff().TIFFSetField(tif, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());

    const std::int64_t rowSize = DibRowSize(h.width, bits);
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(dib.constData()) + DibPixelOffset(dib);
    // Each row is copied out because the colour swap works in place and the DIB must stay as it
    // is.
    std::vector<unsigned char> row(std::size_t(rowSize + 10));
    bool ok = true;
    for (int y = 0; y < h.height && ok; ++y) {
        // TIFF rows are written top first: at height 10, row 0 comes from stored DIB row 9.
        std::memcpy(row.data(), pixels + rowSize * (h.height - 1 - y), std::size_t(rowSize));
        if (samples > 1) {
            for (int x = 0; x < h.width; ++x)
                std::swap(row[std::size_t(samples * x)], row[std::size_t(samples * x + 2)]);
        }
        ok = Tiff().TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) >= 0;
    }
    ok = ok && Tiff().TIFFWriteDirectory(tif);
    // Closing comes before the copy because it may still flush data through MemWrite, changing
    // size or moving the buffer.
    Tiff().TIFFClose(tif);
    QByteArray out;
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(m.wdata), qsizetype(m.size));
    std::free(m.wdata);
    return out;
}

bool WriteTiffDib(const QString& path, const QByteArray& dib, int compression, int& code)
{
    const QByteArray bytes = WriteTiffBytes(dib, compression, code);
    // An empty result is the sign of failure, and WriteTiffBytes has then already set code.
    if (bytes.isEmpty())
        return false;
    if (!platform::WriteFileAtomically(path, bytes)) {
        code = TIFF_WRITEFAILED;
        return false;
    }
    return true;
}
