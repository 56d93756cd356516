#pragma once
#include <QByteArray>
#include <QString>

namespace platform {
// Writes the bytes to a temporary file beside path, checks every write and the
// close, then renames it over path. On failure the old file is left as it was.
// Keeps the old file's permissions when it exists.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
}
