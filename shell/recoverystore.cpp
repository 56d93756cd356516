#include "shell/recoverystore.h"

#include "platform/atomicfile.h"
#include "platform/profilestore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QLatin1String kDataSuffix(".data");
const QLatin1String kPathSuffix(".path");

QString WithSlash(QString folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString PathFileOf(const QString& dataFile)
{
    return dataFile.left(dataFile.size() - kDataSuffix.size()) + kPathSuffix;
}
}

CRecoveryStore::CRecoveryStore(const QString& folder) : m_folder(WithSlash(folder)) {}

QString CRecoveryStore::DefaultFolder()
{
    return QFileInfo(platform::UserProfile().FilePath()).absolutePath() + QStringLiteral("/Recovery/");
}

bool CRecoveryStore::Add(const QString& originalPath, const QByteArray& bytes)
{
    QDir dir;
    if (!dir.mkpath(m_folder))
        return false;
    // Private texts: only the user may read them.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Names sort in the order the entries were kept; a number makes each one new.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString stem;
    for (int n = 0;; ++n) {
        stem = m_folder + QStringLiteral("%1-%2-%3").arg(stamp).arg(QCoreApplication::applicationPid()).arg(n);
        if (!QFileInfo::exists(stem + kDataSuffix) && !QFileInfo::exists(stem + kPathSuffix))
            break;
    }
    if (!platform::WriteFileAtomically(stem + kDataSuffix, bytes))
        return false;
    QFile::setPermissions(stem + kDataSuffix, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!platform::WriteFileAtomically(stem + kPathSuffix, QFile::encodeName(originalPath))) {
        QFile::remove(stem + kDataSuffix);
        return false;
    }
    return true;
}

QList<CRecoveryStore::Entry> CRecoveryStore::Entries() const
{
    QList<Entry> entries;
    const QDir dir(m_folder);
    const QStringList names = dir.entryList({QStringLiteral("*") + kDataSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString data = dir.filePath(name);
        QFile pathFile(PathFileOf(data));
        if (!pathFile.open(QIODevice::ReadOnly))
            continue;
        entries.append({data, QFile::decodeName(pathFile.readAll())});
    }
    return entries;
}

QByteArray CRecoveryStore::Read(const Entry& entry) const
{
    QFile f(entry.dataFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void CRecoveryStore::Remove(const Entry& entry)
{
    QFile::remove(PathFileOf(entry.dataFile));
    QFile::remove(entry.dataFile);
}
