/*
 * Decodes JPEG bytes to BGR rows or device pixels and encodes BGR rows to JPEG, using libjpeg.
 * DecodeJpeg and EncodeJpeg are the only functions that drive the library; the public functions
 * around them own the Qt buffers, call them and turn the outcome into a JpegMessage. A fatal error
 * travels by longjmp from a callback back into those two, with its text left in the ErrorManager
 * that the caller supplied. A warning is stored there as well, but the image is still delivered.
 */
#include "foundation/images/jpegcodec.h"

#include "foundation/images/dib.h"
#include "platform/atomicfile.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {
// Everything the library touches lives in plain structs: a fatal error jumps back
// over the library's frames, so nothing with a destructor may be live between the
// setjmp and the jump.
struct ErrorManager {
    // Must stay the first member: the library hands back a pointer to pub, and the callbacks cast
    // it to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char fatal[JMSG_LENGTH_MAX];
    char warning[JMSG_LENGTH_MAX];
};

// Progressive files may repeat scans without end; no real file needs this many.
constexpr int kMaxScans = 1000;

// The library requires that this handler does not return. The text is formatted before the jump
// because the code jumped to destroys cinfo, while the caller reads err afterwards.
void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->fatal);
    std::longjmp(err->jump, 1);
}

// Negative levels are warnings; the rest is trace output and is dropped. The first warning's text
// is kept, as a filled buffer fails the test for later ones.
void EmitMessage(j_common_ptr cinfo, int level)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0 && err->warning[0] == '\0' && cinfo->err->num_warnings++ == 0)
        (*cinfo->err->format_message)(cinfo, err->warning);
}

// The library calls this while it works through the data. Scan 1000 still passes and scan 1001
// ends the decode by the same jump as ErrorExit, so the text must be written first. The
// is_decompressor test guards the cast.
void Progress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        std::snprintf(reinterpret_cast<ErrorManager*>(cinfo->err)->fatal, JMSG_LENGTH_MAX, "Too many scans");
        std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
    }
}

// jpeg_std_error fills in the whole handler table, so the own handlers go in after it. An empty
// first character marks "no message" for EmitMessage and the callers.
void SetUpErrors(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.emit_message = EmitMessage;
    err.fatal[0] = '\0';
    err.warning[0] = '\0';
}

enum class DecodeStatus { Ok, Fatal, TooLarge };

// The buffer for the rows comes from the caller once the size is known.
typedef unsigned char* (*AllocRows)(void* context, int width, int height, int rowSize);

// Bottom-up BGR rows of a 24-bit DIB, or top-down BGRA pixels with opaque alpha (the
// device pixels, which the library writes straight into the image: no second pass).
enum class RowLayout { DibBgr, TopDownBgra };

