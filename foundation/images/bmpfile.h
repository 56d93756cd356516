#pragma once
// BMP files and the bitmap library file (several BMP files one after another, each
// behind a 16-byte record header). Readers give a packed DIB with a 40-byte header
// whatever info header the file used; failures set DibLastError.
#include <QByteArray>
#include <QString>

class QIODevice;

// Transfers in pieces of at most 32767 bytes, each of which must go whole.
constexpr qint64 kChunkSize = 0x7FFF;
// True when size bytes were read into buffer.
bool ReadChunked(QIODevice& device, char* buffer, qint64 size);
// size when every piece was written whole, else 0.
qint64 WriteChunked(QIODevice& device, const char* buffer, qint64 size);

QByteArray ReadBmpBytes(const QByteArray& file);
// Null when the file cannot be opened (no code) or is refused.
QByteArray ReadBmpFile(const QString& path);

// The BMP file form of a DIB: the 14-byte file header and the whole block.
QByteArray BmpFileBytes(const QByteArray& dib);
bool WriteBmpFile(const QString& path, const QByteArray& dib);
// The same into a device the caller opened, at its position.
bool WriteBmpToOpenFile(QIODevice& device, const QByteArray& dib);

// What the headers of a BMP file with a 40-byte info header say.
struct BmpFileInfo {
    int width = 0;
    int height = 0;
    qint64 colors = 0;  // 2 to the power of the bit count
    QString compression; // "RGB", "RLE8", "RLE4", or empty for others
};
// False (DibLastError 3) for a file without "BM" or with another info header size.
bool ReadBmpFileInfo(const QString& path, BmpFileInfo& info);

// Appends one record; false when the file cannot be opened or written.
bool AppendToBitmapLibrary(const QString& path, const QByteArray& dib);
// The DIB of record `index` (0-based), null when missing or damaged.
QByteArray ReadFromBitmapLibraryBytes(const QByteArray& file, int index);
QByteArray ReadFromBitmapLibrary(const QString& path, int index);
