#pragma once
// PNG over libpng: decoding to a DIB (1, 4, 8, 24 or 32 bits; 16-bit samples
// stripped, colour delivered blue-green-red) and encoding a DIB.
#include <QByteArray>
#include <QString>

// The reader's text for the user goes to `message` (the caller decides whether to
// show it). A library error after the DIB was made gives the partly read DIB.
QByteArray LoadPngBytesAsDib(const QByteArray& file, QString& message);
QByteArray LoadPngAsDib(const QString& path, QString& message);

QByteArray SaveDibAsPngBytes(const QByteArray& dib);
bool SaveDibAsPng(const QString& path, const QByteArray& dib);
