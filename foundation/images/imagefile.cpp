/*
 * Picks a codec from the file name's extension and brings its result to one form, top-down 32-bit
 * pixels. LoadImageFile resolves the name, reads the file and passes the bytes to
 * DecodeImageBytes, where DIB results go through FromDib and JPEG fills the pixels directly.
 * SaveImageFile goes the other way, from pixels through a 24-bit DIB to a writer. DecodeImageBytes
 * hands JPEG messages back to its caller; LoadImageFile and SaveImageFile are the ones that show
 * them.
 */
#include "foundation/images/imagefile.h"

#include "foundation/images/bmpfile.h"
#include "foundation/images/gifcodec.h"
#include "foundation/images/jpegcodec.h"
#include "foundation/files/pathutil.h"
#include "foundation/images/pcxcodec.h"
#include "foundation/images/pngcodec.h"
#include "foundation/images/tgacodec.h"
#include "foundation/images/tiffcodec.h"
#include "platform/prompt.h"

#include <QFile>

namespace {
// An empty DIB counts as failure, so a codec's result can be passed in unchecked.
bool FromDib(const QByteArray& dib, LoadedImage& out)
{
    if (dib.isEmpty() || !DibToPixels(dib, out.pixels))
        return false;
    out.palette = DibPalette(dib);
    return true;
}

const char kResourcePrefix[] = ":/images/";
}

QString ImageExtension(const QString& path)
{
    QString ext;
    GetPathPart(path, ext, 3);
    return ext.toUpper();
}

bool BgrRowsToPixels(const QByteArray& rows, int width, int height, int rowSize, PixelImage& out)
{
    out = PixelImage();
    // The size test comes first so that 3 * width stays small enough for an int; the byte count is
    // worked out in 64 bits.
    if (!ImageSizeAllowed(width, height) || rowSize < 3 * width || std::int64_t(rowSize) * height > rows.size())
        return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * std::size_t(height));
    const auto* base = reinterpret_cast<const unsigned char*>(rows.constData());
    for (int y = 0; y < height; ++y) {
        // Output row 0 is the last row of the buffer. The bytes 0x10, 0x20, 0x30 become
        // 0xFF302010.
        const unsigned char* s = base + std::size_t(rowSize) * std::size_t(height - 1 - y);
        std::uint32_t* d = out.pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x, s += 3)
            d[x] = 0xFF000000u | (std::uint32_t(s[2]) << 16) | (std::uint32_t(s[1]) << 8) | s[0];
    }
    return true;
}

// The extension must already be upper case, as ImageExtension gives it. out is cleared first, so
// nothing of an earlier image survives a failure. The codes set by the TIFF, TGA and GIF readers
// are dropped.
bool DecodeImageBytes(const QString& ext, const QByteArray& bytes, LoadedImage& out, QString* jpegMessage,
                      QString* jpegCaption, bool* jpegError)
{
    out = LoadedImage();
    int code = 0;
    if (ext == QLatin1String("BMP") || ext == QLatin1String("DIB"))
        return FromDib(ReadBmpBytes(bytes), out);
    if (ext == QLatin1String("PCX"))
        return FromDib(ReadPcxBytes(bytes), out);
    if (ext == QLatin1String("TIF") || ext == QLatin1String("TIFF") || ext == QLatin1String("CRI"))
        return FromDib(LoadTiffBytes(bytes, code), out);
    if (ext == QLatin1String("TGA"))
        return FromDib(LoadTgaBytes(bytes, code), out);
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")) {
        JpegMessage message;
        const bool ok = LoadJpegBytesAsPixels(bytes, out.pixels, message);
        if (jpegMessage)
            *jpegMessage = message.text;
        if (jpegCaption)
            *jpegCaption = message.caption;
        if (jpegError)
            *jpegError = message.error;
        return ok;
    }
    if (ext == QLatin1String("GIF")) {
        GifInfo info;
        if (!FromDib(LoadGifBytes(bytes, 0, 0, info, code), out))
            return false;
        // The index comes from the file and may lie outside the palette; then no transparent
        // colour is set. With 16 colours, index 20 is ignored.
        if (info.transparent && info.transparentIndex < out.palette.size()) {
            const std::uint32_t c = out.palette[info.transparentIndex];
            out.transparent = true;
            out.transparentColor = RGB(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
        }
        return true;
    }
    if (ext == QLatin1String("PNG")) {
        QString message; // the reader's text is not shown
        return FromDib(LoadPngBytesAsDib(bytes, message), out);
    }
    return false;
}

bool LoadImageFile(const QString& path, LoadedImage& out)
{
    out = LoadedImage();
    QString ext = ImageExtension(path);
    QString source = path;
    if (ext == QLatin1String("P") || ext == QLatin1String("B4") || ext == QLatin1String("B8")) {
        // The whole name, extension included, is looked up: "logo.P" is read from
        // ":/images/logo.P" and decoded as PCX.
        source = QLatin1String(kResourcePrefix) + path;
        ext = ext == QLatin1String("P") ? QStringLiteral("PCX") : QStringLiteral("BMP");
    }
    // Keep this list in step with the branches of DecodeImageBytes: a type added there alone is
    // turned away here before the file is opened.
    static const QStringList known = {"BMP", "DIB", "PCX", "TIF", "TIFF", "CRI", "TGA", "JPG", "JPEG", "GIF", "PNG"};
    if (!known.contains(ext))
        return false;
    QFile f(source);
    QByteArray bytes;
    const bool jpeg = ext == QLatin1String("JPG") || ext == QLatin1String("JPEG");
    if (!f.open(QIODevice::ReadOnly) || !ReadAllLimited(f, bytes)) {
        // An unreadable JPEG is announced; the other types fail without a message.
        if (jpeg)
            platform::MessageBox(QStringLiteral("JPEG :\nCan't open %1\n").arg(path));
        return false;
    }
    QString message, caption;
    bool error = false;
    const bool ok = DecodeImageBytes(ext, bytes, out, &message, &caption, &error);
    // A message does not mean failure: a JPEG warning is shown and the image is still returned.
    if (!message.isEmpty())
        platform::MessageBox(message, error ? MB_ICONERROR : MB_OK, caption);
    return ok;
}

bool SaveImageFile(const PixelImage& image, const QString& path, int screenWidth, int screenHeight)
{
    if (image.IsNull())
        return false;
    const QString ext = ImageExtension(path);
    const QByteArray dib = PixelsToDib(image);
    if (dib.isEmpty())
        return false;
    if (ext == QLatin1String("BMP"))
        return WriteBmpFile(path, dib);
    if (ext == QLatin1String("PCX"))
        return WritePcx(path, dib, screenWidth, screenHeight);
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG")) {
        JpegMessage message;
        // DibPixels wants a writable DIB and dib is const, hence the copy. Its bottom-up padded
        // BGR rows are what the JPEG writer expects.
        QByteArray copy = dib;
        const bool ok = WriteJpegFromBgr(path, DibPixels(copy), 100, true, image.width, image.height,
                                         int(DibRowSize(image.width, 24)), message);
        if (!message.IsEmpty())
            platform::MessageBox(message.text, message.error ? MB_ICONERROR : MB_OK, message.caption);
        return ok;
    }
    int code = 0;
    if (ext == QLatin1String("TIF") || ext == QLatin1String("TIFF"))
        return WriteTiffDib(path, dib, 1, code);
    if (ext == QLatin1String("PNG"))
        return SaveDibAsPng(path, dib);
    return false;
}
