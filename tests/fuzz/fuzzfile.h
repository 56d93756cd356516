#pragma once
// Files for targets whose parser reads a path: a folder of this process's own,
// memory-backed when possible (some writers sync every file), kept for the run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

inline char theFuzzFolder[512];

inline QString FuzzFolder()
{
    static const QString folder = [] {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString path = base + QStringLiteral("/quarn-fuzz-%1/").arg(getpid());
        QDir().mkpath(path);
        // A plain copy: the exit handler runs after the static below is gone.
        std::strncpy(theFuzzFolder, path.toLocal8Bit().constData(), sizeof(theFuzzFolder) - 1);
        std::atexit([] { QDir(QString::fromLocal8Bit(theFuzzFolder)).removeRecursively(); });
        return path;
    }();
    return folder;
}

// The bytes written to the file of that name in the folder; its path.
inline QString WriteFuzzFile(const QString& name, const QByteArray& bytes)
{
    const QString path = FuzzFolder() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

inline QByteArray ReadFuzzFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
