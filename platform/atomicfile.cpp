#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A sync that fails for lack of room or a device error means the bytes may not be
// on disk; file systems that cannot sync at all are no failure.
bool SyncFailed(int fd, int* why)
{
    if (::fsync(fd) == 0)
        return false;
    if (errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return false;
    *why = errno;
    return true;
}

bool WriteAt(int fd, const char* data, qint64 size, int* why)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *why = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

bool ReadWhole(int fd, qint64 size, QByteArray& out)
{
    out.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out.data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    out.truncate(done);
    return true;
}
}

bool WriteFileInPlace(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, SystemReason(errno));
        return false;
    }
    auto fail = [&](int why) {
        ::close(fd);
        SetError(error, SystemReason(why));
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL);
    // The old bytes are kept to put back when the new ones do not all fit.
    QByteArray old;
    if (!ReadWhole(fd, qint64(st.st_size), old))
        return fail(errno);
    if (bytes.size() > old.size()) {
        const int r = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL)
            return fail(r);
    }
    int why = 0;
    if (!WriteAt(fd, bytes.constData(), bytes.size(), &why) || ::ftruncate(fd, off_t(bytes.size())) != 0
        || SyncFailed(fd, &why)) {
        if (why == 0)
            why = errno;
        int ignored = 0;
        const bool restored = WriteAt(fd, old.constData(), old.size(), &ignored)
                              && ::ftruncate(fd, off_t(old.size())) == 0 && !SyncFailed(fd, &ignored);
        ::close(fd);
        SetError(error, restored ? SystemReason(why)
                                 : SystemReason(why) + QStringLiteral(" (the old contents could not be put back)"));
        return false;
    }
    if (::close(fd) != 0) {
        SetError(error, SystemReason(errno));
        return false;
    }
    return true;
}

namespace {
bool WriteAtomically(const QString& path, const QByteArray& bytes, QString* error, bool ownerOnly)
{
    if (const QString problem = WriteAccessProblem(path); !problem.isEmpty()) {
        SetError(error, problem);
        return false;
    }
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a file-size limit) shows here
    // and never reaches the rename: a buffered last piece fails only inside commit(),
    // which then still reports success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A folder that takes no new file (no write permission, no free inode) may
        // still hold a file that can be rewritten where it stands. Other failures
        // (a name too long for the temporary file's suffix) are reported as they are.
        const QFileInfo info(path);
        if (info.isFile()) {
            QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.qs-XXXXXX"));
            if (!probe.open()) {
                if (ownerOnly)
                    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                return WriteFileInPlace(path, bytes, error);
            }
        }
        SetError(error, file.errorString());
        return false;
    }
    // The temporary file becomes the file: its mode is the one the file keeps.
    if (ownerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        SetError(error, SystemReason(errno));
        file.cancelWriting();
        return false;
    }
    // Written through the descriptor so that a short write gives its own reason.
    int why = 0;
    if (!WriteAt(file.handle(), bytes.constData(), bytes.size(), &why) || SyncFailed(file.handle(), &why)) {
        SetError(error, SystemReason(why));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        SetError(error, file.errorString());
        return false;
    }
    return true;
}
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return WriteAtomically(path, bytes, error, false);
}

bool WritePrivateFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return WriteAtomically(path, bytes, error, true);
}

bool MakeOwnerOnlyFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool WriteAllChecked(QIODevice& device, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    if (auto* file = qobject_cast<QFileDevice*>(&device))
        return file->flush();
    return true;
}

QString WriteAccessProblem(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return errno == ENOENT || native.isEmpty() ? QString() : SystemReason(errno);
    if (S_ISDIR(st.st_mode))
        return SystemReason(EISDIR);
    // The effective identity, which opening the file uses; plain access() asks for
    // the real one.
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
        return SystemReason(errno);
    return QString();
}
}
