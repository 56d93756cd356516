/*
 * Stores where each program can be reached in the user profile and carries commands between
 * programs. An application id has two values: the program path under the id itself, and the window
 * number under the id followed by 'h'. SendToApp looks both up, tries the window, and if need be
 * starts the program and waits until a new window is registered. On the receiving side CAppLink is
 * opened first and registered second, and Close undoes both.
 */
#include "foundation/app/applink.h"
#include "foundation/app/foundation_ids.h"

#include "platform/appfolder.h"
#include "platform/localmessage.h"
#include "platform/profilestore.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
constexpr int kStartPollMs = 25;

// Holds the wait limit, 10 seconds unless SetAppLinkStartWait writes another value through the
// reference.
int& StartWaitMs()
{
    static int ms = 10000;
    return ms;
}

void ShowFailure(int failMessageId)
{
    if (failMessageId == 0)
        return;
    const QString* text = platform::FindString(failMessageId);
    platform::MessageBox(text ? *text : QString(), MB_OK | MB_ICONEXCLAMATION);
}

// Signal 0 delivers nothing and only tests for the process. ESRCH alone means that it is gone;
// another error, such as missing permission, does not. For an unknown pid the answer is false, so
// the wait runs to its time limit.
bool ProcessGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Waits until the program started as pid registers a window other than stale, at
// most the start wait. Windows keep painting and taking input meanwhile: the wait
// runs a local event loop (a plain sleep only without an application object).
LinkWindow WaitForFreshWindow(const QString& appId, LinkWindow stale, qint64 pid)
{
    QElapsedTimer clock;
    clock.start();
    LinkWindow found = 0;
    // True when the wait is over, found or not.
    auto check = [&] {
        QString p;
        LinkWindow w = 0;
        // A changed number is not enough: the endpoint must answer too, so that a message sent
        // next finds a listener.
        if (LookupAppLink(appId, p, w) && w != 0 && w != stale && IsLinkWindow(w)) {
            found = w;
            return true;
        }
        // Ends the wait with found still 0, either early because the program has exited or at the
        // time limit.
        return ProcessGone(pid) || clock.elapsed() >= StartWaitMs();
    };
    if (!QCoreApplication::instance()) {
        while (!check())
            QThread::msleep(kStartPollMs);
        return found;
    }
    if (check())
        return found;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (check())
            loop.quit();
    });
    // The loop is left only through check, whose time limit therefore bounds it as well.
    poll.start(kStartPollMs);
    loop.exec();
    return found;
}
}

bool IsKnownLinkCode(quint32 code)
{
    switch (code) {
    case LINK_CODE_OPEN:
    case LINK_CODE_OPEN_AND_FIND:
    case LINK_CODE_PAGE_LOADED:
    case LINK_CODE_DISCONNECT:
    case LINK_CODE_CLOSE:
        return true;
    default:
        return false;
    }
}

QString LinkEndpointPath(LinkWindow window)
{
    // Without a safe runtime folder there is no endpoint, and so no link.
    const QString folder = platform::RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String(kLinkEndpointPrefix) + QString::asprintf("%04u", window);
}

bool IsLinkWindow(LinkWindow window) { return window != 0 && platform::LocalEndpointAlive(LinkEndpointPath(window)); }

bool RegisterAppLink(const QString& appId, const QString& programPath, LinkWindow window)
{
    platform::CProfileStore& profile = platform::UserProfile();
    if (!profile.WriteString(QString::fromLatin1(LINK_PROFILE_KEY), appId, programPath))
        return false;
    // Written last, because WaitForFreshWindow takes a new window number as the sign that the
    // program is ready; the path is in place by then.
    return profile.WriteString(QString::fromLatin1(LINK_PROFILE_KEY), appId + 'h', QString::asprintf("%04u", window));
}

bool LookupAppLink(const QString& appId, QString& path, LinkWindow& window)
{
    const platform::CProfileStore& profile = platform::UserProfile();
    QString value;
    if (!profile.ReadString(QString::fromLatin1(LINK_PROFILE_KEY), appId, value))
        return false;
    path = value;
    window = 0;
    QString handle;
    if (profile.ReadString(QString::fromLatin1(LINK_PROFILE_KEY), appId + 'h', handle)) {
        bool ok = false;
        // Base 10 is given because the number is padded with zeros: "0042" has to read as 42, not
        // as octal.
        const uint n = handle.toUInt(&ok, 10);
        window = ok ? n : 0;
    }
    return true;
}

