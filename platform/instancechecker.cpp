#include "platform/instancechecker.h"
#include "platform/appfolder.h"
#include "platform/atomicfile.h"
#include "platform/localmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace platform {
namespace {
// How long a copy waits for another one that is starting at the same moment.
constexpr int kStartupWaitMs = 30000;

std::unique_ptr<QLockFile>& HeldInstanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// The endpoint file written by this copy, removed when it gives up the lock.
QString& WrittenEndpointFile()
{
    static QString path;
    return path;
}

// The process id at the end of an endpoint path ("...-<pid>"); 0 when there is none.
qint64 ProcessOfEndpoint(const QString& endpoint)
{
    static const QRegularExpression tail(QStringLiteral("-(\\d+)$"));
    const QRegularExpressionMatch m = tail.match(endpoint);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

QString SafeName(const QString& name)
{
    QString out;
    for (const QChar c : name)
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == '-' || c == '_' || c == '.' ? c : QChar('_');
    return out;
}
}

CInstanceChecker::CInstanceChecker(const QString& instanceName) : m_name(SafeName(instanceName))
{
    // Without a safe runtime folder every copy runs on its own.
    if (FilePath("").isEmpty())
        return;
    m_startup = std::make_unique<QLockFile>(FilePath(".startup.lock"));
    // A start-up takes well under this; a holder that died is noticed by its process id.
    m_startup->setStaleLockTime(kStartupWaitMs);
    if (!m_startup->tryLock(kStartupWaitMs))
        m_startup.reset();
}

CInstanceChecker::~CInstanceChecker()
{
    if (m_startup)
        m_startup->unlock();
}

QString CInstanceChecker::FilePath(const char* suffix) const
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + m_name + QLatin1String(suffix);
}

bool CInstanceChecker::PreviousInstanceRunning()
{
    if (m_instance && m_instance->isLocked())
        return false;
    if (FilePath("").isEmpty())
        return false;
    m_instance = std::make_unique<QLockFile>(FilePath(".lock"));
    // Never stale by age: the first copy may run for weeks. Stale only when its process is gone.
    m_instance->setStaleLockTime(0);
    if (m_instance->tryLock(0))
        return false;
    const bool held = m_instance->error() == QLockFile::LockFailedError;
    m_instance.reset();
    return held;
}

QString CInstanceChecker::FirstInstanceEndpoint() const
{
    if (FilePath("").isEmpty())
        return {};
    QFile f(FilePath(".instance"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QFile::decodeName(f.readAll().trimmed());
}

bool CInstanceChecker::ActivatePreviousInstance(const QByteArray& text, quint32 code, int timeoutMs)
{
    const QString endpoint = FirstInstanceEndpoint();
    quint32 answer = 0;
    return SendLocalMessage(endpoint, code, text, 0, &answer, timeoutMs) && answer != 0;
}

bool CInstanceChecker::TrackFirstInstanceRunning(const QString& endpointPath)
{
    if (!m_instance || !m_instance->isLocked() || FilePath("").isEmpty())
        return false;
    if (!WriteFileAtomically(FilePath(".instance"), QFile::encodeName(endpointPath)))
        return false;
    HeldInstanceLock() = std::move(m_instance);
    WrittenEndpointFile() = FilePath(".instance");
    return true;
}

void CInstanceChecker::RemoveStaleFiles()
{
    if (FilePath("").isEmpty())
        return;
    // A lock whose holder is gone would be taken over anyway; removing it now keeps
    // the runtime folder from collecting the leftovers of killed copies.
    const QString lockPath = FilePath(".lock");
    if (QFileInfo::exists(lockPath) && !(m_instance && m_instance->isLocked())) {
        QLockFile lock(lockPath);
        qint64 pid = 0;
        QString host, app;
        if (lock.getLockInfo(&pid, &host, &app) && !ProcessRunning(pid))
            lock.removeStaleLockFile();
    }
    const QString endpointFile = FilePath(".instance");
    const qint64 pid = ProcessOfEndpoint(FirstInstanceEndpoint());
    // The file of a copy that ended; one without a process id in it is left alone.
    if (pid > 0 && !ProcessRunning(pid) && !QFileInfo::exists(lockPath))
        QFile::remove(endpointFile);
}

void ReleaseFirstInstance()
{
    if (HeldInstanceLock()) {
        HeldInstanceLock()->unlock();
        if (!WrittenEndpointFile().isEmpty())
            QFile::remove(WrittenEndpointFile());
    }
    HeldInstanceLock().reset();
    WrittenEndpointFile().clear();
}
}
