/*
 * Moves a picture between files, program images, the clipboard, bitmap libraries and painters,
 * holding it as a QImage and handing it to the codecs as a PixelImage. Loading and pasting call
 * Free first, so a failure leaves an empty image and not the previous one. Draw builds the mask at
 * the first transparent draw and then reuses it, so code that changes the pixels of an existing
 * bitmap has to call FreeMask.
 */
#include "foundation/ui/bmp.h"
#include "foundation/ui/dibscreen.h"

#include "foundation/images/bmpfile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstring>

namespace {
// Qt calls this when the last QImage sharing the buffer goes away; the cast must name the very
// type that PixelsToBitmap allocates.
void FreePixels(void* info)
{
    delete static_cast<std::vector<std::uint32_t>*>(info);
}

const char kResourcePrefix[] = ":/images/";
}

QImage PixelsToBitmap(PixelImage&& pixels)
{
    if (pixels.IsNull())
        return QImage();
    // The image only refers to the pixel buffer, so the vector moves to the heap to outlive this
    // call. FreePixels deletes it later.
    auto* owned = new std::vector<std::uint32_t>(std::move(pixels.pixels));
    return QImage(reinterpret_cast<uchar*>(owned->data()), pixels.width, pixels.height, pixels.width * 4,
                  QImage::Format_RGB32, FreePixels, owned);
}

PixelImage BitmapToPixels(const QImage& bitmap)
{
    PixelImage out;
    if (bitmap.isNull())
        return out;
    // The copy below counts on four bytes a pixel, so other formats are converted first.
    const QImage rgb = bitmap.format() == QImage::Format_RGB32 ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32);
    out.width = rgb.width();
    out.height = rgb.height();
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    // Rows are copied one by one because the result is packed while a QImage has its own line
    // stride. At width 10, row 3 starts at element 30.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * std::size_t(out.width), rgb.constScanLine(y),
                    std::size_t(out.width) * 4);
    return out;
}

bool LoadImageFile(CBmp& target, const QString& path, QImage& bitmap, QVector<QRgb>& palette)
{
    LoadedImage loaded;
    if (!LoadImageFile(path, loaded))
        return false;
    bitmap = PixelsToBitmap(std::move(loaded.pixels));
    palette = QVector<QRgb>(loaded.palette.begin(), loaded.palette.end());
    // Transparency is only switched on here; a picture without it leaves the target's flag and
    // colour as they were.
    if (loaded.transparent) {
        target.m_transparent = true;
        target.m_transparentColor = loaded.transparentColor;
    }
    return true;
}

bool SaveImageFile(const CBmp& image, const QString& path)
{
    // Without a screen the default QSize passes -1 for both width and height.
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize();
    return SaveImageFile(BitmapToPixels(image.GetBitmap()), path, screen.width(), screen.height());
}

bool LoadPaletteBitmapResource(const QString& name, QImage& bitmap, QVector<QRgb>& palette)
{
    LoadedImage loaded;
    QString path = QLatin1String(kResourcePrefix) + name;
    // A name without an extension means a BMP: "logo" becomes ":/images/logo.bmp".
    if (ImageExtension(name).isEmpty())
        path += QLatin1String(".bmp");
    if (!LoadImageFile(path, loaded))
        return false;
    bitmap = PixelsToBitmap(std::move(loaded.pixels));
    palette = QVector<QRgb>(loaded.palette.begin(), loaded.palette.end());
    return true;
}

void CBmp::Free()
{
    m_bitmap = QImage();
    m_palette.clear();
    m_mask = QImage();
}

bool CBmp::Load(const QString& path)
{
    Free();
    return LoadImageFile(*this, path, m_bitmap, m_palette);
}

bool CBmp::LoadResource(const QString& name, bool palette256)
{
    Free();
    const bool ok = LoadPaletteBitmapResource(name, m_bitmap, m_palette);
    if (!palette256)
        m_palette.clear();
    return ok;
}

bool CBmp::GetSize(int& width, int& height) const
{
    if (m_bitmap.isNull())
        return false;
    width = m_bitmap.width();
    height = m_bitmap.height();
    return true;
}

