#pragma once
// The five 16x16 pictures of completion and template lists (types 0 to 4): blank,
// object, page, block, bolt. Each is XPM text as the editing component reads it.
#include <QByteArray>
#include <QList>

const QList<QByteArray>& CodeListImages();
