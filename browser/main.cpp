// Pavilo: the companion browser. Shows the page named on its command line or in
// Settings.ini and reports to Quarn over the inter-program link.
#include "browser/debugenv.h"
#include "browser/debugport.h"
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

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// Every listen() of the process, the web engine's included, comes here first: the
// debugging port gets its filter before it can take a single connection.
extern "C" __attribute__((visibility("default"))) int listen(int fd, int backlog) noexcept
{
    if (!debugport::BeforeListen(fd)) {
        errno = EACCES;
        return -1;
    }
    return int(::syscall(SYS_listen, fd, backlog));
}

int main(int argc, char* argv[])
{
    // The engine reads its switches from the environment and the command line:
    // only Quarn's loopback debugging address may open a debugging port.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    RestrictRemoteDebugging(args);
    // Pavilo's own client address is taken before the engine can open the port.
    const QString address = AllowedDebuggingAddress(qEnvironmentVariable(PAVILO_DEBUG_VARIABLE));
    const auto port = quint16(address.section(QLatin1Char(':'), 1).toUInt());
    // Without a private folder for the relay, or without a client address, there is no
    // port at all rather than one the debugger cannot use or others could.
    const QString relayPath = port ? CompanionDebugRelayPath(port) : QString();
    quint16 clientPort = 0;
    const int clientFd = !relayPath.isEmpty() ? debugport::BindClient(clientPort) : -1;
    if (port && clientFd < 0) {
        qunsetenv(PAVILO_DEBUG_VARIABLE);
        qunsetenv(kCompanionHoldVariable); // only a debugger can end the hold
        fprintf(stderr, "Pavilo: the debugging connection cannot be opened privately; the page is shown without it\n");
    }
    debugport::Guard(port, clientPort);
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
    if (clientFd >= 0)
        relay.Start(port, relayPath, clientFd);
    frame.show();
    return QApplication::exec();
}
