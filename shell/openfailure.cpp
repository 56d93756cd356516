/*
 * Probes a path with stat and then a trial open, and turns the first obstacle into a sentence for
 * the user. Failed system calls and the folder check go through the error switch in OpenErrorText,
 * while other non-regular files get their own sentence here. Nothing stays open afterwards.
 */
#include "shell/openfailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }
}

QString OpenErrorText(const QString& path, int error)
{
    switch (error) {
    case 0:
        return {};
    case ENOENT:
        return QStringLiteral("%1 was not found.").arg(Shown(path));
    case EISDIR:
        return QStringLiteral("%1 is a folder, not a file.").arg(Shown(path));
    case EACCES:
    case EPERM:
        return QStringLiteral("Unable to read from %1: you have no permission to read it.").arg(Shown(path));
    case ENOTDIR:
        return QStringLiteral("%1 was not found: a part of its path is not a folder.").arg(Shown(path));
    default:
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path itself
        // is not taken for the place of the reason.
        return QStringLiteral("Unable to read from %1: %2.")
            .arg(Shown(path), QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString OpenFailureText(const QString& path)
{
    if (path.isEmpty())
        return OpenErrorText(path, ENOENT);
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return OpenErrorText(path, errno);
    if (S_ISDIR(st.st_mode))
        return OpenErrorText(path, EISDIR);
    // A pipe or a device has no text to edit, and reading one may never end.
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is not a file that can be edited.").arg(Shown(path));
    // The trial open lets the system decide on permission instead of judging the mode bits.
    // O_NONBLOCK keeps it from waiting should the path have become a pipe since the stat.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return OpenErrorText(path, errno);
    ::close(fd);
    return {};
}