bool UnregisterAppLink(const QString& appId, LinkWindow window)
{
    QString path;
    LinkWindow current = 0;
    if (!LookupAppLink(appId, path, current) || current != window)
        return false;
    platform::CProfileStore& profile = platform::UserProfile();
    const QString key = QString::fromLatin1(LINK_PROFILE_KEY);
    // Both deletions run before the results are combined, so a failure of the first does not skip
    // the second.
    const bool a = profile.DeleteValue(key, appId + 'h');
    const bool b = profile.DeleteValue(key, appId);
    return a && b;
}

bool SendAppCommand(LinkWindow sender, LinkWindow target, quint32 code, const QString& text)
{
    if (target == 0)
        return false;
    // An undelivered message and an answer of 0 look the same to the caller: both give false.
    quint32 answer = 0;
    if (!platform::SendLocalMessage(LinkEndpointPath(target), code, QFile::encodeName(text), sender, &answer))
        return false;
    return answer != 0;
}

void SetAppLinkStartWait(int milliseconds) { StartWaitMs() = milliseconds; }

bool SendToApp(const QString& appId, LinkWindow sender, quint32 code, const QString& text, bool startIfMissing,
               int failMessageId)
{
    QString path;
    LinkWindow window = 0;
    if (!LookupAppLink(appId, path, window)) {
        path.clear();
        window = 0;
        // Only this program can be found without a registration, next to the running executable;
        // for others a missing path value ends the call.
        if (appId == QLatin1String(LINK_APP_FENNIC)) {
            const QString fallback = platform::ExecutableFolder() + QLatin1String(LINK_FENNIC_PROGRAM);
            if (QFileInfo::exists(fallback))
                path = fallback;
        }
        if (path.isEmpty()) {
            ShowFailure(failMessageId);
            return false;
        }
    }
    if (IsLinkWindow(window) && SendAppCommand(sender, window, code, text))
        return true;
    if (!startIfMissing)
        return false;

    // The wait below lets the user repeat the command: one start per program at a time.
    static QStringList starting;
    // The list has no lock, so these calls belong on one thread.
    if (starting.contains(appId))
        return false;
    qint64 pid = 0;
    if (!QProcess::startDetached(path, {}, QString(), &pid)) {
        ShowFailure(failMessageId);
        return false;
    }
    // A program just started needs a moment before its endpoint exists; the values
    // of its previous run name a window that is gone, so wait for a fresh one.
    starting.append(appId);
    const LinkWindow fresh = WaitForFreshWindow(appId, window, pid);
    // Removed whether or not a window appeared; an id left in the list would block later starts.
    starting.removeOne(appId);
    if (fresh != 0)
        return SendAppCommand(sender, fresh, code, text);
    ShowFailure(failMessageId);
    return false;
}

CAppLink::CAppLink(QObject* parent) : QObject(parent) {}

CAppLink::~CAppLink() { Close(); }

bool CAppLink::Open(Handler handler, LinkWindow window)
{
    // Withdraws an earlier registration and endpoint first, so the object can be opened again,
    // even with the same window number.
    Close();
    if (window == 0)
        window = LinkWindow(::getpid());
    auto server = std::make_unique<platform::CLocalMessageServer>();
    server->SetCodeFilter(&IsKnownLinkCode);
    // The lambda keeps its own copy of the handler. Without a handler the answer is 0, which the
    // sender sees as failure.
    server->SetHandler([handler](quint32 code, const QByteArray& text, quint64 sender) -> quint32 {
        return handler ? handler(code, text, LinkWindow(sender)) : 0;
    });
    if (!server->Listen(LinkEndpointPath(window)))
        return false;
    // Kept only once it listens, so a failed Open leaves the object closed, with window 0.
    m_server = std::move(server);
    m_window = window;
    return true;
}

bool CAppLink::Register(const QString& appId, const QString& programPath)
{
    if (!IsOpen())
        return false;
    if (!RegisterAppLink(appId, programPath, m_window))
        return false;
    m_registeredId = appId;
    return true;
}

void CAppLink::Close()
{
    // Comes before the resets, since it needs m_window, and before the endpoint closes, so that
    // the profile stops naming it first. A second Close finds no id and does nothing here.
    if (!m_registeredId.isEmpty())
        UnregisterAppLink(m_registeredId, m_window);
    m_registeredId.clear();
    m_server.reset();
    m_window = 0;
}

bool CAppLink::IsOpen() const { return m_server && m_server->IsListening(); }
