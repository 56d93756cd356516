/*
 * Passes bytes to a device it does not own; after the first recorded error, Read gives 0 and Write
 * gives false without touching the device.
 */
#include "platform/archive.h"

#include <QIODevice>

CArchive::CArchive(QIODevice* file, Mode mode, const QString& path) : m_file(file), m_mode(mode), m_path(path) {}

qint64 CArchive::Read(char* buffer, qint64 max)
{
    if (HasError() || !m_file || max <= 0)
        return 0;
    const qint64 n = m_file->read(buffer, max);
    if (n < 0) {
        SetError(m_file->errorString());
        return 0;
    }
    return n;
}

bool CArchive::Write(const char* buffer, qint64 count)
{
    if (HasError() || !m_file)
        return false;
    qint64 done = 0;
    // A device may take only part of the bytes, so the rest is offered again; zero counts as
    // failure, or the loop might never end.
    while (done < count) {
        const qint64 n = m_file->write(buffer + done, count - done);
        if (n <= 0) {
            SetError(m_file->errorString());
            return false;
        }
        done += n;
    }
    return true;
}

void CArchive::SetError(const QString& error)
{
    // HasError tests for an empty text, so a failure without a reason still needs one.
    if (m_error.isEmpty())
        m_error = error.isEmpty() ? QStringLiteral("write error") : error;
}