DecodeStatus DecodeJpeg(const unsigned char* data, unsigned long size, AllocRows alloc, void* context, ErrorManager& err,
                        int& width, int& height, int& rowSize, RowLayout layout = RowLayout::DibBgr)
{
    const bool topDown = layout == RowLayout::TopDownBgra;
    const int bytesPerPixel = topDown ? 4 : 3;
    jpeg_decompress_struct cinfo;
    jpeg_progress_mgr progress;
    // Changed after setjmp and read after the jump; without volatile its value there would be
    // indeterminate.
    unsigned char* volatile cmyk = nullptr;
    cinfo.err = &err.pub;
    SetUpErrors(err);
    // Gives 0 when set up and 1 when a callback jumps back. It stands before the library calls,
    // since an error in them needs a valid target.
    if (setjmp(err.jump)) {
        std::free(cmyk);
        jpeg_destroy_decompress(&cinfo);
        return DecodeStatus::Fatal;
    }
    jpeg_create_decompress(&cinfo);
    // Comes after jpeg_create_decompress, which clears the struct apart from err and would wipe
    // the progress pointer.
    progress.progress_monitor = Progress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    const bool inkColours = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // The library turns YCCK into CMYK but neither of them into BGR, so ink files are read as CMYK
    // and converted in the loop below.
    cinfo.out_color_space = inkColours ? JCS_CMYK : topDown ? JCS_EXT_BGRA : JCS_EXT_BGR;
    // Works out the output size without starting the decode, so the limit is checked before alloc
    // is asked for memory.
    jpeg_calc_output_dimensions(&cinfo);
    if (!ImageSizeAllowed(cinfo.output_width, cinfo.output_height)) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeStatus::TooLarge;
    }
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    // At width 5 a BGR row has 15 bytes padded to 16, and a BGRA row has 20.
    rowSize = topDown ? 4 * width : int(DibRowSize(width, 24));
    unsigned char* rows = alloc(context, width, height, rowSize);
    if (!rows) {
        jpeg_destroy_decompress(&cinfo);
        return DecodeStatus::TooLarge;
    }
    jpeg_start_decompress(&cinfo);
    if (inkColours) {
        cmyk = static_cast<unsigned char*>(std::malloc(std::size_t(width) * 4));
        if (!cmyk) {
            std::snprintf(err.fatal, JMSG_LENGTH_MAX, "Insufficient memory");
            std::longjmp(err.jump, 1);
        }
    }
    // Adobe files store the inks inverted.
    const bool inverted = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        // Lines arrive from the top, so in a bottom-up DIB the first one goes to the last row of
        // the buffer.
        const JDIMENSION y = topDown ? cinfo.output_scanline : cinfo.output_height - 1 - cinfo.output_scanline;
        unsigned char* row = rows + std::size_t(rowSize) * y;
        JSAMPROW target = cmyk ? cmyk : row;
        if (jpeg_read_scanlines(&cinfo, &target, 1) != 1)
            break;
        if (cmyk) {
            for (int x = 0; x < width; ++x) {
                int c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
                // Brings both kinds of file to the inverted form, where 255 means no ink.
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                unsigned char* px = row + bytesPerPixel * x;
                // With 255 as no ink, ink and black multiply into the light that is left: c 200
                // and k 128 give red 200 * 128 / 255 = 100. Yellow sets blue, magenta green and
                // cyan red.
                px[0] = std::uint8_t(y * k / 255);
                px[1] = std::uint8_t(m * k / 255);
                px[2] = std::uint8_t(c * k / 255);
                if (topDown)
                    px[3] = 0xFF;
            }
        }
    }
    // Rows a damaged file never gave stay black, as the zeroed rows of a DIB read.
    if (topDown)
        for (JDIMENSION y = cinfo.output_scanline; y < cinfo.output_height; ++y)
            for (int x = 0; x < width; ++x)
                std::memcpy(rows + std::size_t(rowSize) * y + 4 * std::size_t(x), "\0\0\0\xff", 4);
    jpeg_finish_decompress(&cinfo);
    std::free(cmyk);
    // The error branch frees cmyk too, so the pointer must not outlive its block.
    cmyk = nullptr;
    jpeg_destroy_decompress(&cinfo);
    return DecodeStatus::Ok;
}

unsigned char* AllocInto(void* context, int width, int height, int rowSize)
{
    auto* out = static_cast<QByteArray*>(context);
    out->resize(qsizetype(std::int64_t(rowSize) * height));
    if (out->size() == 0)
        return nullptr;
    // resize leaves new bytes unset, and the decoder does not write the padding at the row ends.
    std::memset(out->data(), 0, std::size_t(out->size()));
    return reinterpret_cast<unsigned char*>(out->data());
}

// The row size needs no use here: top-down rows are 4 * width bytes, which is how the 32-bit
// pixels lie in the vector. The pointer holds only while the vector is not resized.
unsigned char* AllocPixels(void* context, int width, int height, int)
{
    auto* out = static_cast<PixelImage*>(context);
    out->pixels.resize(std::size_t(width) * std::size_t(height));
    out->width = width;
    out->height = height;
    return reinterpret_cast<unsigned char*>(out->pixels.data());
}

