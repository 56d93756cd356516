#pragma once
// The DIB helpers that need the display: screen grabs, the bitmap and DIB
// clipboard formats, and image-and-mask pairs for transparent drawing. Bitmaps are
// RGB32 QImages (the device format here); DIBs are packed DIBs (images/dib.h).
// There is no palette to realise: X11 displays under Qt are true-colour (a BMP
// file's colour table still comes back with it).
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QVector>

class QPainter;
class QWidget;

// A copy of the screen area, clipped to the screen (the whole virtual desktop);
// null for an empty rectangle or one wholly off the screen.
QImage CaptureScreenRect(const QRect& screenRect);
// The same as a 24-bit DIB; empty when there is nothing to grab.
QByteArray CaptureScreenRectAsDib(const QRect& screenRect);
// A window's client area (clientOnly) or the whole window with its frame, as the
// screen shows it, as a DIB; empty without a window.
QByteArray CaptureWindowAsDib(QWidget* window, bool clientOnly);

// Copies the widget's area (as it paints itself) into bitmap: into the given one
// at its top left when it is not null, else into a new one of the area's size.
// False without a widget or for an area outside it.
bool GrabDCArea(QWidget* widget, int x, int y, int width, int height, QImage& bitmap);

// BMP files as bitmaps: the colour table of an indexed file comes back as palette.
bool LoadBmpAsBitmap(const QString& path, QImage& bitmap, QVector<QRgb>& palette);
// Writes a 24-bit BMP file; false when it could not be written.
bool SaveBitmapAsBmp(const QString& path, const QImage& bitmap);
QImage DuplicateBitmap(const QImage& bitmap);

// Drawing a bitmap's area (width or height -1: to the bitmap's edge) with a raster
// operation: QPainter::CompositionMode_Source is a plain copy, the RasterOp_ modes
// the raster operations. False for a null bitmap.
bool DrawBitmapAt(QPainter& painter, const QImage& bitmap, int sx, int sy, int width, int height, int dx, int dy,
                  QPainter::CompositionMode mode = QPainter::CompositionMode_Source);
bool BlitBetweenBitmaps(const QImage& source, int sx, int sy, int width, int height, QImage& target, int dx, int dy,
                        QPainter::CompositionMode mode = QPainter::CompositionMode_Source);
// Copies bitmapRect of the bitmap into targetRect, stretching when the sizes differ.
bool BlitBitmapToRect(QPainter& painter, const QRect& targetRect, const QImage& bitmap, const QRect& bitmapRect);
// At natural size when both zooms are 0, else stretched to the size times the zooms.
bool BlitBitmapZoomed(QPainter& painter, int x, int y, const QImage& bitmap, double zoomX, double zoomY);
// Loads a BMP file and draws it at x, y; false when it cannot be read.
bool DrawBmpFileAt(QPainter& painter, const QString& path, int x, int y);
// Repaints every window of the program (other programs' windows are theirs to paint).
void RedrawAllWindows();

// The clipboard. The MIME type that carries a DIB as a BMP file ("image/bmp"), as
// the desktop's other programs exchange bitmaps.
inline constexpr char kDibMimeType[] = "image/bmp";
// Replaces the clipboard's contents with the bitmap (as an image and as a DIB);
// false for a null bitmap or without a clipboard.
bool PutBitmapOnClipboard(const QImage& bitmap);
// The clipboard's bitmap (an image, or a DIB when only that is there); null when
// there is none.
QImage GetBitmapFromClipboard();
// Replaces the clipboard's contents with the DIB; false for one that is not a
// readable DIB.
bool PutDibOnClipboard(const QByteArray& dib);
// The clipboard's DIB, or a DIB of its image; empty when there is neither.
QByteArray GetDibFromClipboard();

// An image and its mask: the mask is white where the image had the transparent
// colour and black elsewhere; in the image those pixels are black.
struct MaskedImage {
    QImage image;
    QImage mask;
};
bool MakeMaskedImage(const QImage& bitmap, MaskedImage& pair, QRgb transparent);
// The colour of the pixel at x, y is the transparent one; false outside the bitmap.
bool MakeMaskedImageAt(const QImage& bitmap, MaskedImage& pair, int x, int y);
MaskedImage DuplicateMaskedImage(const MaskedImage& pair);
// Drops both images; false when the pair held no mask.
bool FreeMaskedImage(MaskedImage& pair);
// Draws the area (width or height -1: to the image's edge) at the destination;
// where the mask is white the target shows through.
void DrawMaskedImage(QPainter& painter, const MaskedImage& pair, int sx, int sy, int width, int height, int dx,
                     int dy);
// The same into a bitmap; false without a mask or a target.
bool BlitMaskedImage(const MaskedImage& pair, int sx, int sy, int width, int height, QImage& target, int dx, int dy);
