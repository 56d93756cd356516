#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
QString& CachedFolder()
{
    static QString folder;
    return folder;
}

QString WithSlash(QString f)
{
    if (!f.endsWith('/'))
        f += '/';
    return f;
}
}

QString ExecutableFolder()
{
    QString& folder = CachedFolder();
    if (!folder.isEmpty())
        return folder;
    const QByteArray over = qgetenv("QUARN_APP_FOLDER");
    if (!over.isEmpty()) {
        folder = WithSlash(QDir::cleanPath(QString::fromLocal8Bit(over)));
        return folder;
    }
    QString exe;
    if (QCoreApplication::instance())
        exe = QCoreApplication::applicationFilePath();
    if (exe.isEmpty())
        exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    folder = WithSlash(QFileInfo(exe).absolutePath());
    return folder;
}

void ResetExecutableFolder() { CachedFolder().clear(); }

QString ToSlashes(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    return p;
}

QString JoinPath(const QString& a, const QString& b)
{
    QString left = ToSlashes(a);
    QString right = ToSlashes(b);
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    if (left.endsWith('/') && right.startsWith('/'))
        return left + right.mid(1);
    if (left.endsWith('/') || right.startsWith('/'))
        return left + right;
    return left + '/' + right;
}

QString RuntimeFolder()
{
    QString dir = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QStringLiteral("/tmp/quarn-runtime-%1").arg(getuid());
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return WithSlash(dir);
}

QString ConfigFolder()
{
    QString dir = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    return WithSlash(dir);
}
}
