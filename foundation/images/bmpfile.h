#pragma once
// BMP files and the bitmap library file (several BMP files one after another, each
// behind a 16-byte record header). Readers give a packed DIB with a 40-byte header
// whatever info header the file used; failures set DibLastError.
#include <QByteArray>
#include <QString>

QByteArray ReadBmpBytes(const QByteArray& file);
// Null when the file cannot be opened (no code) or is refused.
QByteArray ReadBmpFile(const QString& path);

// The BMP file form of a DIB: the 14-byte file header and the whole block.
QByteArray BmpFileBytes(const QByteArray& dib);
bool WriteBmpFile(const QString& path, const QByteArray& dib);

// Appends one record; false when the file cannot be opened or written.
bool AppendToBitmapLibrary(const QString& path, const QByteArray& dib);
// The DIB of record `index` (0-based), null when missing or damaged.
QByteArray ReadFromBitmapLibraryBytes(const QByteArray& file, int index);
QByteArray ReadFromBitmapLibrary(const QString& path, int index);
