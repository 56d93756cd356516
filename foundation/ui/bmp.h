#pragma once
// The image object: one picture held as a device bitmap (an RGB32 QImage) with an
// optional palette (a colour table) and an optional transparent colour. Decoding
// and encoding are done by the codecs of foundation/imagefile.h.
#include "foundation/images/imagefile.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QVector>

class QPainter;
class QWidget;

class CBmp {
public:
    CBmp() = default;
    ~CBmp() { Free(); }
    CBmp(const CBmp&) = delete;
    CBmp& operator=(const CBmp&) = delete;

    // Drops bitmap, palette and mask; the transparent flag and colour stay.
    void Free();
    bool Load(const QString& path);
    // From the program's images (":/images/<name>"); without the 256-colour flag
    // the palette is not kept.
    bool LoadResource(const QString& name, bool palette256);
    bool GetSize(int& width, int& height) const;
    const QImage& GetBitmap() const { return m_bitmap; }
    const QVector<QRgb>& GetPalette() const { return m_palette; }
    void SetTransparent(bool on) { m_transparent = on; }
    bool IsTransparent() const { return m_transparent; }
    // The mask is not rebuilt: it keeps the colour of the first transparent draw.
    void SetTransparentColor(COLORREF color) { m_transparentColor = color; }
    COLORREF GetTransparentColor() const { return m_transparentColor; }

    // Width or height -1: the bitmap's own. Stretching draws the whole bitmap into
    // the destination size (the source position is ignored). False without a bitmap.
    bool Draw(QPainter& painter, int srcX, int srcY, int width, int height, int dstX, int dstY, bool stretch,
              bool realize = false);
    // Covers the rectangle with copies; nothing without a bitmap or for a zero size.
    void Tile(QPainter& painter, CRect rect, int xOffset, int yOffset);
    void DrawCentered(QPainter& painter, const CRect& rect);

    bool CopyFrom(const CBmp& source);
    static bool CopyRect(const CBmp& source, CBmp& target, int dstX, int dstY, int srcX, int srcY, int width, int height);
    void MirrorHorizontal();
    // Width -1: the whole client area.
    bool CaptureWindow(QWidget* window, int x, int y, int width, int height);
    bool CopyToClipboard() const;
    bool PasteFromClipboard();
    bool AppendToLibrary(const QString& path) const;
    bool LoadFromLibrary(const QString& path, int index);
    void FreeMask() { m_mask = QImage(); }

private:
    friend bool LoadImageFile(CBmp& target, const QString& path, QImage& bitmap, QVector<QRgb>& palette);
    void BuildMask();

    QImage m_bitmap;
    QVector<QRgb> m_palette;
    QImage m_mask; // white where the image had the transparent colour
    bool m_transparent = false;
    COLORREF m_transparentColor = 0;
};

// Decodes by extension into the outputs (which it does not free); the target
// receives only a GIF's transparency.
bool LoadImageFile(CBmp& target, const QString& path, QImage& bitmap, QVector<QRgb>& palette);
bool SaveImageFile(const CBmp& image, const QString& path);
bool LoadPaletteBitmapResource(const QString& name, QImage& bitmap, QVector<QRgb>& palette);

// Device bitmap from decoded pixels without copying them.
QImage PixelsToBitmap(PixelImage&& pixels);
PixelImage BitmapToPixels(const QImage& bitmap);
