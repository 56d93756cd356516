/*
 * Asks Qt for the bytes available on the path's volume, once that volume is valid and ready.
 */
#include "foundation/files/diskspace.h"

#include <QStorageInfo>

qint64 GetDiskFreeBytes(const QString& path)
{
    if (path.isEmpty())
        return -1;
    const QStorageInfo storage(path);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    return storage.bytesAvailable();
}
