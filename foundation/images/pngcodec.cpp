/*
 * Decodes PNG data into a DIB and encodes a DIB as PNG, with libpng reading from and writing to
 * memory through callbacks. Both directions flip the row order, since PNG starts at the top row
 * and these DIBs at the bottom. A libpng error jumps back to the setjmp point in DecodePng or
 * EncodePng, which frees the library's structures and reports a result. The outer functions own
 * the buffers, so these outlive such a jump, and they turn the result into a message or an empty
 * array.
 */
#include "foundation/images/pngcodec.h"

#include "foundation/images/dib.h"
#include "platform/atomicfile.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

#include <png.h>

namespace {
const char kNotPng[] = "This is not a valid PNG File!";
const char kNoMemory[] = "Can't allocate memory";
const char kTooBig[] = "Sorry!\nThis File is toooo big for me.";
constexpr png_uint_32 kMaxInterlacedRows = 10000;

// Plain state shared with the library's callbacks; a library error jumps back over
// the library's frames, so it holds nothing with a destructor.
struct ReadState {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
    char message[256];
};

// The position stays at or below the size, so the subtraction cannot wrap. A request beyond the
// remaining bytes ends the decoding through OnError instead of returning short data.
void ReadData(png_structp png, png_bytep out, png_size_t length)
{
    auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
    if (length > s->size - s->pos)
        png_error(png, "read past the end of the data");
    std::memcpy(out, s->data + s->pos, length);
    s->pos += length;
}

// libpng requires that an error handler does not return. The jump lands in whichever of DecodePng
// or EncodePng is running; the library's text is dropped.
void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Returns the start of a DIB laid out as header, colour table and pixels, or null. The memory
// belongs to the context, not to the decoder.
typedef unsigned char* (*AllocDib)(void* context, int width, int height, int bits, int colors);

// Failed means that the error came after the DIB was ready for rows, so the caller keeps what was
// decoded. NotPng also covers damage found before that point.
enum class ReadResult { NotPng, NoMemory, TooBig, Failed, Done };

ReadResult DecodePng(ReadState& state, AllocDib alloc, void* context)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (!png)
        return ReadResult::NoMemory;
    png_infop info = png_create_info_struct(png);
    png_infop endInfo = png_create_info_struct(png);
    // Changed after setjmp and read after a jump back, so without volatile its value would be
    // indeterminate there. Null means that row reading has not been reached.
    unsigned char* volatile pixels = nullptr;
    if (!info || !endInfo || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, &endInfo);
        return pixels ? ReadResult::Failed : ReadResult::NotPng;
    }
    png_set_read_fn(png, &state, ReadData);
    png_set_user_limits(png, png_uint_32(kMaxImageSide), png_uint_32(kMaxImageSide));
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!ImageSizeAllowed(width, height)) {
        png_destroy_read_struct(&png, &info, &endInfo);
        return ReadResult::NoMemory;
    }
    // Deflate expands at most about 1032 times: a size the file cannot hold is damage.
    if (std::uint64_t(width) * height > std::uint64_t(state.size) * 8 * 1100 + 65536) {
        png_destroy_read_struct(&png, &info, &endInfo);
        return ReadResult::NotPng;
    }
    if (interlace != PNG_INTERLACE_NONE && height > kMaxInterlacedRows) {
        png_destroy_read_struct(&png, &info, &endInfo);
        return ReadResult::TooBig;
    }
    png_set_strip_16(png);
    if (colorType & PNG_COLOR_MASK_COLOR)
        png_set_bgr(png);
    // Grey with alpha would give two channels and a depth of 16, which the depth check below
    // refuses; dropping alpha leaves 8.
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_strip_alpha(png);
    if (bitDepth == 2)
        png_set_packing(png); // two-bit pixels have no DIB form: one byte each
    // Must come before the update call below. An interlaced image gives seven passes, any other
    // gives one.
    const int passes = png_set_interlace_handling(png);
    // From here the getters describe the rows after the conversions above, which is what the DIB
    // depth needs: 16-bit RGB now reports 3 channels of 8 bits, so 24.
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info) * channels;
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32) {
        png_destroy_read_struct(&png, &info, &endInfo);
        return ReadResult::NotPng;
    }
    const int colors = depth <= 8 ? 1 << depth : 0;
    unsigned char* dib = alloc(context, int(width), int(height), depth, colors);
    if (!dib) {
        png_destroy_read_struct(&png, &info, &endInfo);
        return ReadResult::NoMemory;
    }
    const std::int64_t rowSize = DibRowSize(width, depth);
    // libpng writes this many bytes into each row, so a larger value would run over the next row
    // or the end of the DIB.
    if (std::int64_t(rowBytes) > rowSize)
        png_error(png, "row size");

    png_uint_32 xppu = 0, yppu = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xppu, &yppu, &unit)) {
        PutLe32(dib + 24, std::uint32_t(std::int64_t(xppu * 0.0254 + 0.5)));
        PutLe32(dib + 28, std::uint32_t(std::int64_t(yppu * 0.0254 + 0.5)));
    }
    unsigned char* table = dib + kDibHeaderSize;
    if (colors > 0) {
        png_colorp palette = nullptr;
        int count = 0;
        if (colorType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &count)) {
            for (int i = 0; i < count && i < colors; ++i) {
                table[4 * i] = palette[i].blue;
                table[4 * i + 1] = palette[i].green;
                table[4 * i + 2] = palette[i].red;
            }
        } else if (!(colorType & PNG_COLOR_MASK_COLOR)) {
            // Sixteen-bit samples arrive stripped to eight bits.
            const int levels = (1 << (bitDepth > 8 ? 8 : bitDepth)) - 1;
            // Grey samples become indices into a ramp. Two-bit grey is unpacked to bytes, so the
            // table has 256 entries but only 3 levels above black: 0, 85, 170, 255, then white for
            // the unused rest.
            for (int i = 0; i < colors; ++i)
                std::memset(table + 4 * i, i <= levels ? i * 255 / levels : 255, 3);
        }
    }
    // Setting this switches the outcome of a later error from NotPng to Failed.
    pixels = table + 4 * colors;
    // Each pass of an interlaced image adds pixels to the rows left by the earlier ones, so every
    // pass must go over the same buffer in full.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels + rowSize * (height - 1 - y), nullptr);
    }
    png_read_end(png, endInfo);
    png_destroy_read_struct(&png, &info, &endInfo);
    return ReadResult::Done;
}

