// Pavilo: the companion browser. Shows the page named on its command line or in
// Settings.ini and reports to Quarn over the inter-program link.
#include "browser/debugenv.h"
#include "browser/enginestart.h"
#include "browser/browser_ids.h"
#include "browser/ui/debugrelay.h"
#include "browser/ui/paviloframe.h"
#include "foundation/app/companionbrowser.h"
#include "foundation/app/runtimesockets.h"

#include "platform/profilestore.h"
#include "platform/terminationsignals.h"
#include "platform/ui/qtprompt.h"

#include <QApplication>

#include <csignal>
#include <unistd.h>
#include <vector>

int main(int argc, char* argv[])
{
    // The engine reads its switches from the environment and the command line:
    // only Quarn's loopback debugging address may open a debugging port.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    RestrictRemoteDebugging(args);
    // The engine's sandbox cannot start as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    AddEngineStartSwitches(args);
    std::vector<QByteArray> kept;
    for (const QString& a : args)
        kept.push_back(a.toLocal8Bit());
    std::vector<char*> argvKept;
    for (QByteArray& a : kept)
        argvKept.push_back(a.data());
    argvKept.push_back(nullptr);
    int argcKept = int(kept.size());

    QApplication app(argcKept, argvKept.data());
    QApplication::setApplicationName(QStringLiteral("Pavilo"));
    QApplication::setOrganizationName(QStringLiteral("Ostrany"));
    platform::SetProfileOrganization(QStringLiteral("Ostrany"));
    platform::CQtPrompt prompt;
    platform::InstallPrompt(&prompt);
    LoadPaviloStrings();

    // What a killed copy of this program or of Quarn left in the runtime folder.
    RemoveStaleRuntimeSockets();
    // Ended by a signal (Quarn's session end, logout, kill): the event loop ends, so
    // that the link endpoint and the debugging relay remove their sockets.
    CTerminationSignals endSignals({SIGTERM, SIGHUP, SIGINT});
    QObject::connect(&endSignals, &CTerminationSignals::received, &app, [] { QCoreApplication::exit(0); });

    const QStringList rest = ProgramArguments(QApplication::arguments()).mid(1);
    pavilo::CMainFrame frame;
    if (!frame.Create(rest.isEmpty() ? QString() : rest.first()))
        return 1;
    // A debug session's protocol goes through the relay only.
    CDebugRelay relay;
    const QString address = AllowedDebuggingAddress(qEnvironmentVariable(PAVILO_DEBUG_VARIABLE));
    if (!address.isEmpty()) {
        const auto port = quint16(address.section(QLatin1Char(':'), 1).toUInt());
        relay.Start(port, CompanionDebugRelayPath(port));
    }
    frame.show();
    return QApplication::exec();
}
