/*
 * Moves bitmaps between the screen, widgets, BMP files, the clipboard and painters. Two forms are
 * in use, the packed DIB and the QImage; ImageToDib and DibToImage convert between them and answer
 * a null image or an unreadable DIB with an empty result, which callers test for. The file and
 * clipboard functions build on these two. Image-and-mask pairs are made by MakeMaskedImage and
 * drawn through MaskedArea, which turns the mask into alpha. No state is kept here between calls.
 */
#include "foundation/ui/dibscreen.h"

#include "foundation/images/bmpfile.h"
#include "foundation/images/dib.h"
#include "foundation/ui/bmp.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {
QByteArray ImageToDib(const QImage& image)
{
    if (image.isNull())
        return {};
    return PixelsToDib(BitmapToPixels(image.convertToFormat(QImage::Format_RGB32)));
}

QImage DibToImage(const QByteArray& dib)
{
    PixelImage pixels;
    if (dib.isEmpty() || !DibToPixels(dib, pixels))
        return QImage();
    return PixelsToBitmap(std::move(pixels));
}
}

QImage CaptureScreenRect(const QRect& screenRect)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screenRect.isEmpty() || !screen)
        return QImage();
    // Clipping can make the result smaller than the request: on a desktop that starts at x = 0, a
    // rectangle at x = -10 that is 100 wide gives an image 90 wide.
    const QRect area = screenRect & screen->virtualGeometry();
    if (area.isEmpty())
        return QImage();
    const QImage grabbed = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (grabbed.isNull())
        return QImage();
    // A high-density screen gives device pixels: the copy has the rectangle's size.
    return grabbed.size() == area.size() ? grabbed.convertToFormat(QImage::Format_RGB32)
                                         : grabbed.scaled(area.size()).convertToFormat(QImage::Format_RGB32);
}

QByteArray CaptureScreenRectAsDib(const QRect& screenRect) { return ImageToDib(CaptureScreenRect(screenRect)); }

QByteArray CaptureWindowAsDib(QWidget* window, bool clientOnly)
{
    if (!window)
        return {};
    // The client area is the widget's own size moved to screen coordinates. The other case takes
    // the frame of the top-level window, so a child widget yields the whole window it sits in.
    const QRect area = clientOnly ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                                  : window->window()->frameGeometry();
    return CaptureScreenRectAsDib(area);
}

bool GrabDCArea(QWidget* widget, int x, int y, int width, int height, QImage& bitmap)
{
    if (!widget)
        return false;
    // Only the part inside the widget is grabbed, and it lands at the bitmap's top left: x = -5
    // with width 20 gives 15 columns, drawn from column 0.
    const QRect area = QRect(x, y, width, height) & widget->rect();
    if (area.isEmpty())
        return false;
    const QImage grabbed = widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    if (grabbed.isNull())
        return false;
    if (bitmap.isNull()) {
        bitmap = grabbed.size() == area.size() ? grabbed : grabbed.scaled(area.size());
        return true;
    }
    QPainter painter(&bitmap);
    // Drawing into a rectangle of the area's size scales a high-density grab back to the widget's
    // units. Pixels of the given bitmap outside that rectangle stay as they were.
    painter.drawImage(QRect(QPoint(0, 0), area.size()), grabbed);
    return true;
}

bool LoadBmpAsBitmap(const QString& path, QImage& bitmap, QVector<QRgb>& palette)
{
    const QByteArray dib = ReadBmpFile(path);
    const QImage image = DibToImage(dib);
    if (image.isNull())
        return false;
    // Both outputs are touched only after the file has been decoded, so a failed load leaves the
    // caller's bitmap and palette unchanged.
    palette.clear();
    for (const std::uint32_t colour : DibPalette(dib))
        palette.append(QRgb(colour));
    bitmap = image;
    return true;
}

bool SaveBitmapAsBmp(const QString& path, const QImage& bitmap)
{
    // A null bitmap gives an empty DIB, and the function then returns false without trying to
    // write the file.
    const QByteArray dib = ImageToDib(bitmap);
    return !dib.isEmpty() && WriteBmpFile(path, dib);
}

// Plain QImage assignment shares the pixels until one side is changed; copy() makes separate
// pixels at once.
QImage DuplicateBitmap(const QImage& bitmap) { return bitmap.copy(); }

