#include "foundation/app/companionbrowser.h"

#include "foundation/app/foundation_ids.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/settings/inifile.h"
#include "platform/appfolder.h"

#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>

namespace {
const char kDebugVariable[] = "QTWEBENGINE_REMOTE_DEBUGGING";
const char kProgram[] = "Pavilo";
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
    return process.startDetached(pid);
}
