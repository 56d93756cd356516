#include "foundation/app/runtimesockets.h"

#include "foundation/app/applink.h"
#include "platform/appfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kRelayPrefix[] = "ostrany-devtools-";
// A relay socket younger than this may belong to a program between its bind and listen.
constexpr int kRelayGraceSeconds = 10;

// The paths of the Unix sockets that listen now, from the system's socket table.
QSet<QString> ListeningSocketPaths()
{
    QSet<QString> paths;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return paths;
    table.readLine(); // the header
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Num RefCount Protocol Flags Type St Inode Path; flag 0x10000: accepting connections.
        if (fields.size() < 8 || !(fields.at(3).toUInt(nullptr, 16) & 0x10000u))
            continue;
        paths.insert(QFile::decodeName(fields.at(7)));
    }
    return paths;
}

bool IsSocketFile(const QString& path, struct stat& info)
{
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}
}

int RemoveStaleRuntimeSockets(const QString& folder)
{
    const QString dir = folder.isEmpty() ? platform::RuntimeFolder() : folder;
    if (dir.isEmpty())
        return 0;
    const QStringList names = QDir(dir).entryList(
        {QLatin1String(kLinkEndpointPrefix) + QLatin1Char('*'), QLatin1String(kRelayPrefix) + QLatin1Char('*')},
        QDir::System | QDir::Files | QDir::Hidden);
    if (names.isEmpty())
        return 0;
    const QSet<QString> listening = ListeningSocketPaths();
    const QString canonicalDir = QFileInfo(dir).canonicalFilePath();
    int removed = 0;
    for (const QString& name : names) {
        const QString path = QDir(dir).filePath(name);
        struct stat info {};
        if (!IsSocketFile(path, info) || info.st_uid != ::geteuid())
            continue;
        if (listening.contains(path) || listening.contains(QDir(canonicalDir).filePath(name)))
            continue;
        bool ok = false;
        if (name.startsWith(QLatin1String(kLinkEndpointPrefix))) {
            const qint64 pid = name.mid(int(qstrlen(kLinkEndpointPrefix))).toLongLong(&ok);
            // Only a process that is gone: a live one may be about to listen.
            if (!ok || pid <= 0 || !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
                continue;
        } else {
            name.mid(int(qstrlen(kRelayPrefix))).toUShort(&ok);
            const qint64 age = QDateTime::currentSecsSinceEpoch() - qint64(info.st_mtime);
            if (!ok || age < kRelayGraceSeconds)
                continue;
        }
        if (::unlink(QFile::encodeName(path).constData()) == 0)
            ++removed;
    }
    return removed;
}