namespace {
// Resolves a negative width or height to the distance from the start point to the edge, then clips
// to the bitmap: with a bitmap 100 wide, sx = 30 and width = -1 give 70 columns.
QRect SourceArea(const QImage& bitmap, int sx, int sy, int width, int height)
{
    return QRect(sx, sy, width < 0 ? bitmap.width() - sx : width, height < 0 ? bitmap.height() - sy : height) &
           bitmap.rect();
}
}

bool DrawBitmapAt(QPainter& painter, const QImage& bitmap, int sx, int sy, int width, int height, int dx, int dy,
                  QPainter::CompositionMode mode)
{
    if (bitmap.isNull())
        return false;
    const QRect area = SourceArea(bitmap, sx, sy, width, height);
    // The painter belongs to the caller, so its composition mode is put back after the drawing.
    const QPainter::CompositionMode before = painter.compositionMode();
    painter.setCompositionMode(mode);
    painter.drawImage(QPoint(dx, dy), bitmap, area);
    painter.setCompositionMode(before);
    return true;
}

bool BlitBetweenBitmaps(const QImage& source, int sx, int sy, int width, int height, QImage& target, int dx, int dy,
                        QPainter::CompositionMode mode)
{
    if (source.isNull() || target.isNull())
        return false;
    QPainter painter(&target);
    return DrawBitmapAt(painter, source, sx, sy, width, height, dx, dy, mode);
}

// A null bitmapRect (width and height both 0) stands for the whole bitmap.
bool BlitBitmapToRect(QPainter& painter, const QRect& targetRect, const QImage& bitmap, const QRect& bitmapRect)
{
    if (bitmap.isNull() || targetRect.isEmpty())
        return false;
    painter.drawImage(targetRect, bitmap, bitmapRect.isNull() ? bitmap.rect() : bitmapRect);
    return true;
}

bool BlitBitmapZoomed(QPainter& painter, int x, int y, const QImage& bitmap, double zoomX, double zoomY)
{
    if (bitmap.isNull())
        return false;
    if (zoomX == 0 && zoomY == 0) {
        painter.drawImage(QPoint(x, y), bitmap);
        return true;
    }
    // Each side is scaled and rounded on its own: 40 x 30 with zooms 1.5 and 0.5 becomes 60 x 15.
    // When just one zoom is 0, or a zoom is negative, the size is empty and the result is false.
    const QSize size(qRound(bitmap.width() * zoomX), qRound(bitmap.height() * zoomY));
    if (size.isEmpty())
        return false;
    painter.drawImage(QRect(QPoint(x, y), size), bitmap);
    return true;
}

// The file is read again on each call and its colour table is dropped, so a caller that paints
// often does better to load the bitmap once and keep it.
bool DrawBmpFileAt(QPainter& painter, const QString& path, int x, int y)
{
    QImage bitmap;
    QVector<QRgb> palette;
    if (!LoadBmpAsBitmap(path, bitmap, palette))
        return false;
    painter.drawImage(QPoint(x, y), bitmap);
    return true;
}

void RedrawAllWindows()
{
    // repaint() paints at once, where update() would only queue the work, so the visible windows
    // are up to date on return.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
}

bool PutBitmapOnClipboard(const QImage& bitmap)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (bitmap.isNull() || !clipboard)
        return false;
    // The clipboard takes ownership of the mime data in setMimeData, so it must not be deleted
    // here.
    auto* data = new QMimeData;
    data->setImageData(bitmap);
    data->setData(QLatin1String(kDibMimeType), BmpFileBytes(ImageToDib(bitmap)));
    clipboard->setMimeData(data);
    return true;
}

QImage GetBitmapFromClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return QImage();
    // The image is preferred; the BMP bytes are tried when there is no image or when it converts
    // to a null one.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_RGB32);
    }
    return DibToImage(ReadBmpBytes(data->data(QLatin1String(kDibMimeType))));
}

bool PutDibOnClipboard(const QByteArray& dib)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Decoding the DIB serves as the validity check too: a bad one returns before the clipboard's
    // old contents are replaced.
    const QImage image = DibToImage(dib);
    if (image.isNull() || !clipboard)
        return false;
    auto* data = new QMimeData;
    // The DIB goes as it is; the image is for programs that take only images.
    data->setData(QLatin1String(kDibMimeType), BmpFileBytes(dib));
    data->setImageData(image);
    clipboard->setMimeData(data);
    return true;
}