// Encodes the grey bytes when grey is given, else the BGR rows. buffer and size must come in as
// null and 0 so that the library allocates; on success the caller releases buffer with free.
bool EncodeJpeg(const unsigned char* rows, const unsigned char* grey, int quality, int width, int height, int rowSize,
                ErrorManager& err, unsigned char*& buffer, unsigned long& size)
{
    jpeg_compress_struct cinfo;
    cinfo.err = &err.pub;
    SetUpErrors(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        buffer = nullptr;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Needs in_color_space to be set and resets the quality, so it has to stand between the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Grey rows are packed and already top-down, so they are taken in order, unlike the BGR
        // rows.
        const int y = int(cinfo.next_scanline);
        // Rows are bottom-up; the file is written from the top.
        JSAMPROW row = const_cast<JSAMPROW>(grey ? grey + std::size_t(width) * std::size_t(y)
                                                 : rows + std::size_t(rowSize) * std::size_t(height - 1 - y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
}

QByteArray LoadJpegBytesAsBgr(const QByteArray& file, int& width, int& height, int& rowSize, JpegMessage& message)
{
    width = height = rowSize = 0;
    message = JpegMessage();
    QByteArray rows;
    ErrorManager err;
    // Locals take the sizes, so the caller's stay 0 on failure even if DecodeJpeg had already
    // filled these.
    int w = 0, h = 0, r = 0;
    const DecodeStatus status = DecodeJpeg(reinterpret_cast<const unsigned char*>(file.constData()),
                                           static_cast<unsigned long>(file.size()), AllocInto, &rows, err, w, h, r);
    if (status == DecodeStatus::TooLarge) {
        message = {QStringLiteral("JPG out of memory"), QString(), true};
        return {};
    }
    if (status == DecodeStatus::Fatal) {
        message = {QString::fromLocal8Bit(err.fatal), QStringLiteral("JPG Fatal Error"), true};
        return {};
    }
    // A warning leaves error false, and the rows are still returned.
    if (err.warning[0])
        message = {QString::fromLocal8Bit(err.warning), QStringLiteral("JPEG Error"), false};
    width = w;
    height = h;
    rowSize = r;
    return rows;
}

bool LoadJpegBytesAsPixels(const QByteArray& file, PixelImage& out, JpegMessage& message)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes are the pixels 0xAARRGGBB only on little-endian machines");
    out = PixelImage();
    message = JpegMessage();
    ErrorManager err;
    int w = 0, h = 0, r = 0;
    const DecodeStatus status = DecodeJpeg(reinterpret_cast<const unsigned char*>(file.constData()),
                                           static_cast<unsigned long>(file.size()), AllocPixels, &out, err, w, h, r,
                                           RowLayout::TopDownBgra);
    // AllocPixels may have sized the image before the failure, so half-decoded pixels are dropped.
    if (status != DecodeStatus::Ok)
        out = PixelImage();
    if (status == DecodeStatus::TooLarge) {
        message = {QStringLiteral("JPG out of memory"), QString(), true};
        return false;
    }
    if (status == DecodeStatus::Fatal) {
        message = {QString::fromLocal8Bit(err.fatal), QStringLiteral("JPG Fatal Error"), true};
        return false;
    }
    if (err.warning[0])
        message = {QString::fromLocal8Bit(err.warning), QStringLiteral("JPEG Error"), false};
    return !out.IsNull();
}

QByteArray LoadJpegAsBgr(const QString& path, int& width, int& height, int& rowSize, JpegMessage& message)
{
    width = height = rowSize = 0;
    QFile f(path);
    QByteArray bytes;
    if (!f.open(QIODevice::ReadOnly) || !ReadAllLimited(f, bytes)) {
        // Sets error to false, unlike a fatal decoder error, so callers must go by the empty
        // result.
        message = {QStringLiteral("JPEG :\nCan't open %1\n").arg(path), QString(), false};
        return {};
    }
    return LoadJpegBytesAsBgr(bytes, width, height, rowSize, message);
}

QByteArray WriteJpegBytesFromBgr(const unsigned char* rows, int quality, bool colour, int width, int height, int rowSize,
                                 JpegMessage& message)
{
    message = JpegMessage();
    // Refused arguments give an empty result with an empty message, so an empty message alone does
    // not mean success.
    if (!rows || width <= 0 || height <= 0 || !ImageSizeAllowed(width, height) || rowSize < 3 * width)
        return {};
    QByteArray grey;
    if (!colour) {
        grey.resize(qsizetype(std::int64_t(width) * height));
        auto* g = reinterpret_cast<unsigned char*>(grey.data());
        for (int y = 0; y < height; ++y) {
            // Flips the rows to top-down while averaging the three channels: bytes 10, 20, 60 give
            // grey 30.
            const unsigned char* s = rows + std::size_t(rowSize) * std::size_t(height - 1 - y);
            for (int x = 0; x < width; ++x, s += 3)
                *g++ = std::uint8_t((s[0] + s[1] + s[2]) / 3);
        }
    }
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (!EncodeJpeg(rows, colour ? nullptr : reinterpret_cast<const unsigned char*>(grey.constData()), quality, width,
                    height, rowSize, err, buffer, size)) {
        message = {QString::fromLocal8Bit(err.fatal), QStringLiteral("JPG Fatal Error"), true};
        return {};
    }
    // The array takes its own copy, so the block allocated by the library can be freed at once.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

bool WriteJpegFromBgr(const QString& path, const unsigned char* rows, int quality, bool colour, int width, int height,
                      int rowSize, JpegMessage& message)
{
    // Encoding is complete before the path is touched, so a failed encode leaves an existing file
    // as it was.
    const QByteArray bytes = WriteJpegBytesFromBgr(rows, quality, colour, width, height, rowSize, message);
    if (bytes.isEmpty())
        return false;
    if (!platform::WriteFileAtomically(path, bytes)) {
        message = {QStringLiteral("Can't open %1\n").arg(path), QString(), false};
        return false;
    }
    return true;
}