void CBmp::BuildMask()
{
    // COLORREF keeps red in its lowest byte and QRgb keeps it in the third, so the key is rebuilt
    // channel by channel. Pure red is 0x0000FF in the one and 0xFF0000 in the other.
    const QRgb key = qRgb(GetRValue(m_transparentColor), GetGValue(m_transparentColor), GetBValue(m_transparentColor));
    m_mask = QImage(m_bitmap.size(), QImage::Format_RGB32);
    for (int y = 0; y < m_bitmap.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(m_bitmap.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(m_mask.scanLine(y));
        // The top byte carries no colour in RGB32, so it is masked off on both sides of the
        // comparison.
        for (int x = 0; x < m_bitmap.width(); ++x)
            d[x] = (s[x] & 0xFFFFFF) == (key & 0xFFFFFF) ? 0xFFFFFFFFu : 0xFF000000u;
    }
}

bool CBmp::Draw(QPainter& painter, int srcX, int srcY, int width, int height, int dstX, int dstY, bool stretch, bool)
{
    if (m_bitmap.isNull())
        return false;
    if (width == -1)
        width = m_bitmap.width();
    if (height == -1)
        height = m_bitmap.height();
    const QRect target(dstX, dstY, width, height);
    const QRect source(srcX, srcY, width, height);
    auto blit = [&](const QImage& image) {
        if (stretch)
            painter.drawImage(target, image);
        else
            painter.drawImage(QPoint(dstX, dstY), image, source);
    };
    if (!m_transparent) {
        blit(m_bitmap);
        return true;
    }
    if (m_mask.isNull())
        BuildMask();
    // Image XOR target, AND mask, XOR image: the target shows through where the mask
    // is white, the image replaces it elsewhere.
    const QPainter::CompositionMode previous = painter.compositionMode();
    // Take an image byte 0x30 over a target byte 0x0F: the first XOR gives 0x3F. Under a white
    // mask the AND keeps 0x3F and the last XOR restores 0x0F; under a black one the AND gives 0
    // and the XOR leaves 0x30. The three steps must therefore cover the same place in this order.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    blit(m_bitmap);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    blit(m_mask);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    blit(m_bitmap);
    painter.setCompositionMode(previous);
    return true;
}

void CBmp::Tile(QPainter& painter, CRect rect, int xOffset, int yOffset)
{
    const int w = m_bitmap.width();
    const int h = m_bitmap.height();
    if (m_bitmap.isNull() || w <= 0 || h <= 0)
        return;
    // The offset moves the first copy left or up. With left 0, right 40, offset 5 and width 20 the
    // copies start at -5, 15 and 35, and the last is cut to 5 pixels; -1 asks Draw for the full
    // size. Only the right and bottom edges are trimmed here.
    for (int x = rect.left - xOffset; x < rect.right; x += w) {
        for (int y = rect.top - yOffset; y < rect.bottom; y += h)
            Draw(painter, 0, 0, x + w > rect.right ? rect.right - x : -1, y + h > rect.bottom ? rect.bottom - y : -1, x, y,
                 false, false);
    }
}

void CBmp::DrawCentered(QPainter& painter, const CRect& rect)
{
    if (m_bitmap.isNull())
        return;
    // A 20 pixel wide bitmap in a 100 pixel wide rectangle starts at left + 41. One larger than
    // the rectangle starts before its edge.
    const int x = rect.left + (rect.right - rect.left - m_bitmap.width()) / 2 + 1;
    const int y = rect.top + (rect.bottom - rect.top - m_bitmap.height()) / 2 + 1;
    Draw(painter, 0, 0, -1, -1, x, y, false, false);
}

bool CBmp::CopyFrom(const CBmp& source)
{
    Free();
    if (source.m_bitmap.isNull())
        return false;
    m_bitmap = source.m_bitmap.copy();
    m_palette = source.m_palette;
    m_transparent = source.m_transparent;
    return true;
}

bool CBmp::CopyRect(const CBmp& source, CBmp& target, int dstX, int dstY, int srcX, int srcY, int width, int height)
{
    if (source.m_bitmap.isNull() || target.m_bitmap.isNull())
        return false;
    if (width == -1)
        width = source.m_bitmap.width();
    if (height == -1)
        height = source.m_bitmap.height();
    {
        // The inner block ends the painter before the target is touched again. Source mode
        // overwrites the target's pixels instead of blending with them.
        QPainter painter(&target.m_bitmap);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(dstX, dstY), source.m_bitmap, QRect(srcX, srcY, width, height));
    }
    // A mask built from the old pixels would cut out the wrong shape at the next transparent draw.
    target.FreeMask();
    target.m_transparent = source.m_transparent;
    return true;
}

void CBmp::MirrorHorizontal()
{
    if (m_bitmap.isNull())
        return;
    m_bitmap = m_bitmap.mirrored(true, false);
    FreeMask();
}

bool CBmp::CaptureWindow(QWidget* window, int x, int y, int width, int height)
{
    Free();
    if (!window)
        return false;
    // A width of -1 alone selects the whole window, whatever the height. Other areas are clipped
    // to the window, and one lying wholly outside it fails.
    QRect area = width == -1 ? window->rect() : QRect(x, y, width, height);
    area &= window->rect();
    if (area.isEmpty())
        return false;
    // BuildMask reads the rows as 32-bit pixels, hence the fixed format.
    m_bitmap = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    return !m_bitmap.isNull();
}

bool CBmp::CopyToClipboard() const { return PutBitmapOnClipboard(m_bitmap); }

bool CBmp::PasteFromClipboard()
{
    Free();
    m_bitmap = GetBitmapFromClipboard();
    return !m_bitmap.isNull();
}

bool CBmp::AppendToLibrary(const QString& path) const
{
    if (m_bitmap.isNull())
        return false;
    return AppendToBitmapLibrary(path, PixelsToDib(BitmapToPixels(m_bitmap)));
}

bool CBmp::LoadFromLibrary(const QString& path, int index)
{
    Free();
    const QByteArray dib = ReadFromBitmapLibrary(path, index);
    PixelImage pixels;
    // The palette is taken only after the pixels decode, so a bad entry leaves both empty.
    if (dib.isEmpty() || !DibToPixels(dib, pixels))
        return false;
    m_bitmap = PixelsToBitmap(std::move(pixels));
    const QVector<std::uint32_t> table = DibPalette(dib);
    m_palette = QVector<QRgb>(table.begin(), table.end());
    return true;
}
