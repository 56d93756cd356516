/*
 * Keeps document texts as pairs of files, one with the bytes and one with the original path,
 * sharing a stem of folder, prefix and key. Put makes the folder ready if it is the program's own,
 * then writes both files through a temporary file and a rename. Entries finds the pairs again by
 * listing the data files and looking up each partner. The objects hold only the folder, the prefix
 * and the ownership flag, so a store built later with the same folder and prefix sees the same
 * entries.
 */
#include "shell/recoverystore.h"

#include "platform/appfolder.h"
#include "platform/profilestore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QLatin1String kDataSuffix(".data");
const QLatin1String kPathSuffix(".path");

// An empty folder stays empty rather than becoming "/", so that Put can refuse it and Entries can
// return nothing instead of working in the root folder.
QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

// Expects a name that ends in ".data": the suffix is cut by length, without a check, so "k.data"
// gives "k.path".
QString PathFileOf(const QString& dataFile)
{
    return dataFile.left(dataFile.size() - kDataSuffix.size()) + kPathSuffix;
}

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The bytes into a new file that only the user may read, made beside path and renamed
// over it once every byte is on disk: a reader never sees a partial or readable copy.
bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* error)
{
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp" + QByteArray::number(QCoreApplication::applicationPid());
    // The process id in the name keeps two running programs from writing the same temporary file.
    // O_NOFOLLOW makes the open fail on a symbolic link of that name instead of writing to its
    // target.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = SystemError(errno);
        return false;
    }
    // An old temporary file of this name keeps its mode through O_CREAT.
    bool ok = ::fchmod(fd, 0600) == 0;
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    // write may take only part of the bytes, so the loop moves on by what was taken. A signal only
    // repeats the call; a result of 0 counts as failure, which keeps the loop from running
    // forever.
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            at += n;
            left -= n;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    // close can change errno, so the reason of a failed write or fsync is kept before it.
    const int writeError = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.constData(), target.constData()) == 0)
        return true;
    *error = SystemError(ok ? errno : writeError);
    ::unlink(temp.constData());
    return false;
}

bool MakeOwnFolder(const QString& folder, QString* error)
{
    // The folders above are made with the usual rights; only the last one is made and held at
    // 0700.
    const QString parent = QFileInfo(QDir::cleanPath(folder)).absolutePath();
    if (!QDir().mkpath(parent)) {
        *error = QStringLiteral("%1 cannot be created").arg(parent);
        return false;
    }
    // cleanPath also drops the trailing '/', with which lstat would follow a symbolic link and
    // report its target. Without it, a link in the folder's place is refused below.
    const QByteArray name = QFile::encodeName(QDir::cleanPath(folder));
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *error = SystemError(errno);
        return false;
    }
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("%1 is not a folder").arg(QDir::cleanPath(folder));
        return false;
    }
    // Private texts: only the user may list them (an older folder may be wider).
    if ((st.st_mode & 0777) != 0700 && ::chmod(name.constData(), 0700) != 0) {
        *error = SystemError(errno);
        return false;
    }
    return true;
}
}

CRecoveryStore::CRecoveryStore(const QString& folder, const QString& prefix, bool ownFolder)
    : m_folder(WithSlash(folder)), m_prefix(prefix), m_ownFolder(ownFolder)
{
}

QString CRecoveryStore::DefaultFolder()
{
    return QFileInfo(platform::UserProfile().FilePath()).absolutePath() + QStringLiteral("/Recovery/");
}

QString CRecoveryStore::RuntimeFolder()
{
    const QString runtime = platform::RuntimeFolder();
    // The name is joined directly, so the platform's folder has to end in '/'.
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("Quarn-Recovery/");
}

CRecoveryStore CRecoveryStore::BesideDocument(const QString& documentPath)
{
    const QFileInfo info(documentPath);
    // For "/d/a.js" the store is "/d/" with the prefix ".a.js.recovery-". The document's name in
    // the prefix keeps the entries of neighbouring documents apart.
    return CRecoveryStore(info.absolutePath(), QLatin1Char('.') + info.fileName() + QStringLiteral(".recovery-"), false);
}

QList<CRecoveryStore> CRecoveryStore::Places(const QStringList& documentPaths)
{
    QList<CRecoveryStore> places{CRecoveryStore(DefaultFolder())};
    if (!RuntimeFolder().isEmpty())
        places.append(CRecoveryStore(RuntimeFolder()));
    QStringList seen;
    for (const QString& path : documentPaths) {
        // Paths are compared in absolute, cleaned form, so "/d/x/../a.js" and "/d/a.js" give one
        // place and their entries are not listed twice.
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (path.isEmpty() || seen.contains(clean))
            continue;
        seen.append(clean);
        places.append(BesideDocument(clean));
    }
    return places;
}

QString CRecoveryStore::NewKey()
{
    // The UTC time comes first with a fixed 17 digits, so sorting by name follows time and no
    // change to summer time disturbs it. The process id and the serial number tell apart keys made
    // in the same millisecond.
    static std::atomic<int> serial{0};
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")))
        .arg(QCoreApplication::applicationPid())
        .arg(serial++);
}

bool CRecoveryStore::Add(const QString& originalPath, const QByteArray& bytes, QString* error)
{
    QString key;
    do
        key = NewKey();
    while (QFileInfo::exists(m_folder + m_prefix + key + kDataSuffix));
    return Put(key, originalPath, bytes, nullptr, error);
}

bool CRecoveryStore::Put(const QString& key, const QString& originalPath, const QByteArray& bytes, QString* dataFile,
                         QString* error)
{
    QString problem;
    // The helpers write their reason without a null check, so they get a local text when the
    // caller wants none.
    QString* why = error ? error : &problem;
    if (m_folder.isEmpty()) {
        *why = QStringLiteral("there is no such folder");
        return false;
    }
    if (m_ownFolder && !MakeOwnFolder(m_folder, why))
        return false;
    const QString stem = m_folder + m_prefix + key;
    // The data file goes first: for a new key, a stop before the path file is written leaves data
    // without a partner, which Entries passes over.
    if (!WritePrivateFile(stem + kDataSuffix, bytes, why))
        return false;
    if (!WritePrivateFile(stem + kPathSuffix, QFile::encodeName(originalPath), why)) {
        QFile::remove(stem + kDataSuffix);
        return false;
    }
    if (dataFile)
        *dataFile = stem + kDataSuffix;
    return true;
}

QList<CRecoveryStore::Entry> CRecoveryStore::Entries() const
{
    QList<Entry> entries;
    if (m_folder.isEmpty())
        return entries;
    const QDir dir(m_folder);
    // Hidden is needed because the entries beside a document start with a dot.
    const QStringList names =
        dir.entryList({m_prefix + QLatin1Char('*') + kDataSuffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString data = dir.filePath(name);
        QFile pathFile(PathFileOf(data));
        if (!pathFile.open(QIODevice::ReadOnly))
            continue;
        // An empty path file is valid and stands for a document that was never saved.
        entries.append({data, QFile::decodeName(pathFile.readAll())});
    }
    return entries;
}

QByteArray CRecoveryStore::Read(const Entry& entry) const
{
    QFile f(entry.dataFile);
    // A file that cannot be opened and a kept text of no bytes both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void CRecoveryStore::Remove(const Entry& entry)
{
    // The path file goes first, because without it the entry no longer counts, even if the data
    // file is left behind.
    QFile::remove(PathFileOf(entry.dataFile));
    QFile::remove(entry.dataFile);
}
