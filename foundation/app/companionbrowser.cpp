#include "foundation/app/companionbrowser.h"

#include "foundation/app/foundation_ids.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/settings/inifile.h"
#include "platform/appfolder.h"

#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QList>
#include <QTcpServer>

#include <algorithm>
#include <csignal>

namespace {
const char kDebugVariable[] = "QTWEBENGINE_REMOTE_DEBUGGING";
const char kProgram[] = "Pavilo";

// The debug sessions' browsers this program started.
QList<qint64>& StartedBrowsers()
{
    static QList<qint64> pids;
    return pids;
}

// Whether the process still runs the companion browser (its number may have been
// given to another program since).
bool RunsCompanionBrowser(qint64 pid)
{
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return !exe.isEmpty() && QFileInfo(exe).fileName() == QLatin1String(kProgram);
}
}

QProcessEnvironment CompanionBrowserEnvironment(quint16 debugPort, bool holdPage)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QLatin1String(kDebugVariable));
    env.remove(QLatin1String(kCompanionHoldVariable));
    if (debugPort != 0) {
        env.insert(QLatin1String(kDebugVariable), QStringLiteral("127.0.0.1:%1").arg(debugPort));
        if (holdPage)
            env.insert(QLatin1String(kCompanionHoldVariable), QStringLiteral("1"));
    }
    return env;
}

QString CompanionDebugRelayPath(quint16 debugPort)
{
    const QString folder = platform::RuntimeFolder();
    return folder.isEmpty() || debugPort == 0 ? QString() : folder + QStringLiteral("ostrany-devtools-%1").arg(debugPort);
}

quint16 FreeLoopbackPort()
{
    // The browser binds the port only once it has started. A port the system hands out for
    // port 0 lies in its ephemeral range, where any other program's next connection or listener
    // may take it meanwhile; a free port below that range stays free until the browser binds it.
    constexpr quint16 kFirst = 20000, kEnd = 32000;
    for (int attempt = 0; attempt < 64; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(int(kFirst), int(kEnd)));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool StartCompanionBrowser(const QString& page, quint16 debugPort, qint64* pid, bool holdPage)
{
    CIniFile* settings = GetSettings();
    if (settings->GetFileName().isEmpty())
        settings->Load(GetAppFolder() + QLatin1String(kSettingsFile));
    settings->SetString(QStringLiteral("Pavilo"), QStringLiteral("Open"), page);
    if (!settings->Save())
        return false;
    QProcess process;
    process.setProgram(GetAppFolder() + QLatin1String(kProgram));
    process.setProcessEnvironment(CompanionBrowserEnvironment(debugPort, holdPage));
    qint64 started = 0;
    if (!process.startDetached(&started))
        return false;
    if (pid)
        *pid = started;
    if (debugPort != 0) {
        QList<qint64>& pids = StartedBrowsers();
        pids.erase(std::remove_if(pids.begin(), pids.end(), [](qint64 p) { return !RunsCompanionBrowser(p); }),
                   pids.end());
        pids << started;
    }
    return true;
}

int EndStartedCompanionBrowsers()
{
    int asked = 0;
    for (qint64 pid : std::as_const(StartedBrowsers()))
        if (RunsCompanionBrowser(pid) && ::kill(pid_t(pid), SIGTERM) == 0)
            ++asked;
    StartedBrowsers().clear();
    return asked;
}