// The context is the caller's QByteArray. The returned pointer is valid only while that array is
// left alone, which holds until DecodePng returns.
unsigned char* AllocInto(void* context, int width, int height, int bits, int colors)
{
    auto* out = static_cast<QByteArray*>(context);
    *out = MakeDib(width, height, bits, colors);
    return out->isEmpty() ? nullptr : reinterpret_cast<unsigned char*>(out->data());
}

// Grown with realloc and freed by SaveDibAsPngBytes whether encoding succeeds or not. It is plain
// data because errors jump over the library's frames.
struct WriteState {
    unsigned char* data;
    std::size_t size;
    std::size_t capacity;
};

void WriteData(png_structp png, png_bytep in, png_size_t length)
{
    auto* s = static_cast<WriteState*>(png_get_io_ptr(png));
    if (s->size + length > s->capacity) {
        std::size_t cap = s->capacity ? s->capacity : 65536;
        // Capacity doubles from 65536: a need of 200000 bytes gives 262144. If realloc fails, the
        // old block stays in the state and the caller still frees it.
        while (cap < s->size + length)
            cap *= 2;
        void* grown = std::realloc(s->data, cap);
        if (!grown)
            png_error(png, "out of memory");
        s->data = static_cast<unsigned char*>(grown);
        s->capacity = cap;
    }
    std::memcpy(s->data + s->size, in, length);
    s->size += length;
}

void FlushData(png_structp) {}

