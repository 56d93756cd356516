#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

namespace platform {
// Writes the bytes to a temporary file beside path, checks every write, the sync
// to disk and the close, then renames it over path. On failure the old file is
// left as it was. Keeps the old file's permissions when it exists.
// When the folder refuses the temporary file but the file itself may be written,
// the file is rewritten in place instead (WriteFileInPlace). error receives the
// system's reason for a failure.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same for a file that holds the user's own data (settings, reports, jobs): it is
// readable and writable by its owner alone, whether new or written before.
bool WritePrivateFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Makes the folder (and missing ones above it) for the user's own data; the folder
// itself is open to its owner alone.
bool MakeOwnerOnlyFolder(const QString& path);

// Rewrites an existing file in place: room for the new size is reserved first, and
// a write that fails part way puts the old bytes back, so a full disk never leaves
// a shorter or mixed file.
bool WriteFileInPlace(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Writes all bytes to an open device, checking each write and then the flush of
// what the device buffered (a buffered file otherwise reports a failing last write
// only when it is closed, where nobody looks).
bool WriteAllChecked(QIODevice& device, const QByteArray& bytes);

// Why this process may not write the file at path (the system's reason, such as
// "Permission denied" or "Read-only file system"); empty when it may or the file
// does not exist. Checked with the process's effective identity, as the open will be.
QString WriteAccessProblem(const QString& path);
}
