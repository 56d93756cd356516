#pragma once
// Free space of the file system that holds a path.
#include <QString>

// Bytes the user may still write on the file system of the path (a file or a
// folder that exists); -1 when it cannot be read.
qint64 GetDiskFreeBytes(const QString& path);
