#pragma once
// Choosing the codec by extension and turning its result into device pixels, and
// the reverse for saving. The image object (foundation/ui/bmp.h) holds the result.
#include "foundation/images/dib.h"
#include "platform/wintypes.h"

#include <QString>

struct LoadedImage {
    PixelImage pixels;
    QVector<std::uint32_t> palette; // the logical palette, when the file had one
    bool transparent = false;       // a GIF's graphic control data named a colour
    COLORREF transparentColor = 0;
};

// The extension as matched: the text after the file name's last dot, upper-cased.
QString ImageExtension(const QString& path);

// Decodes bytes by extension ("BMP", "DIB", "PCX", "TIF", "TIFF", "CRI", "TGA",
// "JPG", "JPEG", "GIF", "PNG"); false for anything else or a refused file.
// The JPEG decoder's text for the user lands in jpegMessage when given.
bool DecodeImageBytes(const QString& extension, const QByteArray& bytes, LoadedImage& out, QString* jpegMessage = nullptr,
                      QString* jpegCaption = nullptr, bool* jpegError = nullptr);

// Loads a file by its extension; "P", "B4" and "B8" name images kept in the program's
// resources (":/images/<the whole text>"). JPEG messages go through the prompt
// service.
bool LoadImageFile(const QString& path, LoadedImage& out);

// Saves as BMP, PCX, JPG/JPEG (quality 100), TIF/TIFF (LZW) or PNG by extension;
// the screen size goes into PCX headers.
bool SaveImageFile(const PixelImage& image, const QString& path, int screenWidth = 0, int screenHeight = 0);

// Bottom-up BGR rows (as the JPEG decoder gives them) to device pixels.
bool BgrRowsToPixels(const QByteArray& rows, int width, int height, int rowSize, PixelImage& out);
