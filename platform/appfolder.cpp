/*
 * Finds the program's own, runtime and configuration folders and joins path parts. The
 * executable's folder is worked out once and cached until reset; the others are read from the
 * environment at each call. RuntimeFolder falls back to a folder in the temporary directory, which
 * it creates if needed and uses only after checking its type, owner and mode.
 */
#include "platform/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
// Hands out a reference so that ExecutableFolder and the reset work on the same string; empty
// means not yet worked out.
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
    // Qt knows the program's path only once an application object exists; before that the link in
    // /proc gives it. Whichever answers first is cached.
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

// Leaves one slash at the seam: "a/" and "/b" give "a/b", as do "a" and "b". An empty part adds no
// slash, so an empty left side does not turn "b" into the absolute "/b".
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

// Stops at the first failed test and writes problem only then.
bool CheckPrivateFolder(const QString& path, uid_t owner, QString* problem)
{
    auto fail = [&](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    struct stat st {};
    // lstat: a link named like the folder is refused, wherever it points.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode))
        return fail(QStringLiteral("it is a symbolic link"));
    if (!S_ISDIR(st.st_mode))
        return fail(QStringLiteral("it is not a folder"));
    if (st.st_uid != owner)
        return fail(QStringLiteral("it belongs to another user"));
    // The mask includes the set-id and sticky bits, so 01700 is refused as well as 0755. The mode
    // is printed in octal, as "755".
    if ((st.st_mode & 07777) != 0700)
        return fail(QStringLiteral("others may use it (mode %1, not 700)").arg(st.st_mode & 07777, 0, 8));
    return true;
}

bool MakePrivateFolder(const QString& path, QString* problem)
{
    // Created with its final mode at once; one that is there already is only
    // used when it passes the checks, never repaired: someone else may have made it.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST) {
        if (problem)
            *problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Also covers a folder just made, whose mode the umask may have reduced below 0700.
    return CheckPrivateFolder(path, ::geteuid(), problem);
}

// The effective user id keeps users of a shared temporary folder apart: id 1000 under /tmp gives
// "/tmp/quarn-runtime-1000".
QString FallbackRuntimeFolder()
{
    return QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/quarn-runtime-%1").arg(::geteuid());
}

QString RuntimeFolder(QString* problem)
{
    const QString given = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    // A value that names no existing folder is treated as if it were unset.
    if (!given.isEmpty() && QFileInfo(given).isDir())
        return WithSlash(given);
    const QString dir = FallbackRuntimeFolder();
    QString why;
    if (!MakePrivateFolder(dir, &why)) {
        if (problem)
            *problem = QStringLiteral("The folder %1 cannot be used for the link between the programs: %2.")
                           .arg(dir, why);
        return QString();
    }
    // The slash is added only after the check: with a trailing slash, lstat would follow a link
    // instead of seeing it.
    return WithSlash(dir);
}

// Only names the folder; it is not created here and may not exist.
QString ConfigFolder()
{
    QString dir = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    return WithSlash(dir);
}
}