QByteArray GetDibFromClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return {};
    // The order is the reverse of GetBitmapFromClipboard: the stored DIB comes first, and an image
    // is converted only when the DIB is missing or unreadable.
    if (data->hasFormat(QLatin1String(kDibMimeType))) {
        const QByteArray dib = ReadBmpBytes(data->data(QLatin1String(kDibMimeType)));
        if (!dib.isEmpty())
            return dib;
    }
    return data->hasImage() ? ImageToDib(qvariant_cast<QImage>(data->imageData())) : QByteArray();
}

// Compares colours without their alpha: the top byte is set on both sides, so a transparent colour
// of 0x00FF00FF matches the pixel 0xFFFF00FF. The mask starts with undefined pixels, which is why
// the loop writes each one, black as well as white.
bool MakeMaskedImage(const QImage& bitmap, MaskedImage& pair, QRgb transparent)
{
    if (bitmap.isNull())
        return false;
    pair.image = bitmap.convertToFormat(QImage::Format_RGB32);
    pair.mask = QImage(pair.image.size(), QImage::Format_RGB32);
    const QRgb key = transparent | 0xFF000000u;
    for (int y = 0; y < pair.image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(pair.image.scanLine(y));
        auto* mask = reinterpret_cast<QRgb*>(pair.mask.scanLine(y));
        for (int x = 0; x < pair.image.width(); ++x) {
            const bool clear = (pixels[x] | 0xFF000000u) == key;
            mask[x] = clear ? 0xFFFFFFFFu : 0xFF000000u;
            if (clear)
                pixels[x] = 0xFF000000u;
        }
    }
    return true;
}

bool MakeMaskedImageAt(const QImage& bitmap, MaskedImage& pair, int x, int y)
{
    if (!bitmap.valid(x, y))
        return false;
    return MakeMaskedImage(bitmap, pair, bitmap.pixel(x, y));
}

MaskedImage DuplicateMaskedImage(const MaskedImage& pair) { return {pair.image.copy(), pair.mask.copy()}; }

bool FreeMaskedImage(MaskedImage& pair)
{
    // Must be read before the pair is reset, since the reset clears the mask.
    const bool hadMask = !pair.mask.isNull();
    pair = MaskedImage();
    return hadMask;
}

namespace {
// The pair's area with the mask as alpha: opaque where the mask is black.
QImage MaskedArea(const MaskedImage& pair, int sx, int sy, int width, int height)
{
    // The mask is read as 32-bit pixels with the image's coordinates, so it must have that depth,
    // as MakeMaskedImage gives it, and the image's size, which both callers check first.
    const QRect area = QRect(sx, sy, width < 0 ? pair.image.width() - sx : width,
                             height < 0 ? pair.image.height() - sy : height) &
                       pair.image.rect();
    QImage out = pair.image.copy(area).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The cut-out starts at 0, 0 but the mask covers the whole image, so the area's origin is
        // added: with sx = 10 and sy = 5, output pixel 0, 0 is decided by mask pixel 10, 5.
        const auto* mask = reinterpret_cast<const QRgb*>(pair.mask.constScanLine(y + area.y())) + area.x();
        for (int x = 0; x < out.width(); ++x)
            if ((mask[x] & 0x00FFFFFFu) != 0)
                pixels[x] = 0;
    }
    return out;
}
}

void DrawMaskedImage(QPainter& painter, const MaskedImage& pair, int sx, int sy, int width, int height, int dx,
                     int dy)
{
    if (pair.image.isNull())
        return;
    // Without a mask that fits, the image is drawn opaque; BlitMaskedImage refuses such a pair
    // instead.
    if (pair.mask.isNull() || pair.mask.size() != pair.image.size()) {
        painter.drawImage(QPoint(dx, dy), pair.image,
                          QRect(sx, sy, width < 0 ? pair.image.width() - sx : width,
                                height < 0 ? pair.image.height() - sy : height));
        return;
    }
    painter.drawImage(QPoint(dx, dy), MaskedArea(pair, sx, sy, width, height));
}

bool BlitMaskedImage(const MaskedImage& pair, int sx, int sy, int width, int height, QImage& target, int dx, int dy)
{
    // A null image needs no test of its own: its size can't equal that of a mask that is not null.
    if (pair.mask.isNull() || pair.mask.size() != pair.image.size() || target.isNull())
        return false;
    QPainter painter(&target);
    painter.drawImage(QPoint(dx, dy), MaskedArea(pair, sx, sy, width, height));
    return true;
}