// Expects a DIB that has passed PlainDibForWriting, as the header result is not checked here. The
// view shares the caller's bytes without copying them. On false, the output may hold part of a
// file.
bool EncodePng(const unsigned char* dib, std::int64_t dibSize, WriteState& out)
{
    DibHeader h;
    const QByteArray view = QByteArray::fromRawData(reinterpret_cast<const char*>(dib), qsizetype(dibSize));
    ReadDibHeader(view, h);
    const int bits = h.bitCount;
    const int colors = DibColorCount(view);
    const std::int64_t rowSize = DibRowSize(h.width, bits);
    const unsigned char* pixels = dib + DibPixelOffset(view);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteData, FlushData);
    // Up to 8 bits the image is written with its colour table, even when the colours are all grey.
    const int type = bits <= 8 ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, png_uint_32(h.width), png_uint_32(h.height), bits <= 8 ? bits : 8, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    if (type == PNG_COLOR_TYPE_PALETTE) {
        const unsigned char* t = dib + kDibHeaderSize;
        // The limit keeps the count within the 256 entries of the array, whatever the header
        // claims.
        const int n = colors < (1 << bits) ? colors : 1 << bits;
        for (int i = 0; i < n; ++i) {
            palette[i].red = t[4 * i + 2];
            palette[i].green = t[4 * i + 1];
            palette[i].blue = t[4 * i];
        }
        png_set_PLTE(png, info, palette, n);
    }
    const double xdpi = h.xPelsPerMeter > 0 ? h.xPelsPerMeter : 0;
    const double ydpi = h.yPelsPerMeter > 0 ? h.yPelsPerMeter : 0;
    png_set_pHYs(png, info, png_uint_32(xdpi * 3937 * 0.01 + 0.5), png_uint_32(ydpi * 3937 * 0.01 + 0.5),
                 PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    // The header declares three channels in red, green, blue order, while DIB rows hold blue
    // first. These conversions must be set before the first row: the bytes 10 20 30 go out as 30
    // 20 10.
    if (bits >= 24)
        png_set_bgr(png);
    if (bits == 32)
        png_set_filler(png, 0, PNG_FILLER_AFTER); // the fourth byte is padding, not alpha
    for (int y = 0; y < h.height; ++y)
        png_write_row(png, pixels + rowSize * (h.height - 1 - y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
}

QByteArray LoadPngBytesAsDib(const QByteArray& file, QString& message)
{
    // Set in advance for the refusals below and left in place on success, so the returned array,
    // not the message, tells whether loading worked.
    message = QString::fromLatin1(kNotPng);
    if (file.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(file.constData()), 0, 8) != 0)
        return {};
    // Reading starts at 0 again, because libpng checks the signature itself.
    ReadState state{reinterpret_cast<const unsigned char*>(file.constData()), std::size_t(file.size()), 0, {0}};
    QByteArray dib;
    switch (DecodePng(state, AllocInto, &dib)) {
    case ReadResult::NotPng: return {};
    case ReadResult::NoMemory: message = QString::fromLatin1(kNoMemory); return {};
    case ReadResult::TooBig: message = QString::fromLatin1(kTooBig); return {};
    // A picture damaged part way is returned with the rows decoded so far.
    case ReadResult::Failed:
    case ReadResult::Done: break;
    }
    return dib;
}

QByteArray LoadPngAsDib(const QString& path, QString& message)
{
    QFile f(path);
    QByteArray bytes;
    if (!f.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("Can't open file: %1").arg(path);
        return {};
    }
    if (!ReadAllLimited(f, bytes)) {
        message = QString::fromLatin1(kNoMemory);
        return {};
    }
    return LoadPngBytesAsDib(bytes, message);
}

QByteArray SaveDibAsPngBytes(const QByteArray& source)
{
    QByteArray dib;
    DibHeader h;
    if (!PlainDibForWriting(source, dib, h))
        return {};
    WriteState out{nullptr, 0, 0};
    const bool ok = EncodePng(reinterpret_cast<const unsigned char*>(dib.constData()), dib.size(), out);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char*>(out.data), qsizetype(out.size));
    std::free(out.data);
    return bytes;
}

bool SaveDibAsPng(const QString& path, const QByteArray& dib)
{
    const QByteArray bytes = SaveDibAsPngBytes(dib);
    if (bytes.isEmpty())
        return false;
    return platform::WriteFileAtomically(path, bytes);
}
