#pragma once
// Starting the companion browser Pavilo on a page: the page goes into Settings.ini
// ("Pavilo" "Open"), where Pavilo reads it, and Pavilo starts from the program
// folder. A debug session gets a remote-debugging endpoint on the loopback
// address at a port chosen for that session; other starts get none.
#include <QProcessEnvironment>
#include <QString>

// Set in Pavilo's environment when it should show an empty page until the debugger
// opens the page to open (a debug session that must see the page's first load).
inline constexpr char kCompanionHoldVariable[] = "PAVILO_HOLD_PAGE";

// Pavilo's environment: this process's, without any debugging request of its own,
// plus the loopback endpoint when debugPort is not 0 (and the hold request with it).
QProcessEnvironment CompanionBrowserEnvironment(quint16 debugPort, bool holdPage = false);

// Where Pavilo relays the debugging protocol of the session on debugPort: a socket in
// the user's private runtime folder (empty without one). The loopback port itself
// serves only Pavilo's own connection.
QString CompanionDebugRelayPath(quint16 debugPort);

// A loopback port that is free at the moment (0 when none could be found).
quint16 FreeLoopbackPort();

// Writes the page to the settings (and saves them), then starts Pavilo. False when
// the settings cannot be written or the program cannot be started.
// A browser started for a debug session (debugPort not 0) is remembered until it ends.
bool StartCompanionBrowser(const QString& page, quint16 debugPort = 0, qint64* pid = nullptr, bool holdPage = false);

// Asks every browser this program started for a debug session, and that still runs,
// to end (SIGTERM): the program's session ends and must leave no browser, port or
// socket behind. The number asked.
int EndStartedCompanionBrowsers();
