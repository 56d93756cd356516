// Pavilo and Quarn as the built programs, each in its own process, talking over
// the inter-program link: the load report, the close sequence, handing the shown
// file to the editor (also when the editor must be started first), and the
// debugging endpoint that only a debug session opens.
#include "browser/ui/oskadiview.h"
#include "browser/ui/paviloframe.h"
#include "foundation/app/applink.h"
#include "foundation/app/companionbrowser.h"
#include "pavilotest.h"
#include "platform/profilestore.h"
#include "support/testenv.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <iostream>
#include <memory>

using pavilotest::WaitFor;
using pavilotest::WritePage;

namespace {
// The folder comes from the build as a string literal, so it is joined to the program's name at
// compile time.
const QString kQuarn = QStringLiteral(QUARN_APP_DIR "/Quarn");
const QString kPavilo = QStringLiteral(QUARN_APP_DIR "/Pavilo");

// Signal 0 delivers nothing and only tests whether the process can be signalled. Zero and negative
// numbers are ruled out first, because kill takes them for groups of processes. A process that
// ended but was not yet collected by its parent still counts as alive.
bool Alive(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

// Runs the real programs and watches them from outside: through the link's registrations, through
// the trace file that Quarn writes, and through their sockets. Process numbers go into started as
// soon as they are known, so TearDown can end them even when an assertion leaves the test early.
class TwoPrograms : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pavilotest::PrepareEngine();
        LoadPaviloStrings();
    }
    void SetUp() override
    {
        // Skipping here leaves out the test's body but not TearDown, which must therefore cope
        // with no Quarn and an empty list.
        if (!QFileInfo(kQuarn).isExecutable() || !QFileInfo(kPavilo).isExecutable())
            GTEST_SKIP() << "the programs are not built";
        // Cleared before and after each test, so that what one test's programs stored there does
        // not reach the next.
        platform::UserProfile().DeleteKey("Software/Ostrany");
        QFile::remove(testenv::AppFolder() + "Settings.ini");
        // Pavilo starts from the program folder, as Quarn starts it.
        QFile::remove(testenv::AppFolder() + "Pavilo");
        // Creating a link fails where the name is already taken, so the one from an earlier test
        // is removed first.
        ASSERT_TRUE(QFile::link(kPavilo, testenv::AppFolder() + "Pavilo"));
        // The environment of this process is inherited by the programs it starts, which so share
        // the test's temporary data folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        qputenv("QUARN_NO_SPLASH", "1");
    }
    void TearDown() override
    {
        // Programs this test started, directly or through the link.
        for (qint64 pid : started)
            if (Alive(pid))
                ::kill(pid_t(pid), SIGKILL);
        // Quarn is waited for after the kill, so it is gone before the stored key is removed
        // below.
        if (quarn) {
            quarn->kill();
            quarn->waitForFinished(5000);
        }
        platform::UserProfile().DeleteKey("Software/Ostrany");
    }

    // Returns once Quarn is registered on the link under its own process number; a message sent
    // earlier might find no receiver. The assertions leave only this method, not the test that
    // called it.
    void StartQuarn()
    {
        quarn = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The trace goes to a file in the test's folder. The variable is set for this process
        // alone, so a Pavilo started later does not get it from here.
        env.insert("QUARN_TRACE", Trace());
        quarn->setProcessEnvironment(env);
        quarn->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        quarn->start(kQuarn, {});
        ASSERT_TRUE(quarn->waitForStarted(10000));
        ASSERT_TRUE(WaitRegistered("QUARN", quarn->processId()));
    }
    // Waits until the program is found under its link name, belongs to the process asked for (0
    // takes any) and has a window that still exists. The last two conditions keep an entry left by
    // an ended program from passing as the new one.
    static bool WaitRegistered(const char* id, qint64 pid, int ms = 20000)
    {
        return WaitFor(
            [&] {
                QString path;
                LinkWindow w = 0;
                return LookupAppLink(id, path, w) && (pid == 0 || w == LinkWindow(pid)) && IsLinkWindow(w);
            },
            ms);
    }
    // Gives the registered window, or 0 when there is none, without asking whether it still
    // exists.
    static LinkWindow Registered(const char* id)
    {
        QString path;
        LinkWindow w = 0;
        return LookupAppLink(id, path, w) ? w : 0;
    }
    // As the title can be right before the load is done, the view's location must have caught up
    // with its address as well.
    static bool Loaded(pavilo::CMainFrame& frame, const QString& title)
    {
        COskadiView* view = frame.GetView();
        return WaitFor([&] { return view->title() == title && view->GetCurrentLocation() == view->url(); });
    }
    QString Trace() const { return dir.filePath("quarn.trace"); }
    // Reads the whole file again at each look. The lines asked for end in a line feed, so one that
    // is half written or merely begins alike does not match.
    bool WaitForTrace(const QByteArray& line, int ms = 20000)
    {
        return WaitFor([&] { return testenv::ReadFile(Trace()).contains(line); }, ms);
    }

    QTemporaryDir dir;
    std::unique_ptr<QProcess> quarn;
    QList<qint64> started;
};
}

TEST_F(TwoPrograms, QuarnHearsThePageLoadedAndPaviloClosesOnRequest)
{
    StartQuarn();
    // The second name has a space and a fragment, which shows that the path is encoded in the
    // report while the fragment is kept.
    const struct {
        const char* name;
        const char* suffix;
    } cases[] = {{"plain.html", ""}, {"with blank.html", "#fragment"}};
    for (const auto& c : cases) {
        const QString page = WritePage(dir.path(), c.name, "Debugged", "<script>var x = 1;</script>text");
        // The page on the command line: Quarn, running beside this test, owns Settings.ini.
        QProcess pavilo;
        pavilo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pavilo.start(kPavilo, {page + c.suffix});
        ASSERT_TRUE(pavilo.waitForStarted(10000));
        const qint64 pid = pavilo.processId();
        started << pid;
        ASSERT_TRUE(WaitRegistered("PVL", pid));
        // For the second case this is link 3, then the file URL ending in
        // with%20blank.html#fragment.
        const QByteArray expected = "link 3 " + QUrl::fromLocalFile(page).toEncoded() + c.suffix + "\n";
        ASSERT_TRUE(WaitForTrace(expected)) << testenv::ReadFile(Trace()).constData();

        QElapsedTimer t;
        t.start();
        // Sends code 5, the request to close, to whichever Pavilo is registered; the wait above
        // made sure that it is the one just started.
        EXPECT_TRUE(SendToApp("PVL", 0, 5, "close", false, 0));
        ASSERT_TRUE(pavilo.waitForFinished(10000));
        // Pavilo ended by itself and was not brought down by a signal.
        EXPECT_EQ(pavilo.exitStatus(), QProcess::NormalExit);
        std::cout << "code 5 to Pavilo's end: " << t.elapsed() << " ms\n";
        // The delay of the close sequence holds for a request over the link too, not just for the
        // window's own close.
        EXPECT_GE(t.elapsed(), 750);
        EXPECT_TRUE(testenv::ReadFile(Trace()).contains("link 4 disconnect\n"));
        EXPECT_EQ(Registered("PVL"), 0u); // removed when it ended
        // The goodbye line reads the same in both rounds, so the trace is removed; otherwise the
        // first round's line would satisfy the second.
        QFile::remove(Trace());
    }
    // Losing its browser twice has not taken Quarn down.
    EXPECT_EQ(quarn->state(), QProcess::Running);
}

TEST_F(TwoPrograms, OpenInEditorHandsTheFileToQuarn)
{
    StartQuarn();
    const QString page = WritePage(dir.path(), "hand over.html", "Hand over", "text");
    // Here Pavilo is a window in this process, so a key can be sent to it directly, while Quarn is
    // the separate program.
    pavilo::CMainFrame frame;
    ASSERT_TRUE(frame.Create(page));
    frame.show();
    ASSERT_TRUE(Loaded(frame, "Hand over"));
    QTest::keyClick(&frame, Qt::Key_F6);
    // Two steps are followed: the message reaching Quarn, then Quarn opening the file. Both lines
    // carry the plain path, blank included, not an encoded address.
    EXPECT_TRUE(WaitForTrace("link 0 " + QFile::encodeName(page) + "\n"));
    EXPECT_TRUE(WaitForTrace("open " + QFile::encodeName(page) + "\n"));
}

TEST_F(TwoPrograms, OpenInEditorStartsQuarnWhenItDoesNotRun)
{
    // Quarn ran here once: its path is known, its window is gone.
    ASSERT_TRUE(RegisterAppLink("QUARN", kQuarn, 999999));
    // Set in this process because Quarn is started by the window here, not by StartQuarn, and
    // takes its environment from it. It is removed again after the key was handled.
    qputenv("QUARN_TRACE", QFile::encodeName(Trace()));
    const QString page = WritePage(dir.path(), "start.html", "Start", "text");
    pavilo::CMainFrame frame;
    ASSERT_TRUE(frame.Create(page));
    frame.show();
    ASSERT_TRUE(Loaded(frame, "Start"));
    QTest::keyClick(&frame, Qt::Key_F6);
    qunsetenv("QUARN_TRACE");
    // While the made-up number is still registered, no new Quarn has announced itself, and that
    // number must not be killed later, as it could belong to any process.
    if (LinkWindow w = Registered("QUARN"); w != 999999)
        started << qint64(w); // the window number is the process id
    EXPECT_TRUE(WaitForTrace("open " + QFile::encodeName(page) + "\n"))
        << Registered("QUARN") << " " << testenv::ReadFile(Trace()).constData();
}

TEST_F(TwoPrograms, AnotherUserPollingTheDebuggingPortFromBeforeItOpensNeverGetsIn)
{
    const QString prober = QStringLiteral(QUARN_BINARY_DIR "/tests/programs/portprober");
    ASSERT_TRUE(QFileInfo(prober).isExecutable());
    // Another user where the test may become one; otherwise another socket of this
    // user, which the port refuses just the same.
    const bool asOther = ::geteuid() == 0 && QFileInfo(QStringLiteral("/usr/bin/setpriv")).isExecutable();
    const QString page = WritePage(dir.path(), "debug.html", "Debug", "text");
    const QByteArray pageUrl = QUrl::fromLocalFile(page).toEncoded();
    // Asks the relay for its list of targets over its local socket. Messages end in a zero byte
    // both ways, so reading goes on until one arrives or 3 seconds pass in silence. Without a
    // connection the answer is empty, which lets the caller simply try again.
    auto relayTargets = [](quint16 port) {
        QLocalSocket s;
        s.connectToServer(CompanionDebugRelayPath(port));
        if (!s.waitForConnected(2000))
            return QByteArray();
        s.write(QByteArray("{\"id\":1,\"method\":\"Target.getTargets\"}") + '\0');
        QByteArray all;
        while (!all.contains('\0') && s.waitForReadyRead(3000))
            all += s.readAll();
        return all;
    };
    // The moment between opening and filtering the port is a matter of timing, so the session is
    // run three times, each with its own port and its own prober.
    for (int session = 0; session < 3; ++session) {
        SCOPED_TRACE(session);
        // The port is merely free at this moment; nothing holds it until the browser opens it,
        // which lets the prober knock beforehand.
        const quint16 port = FreeLoopbackPort();
        ASSERT_NE(port, 0);
        QProcess poller;
        const QStringList args{QString::number(port)};
        if (asOther)
            poller.start(QStringLiteral("/usr/bin/setpriv"),
                         QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--", prober} + args);
        else
            poller.start(prober, args);
        ASSERT_TRUE(poller.waitForStarted(10000));
        ASSERT_TRUE(poller.waitForReadyRead(10000));
        // The browser is started only after this line, so the polling is known to have begun
        // before the port exists.
        ASSERT_EQ(poller.readLine(), "ready\n");

        qint64 pid = 0;
        ASSERT_TRUE(StartCompanionBrowser(page, port, &pid));
        started << pid;
        ASSERT_TRUE(WaitRegistered("PVL", pid));
        // The debugger's way in works all the while.
        QByteArray json;
        // The assignment inside the condition keeps the last answer, which the failure message
        // then shows.
        EXPECT_TRUE(WaitFor([&] { return (json = relayTargets(port)).contains(pageUrl); })) << json.constData();

        // The end of its input tells the prober to stop and print its counts, so the polling
        // covers the whole time up to here.
        poller.closeWriteChannel();
        ASSERT_TRUE(poller.waitForFinished(20000));
        // The line is cut into eight words. The numbers used below stand at 3, 5 and 7: attempts
        // refused, connections made and answers received.
        const QList<QByteArray> counts = poller.readAllStandardOutput().trimmed().split(' ');
        ASSERT_EQ(counts.size(), 8) << counts.join(' ').constData();
        // It polled from before the port opened (refused) until the session ran, and
        // never got a connection, let alone an answer.
        EXPECT_GT(counts[3].toLong(), 0) << counts.join(' ').constData();
        EXPECT_EQ(counts[5], "0") << counts.join(' ').constData();
        EXPECT_EQ(counts[7], "0") << counts.join(' ').constData();
        ::kill(pid_t(pid), SIGKILL);
        // The next session should not begin beside a browser that is still ending. The result is
        // not checked, because no assertion depends on it.
        WaitFor([&] { return !Alive(pid); }, 5000);
    }
}

TEST_F(TwoPrograms, ADebugSessionsEndpointListsThePageAndNothingElseListens)
{
    const QString page = WritePage(dir.path(), "debug.html", "Debug", "text");
    // Sends a plain web request for the target list. The result is empty when no connection is
    // made and also when one is made but nothing comes back; the check below accepts either.
    auto fetchJson = [](quint16 port) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(2000))
            return QByteArray();
        s.write("GET /json HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QByteArray all;
        while (s.waitForReadyRead(3000))
            all += s.readAll();
        return all;
    };
    // The target list as the relay in the private runtime folder gives it.
    auto relayTargets = [](quint16 port) {
        QLocalSocket s;
        s.connectToServer(CompanionDebugRelayPath(port));
        if (!s.waitForConnected(2000))
            return QByteArray();
        s.write(QByteArray("{\"id\":1,\"method\":\"Target.getTargets\"}") + '\0');
        QByteArray all;
        while (!all.contains('\0') && s.waitForReadyRead(3000))
            all += s.readAll();
        return all;
    };
    // True only if a connection is completed within a second. A refusal and a silently dropped
    // packet both count as not listening.
    auto listening = [](quint16 port) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        return s.waitForConnected(1000);
    };

    const quint16 port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    qint64 pid = 0;
    ASSERT_TRUE(StartCompanionBrowser(page, port, &pid));
    started << pid;
    ASSERT_TRUE(WaitRegistered("PVL", pid));
    QByteArray json;
    // The relay may appear a little after the registration, so the question is repeated until the
    // page is in the answer.
    EXPECT_TRUE(WaitFor([&] { return (json = relayTargets(port)).contains(QUrl::fromLocalFile(page).toEncoded()); }))
        << json.constData();
    // Only this user reaches the relay; the loopback port, which every local user can
    // reach, answers nobody once the relay is connected.
    const QFileInfo relay(CompanionDebugRelayPath(port));
    EXPECT_FALSE(relay.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                        QFileDevice::WriteOther));
    // Without the execute permission on the folder, others cannot pass through it, whatever the
    // permissions of the socket inside.
    EXPECT_FALSE(QFileInfo(relay.path()).permissions() & (QFileDevice::ExeGroup | QFileDevice::ExeOther));
    EXPECT_TRUE(fetchJson(port).isEmpty());
    ::kill(pid_t(pid), SIGKILL);
    WaitFor([&] { return !Alive(pid); }, 5000);

    // Asked for another address, or on the command line, Pavilo opens nothing. Its report
    // of the loaded page (to a stand-in for Quarn) shows that its engine is up by then.
    QList<QByteArray> reported;
    // Declared after the list its handler fills, so it is destroyed before it. It takes over the
    // name QUARN, to which Pavilo sends its reports.
    CAppLink stand;
    ASSERT_TRUE(stand.Open([&](quint32 code, const QByteArray& text, LinkWindow) {
        if (code == 3)
            reported << text;
        return 1u;
    }));
    ASSERT_TRUE(stand.Register("QUARN", "/nonexistent/Quarn"));
    const quint16 other = FreeLoopbackPort();
    QProcess direct;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Asks through the environment for the port on every network address; the command line below
    // asks for the same port a second way. Neither may open it.
    env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QStringLiteral("0.0.0.0:%1").arg(other));
    direct.setProcessEnvironment(env);
    direct.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    direct.start(kPavilo, {page, QStringLiteral("--remote-debugging-port=%1").arg(other)});
    ASSERT_TRUE(direct.waitForStarted(10000));
    started << direct.processId();
    ASSERT_TRUE(WaitRegistered("PVL", direct.processId()));
    ASSERT_TRUE(WaitFor([&] { return reported.contains(QUrl::fromLocalFile(page).toEncoded()); }, 30000));
    EXPECT_FALSE(listening(other));
    direct.kill();
    direct.waitForFinished(5000);
}

TEST_F(TwoPrograms, NoSocketOrPortIsLeftBehindWhenTheBrowserIsEndedOrKilled)
{
    const QString page = WritePage(dir.path(), "ended.html", "Ended", "text");
    auto listening = [](quint16 port) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        return s.waitForConnected(1000);
    };
    // A debug session's browser with its link endpoint and its relay.
    auto start = [&](quint16& port, qint64& pid) {
        // Both numbers go back through references, as the assertions need a function without a
        // result. A failed one leaves just this lambda, and the caller goes on.
        port = FreeLoopbackPort();
        ASSERT_NE(port, 0);
        ASSERT_TRUE(StartCompanionBrowser(page, port, &pid));
        started << pid;
        ASSERT_TRUE(WaitRegistered("PVL", pid));
        // The relay is waited for, since it may come after the registration. The link's endpoint
        // is expected to be there already, so one look is enough.
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(CompanionDebugRelayPath(port)); }, 30000));
        ASSERT_TRUE(QFileInfo::exists(LinkEndpointPath(LinkWindow(pid))));
    };
    // Two orderly ends, in which the browser has the chance to remove its own sockets. The killed
    // one follows separately below.
    const struct {
        const char* how;
        std::function<void(qint64)> end;
    } ends[] = {
        {"SIGTERM", [](qint64 pid) { ::kill(pid_t(pid), SIGTERM); }},
        // Quarn's session end asks the browsers its debug sessions started.
        {"the starter's session end", [](qint64) { EXPECT_EQ(EndStartedCompanionBrowsers(), 1); }},
    };
    for (const auto& e : ends) {
        quint16 port = 0;
        qint64 pid = 0;
        start(port, pid);
        e.end(pid);
        // The files are looked at only after the process is gone, as it removes them on its way
        // out.
        ASSERT_TRUE(WaitFor([&] { return !Alive(pid); }, 20000)) << e.how;
        EXPECT_FALSE(QFileInfo::exists(CompanionDebugRelayPath(port))) << e.how;
        EXPECT_FALSE(QFileInfo::exists(LinkEndpointPath(LinkWindow(pid)))) << e.how;
        EXPECT_FALSE(listening(port)) << e.how;
    }
    // The browsers ended in the loop are no longer counted. The count of 1 in the second case
    // likewise left out the one that SIGTERM had ended.
    EXPECT_EQ(EndStartedCompanionBrowsers(), 0);

    // Killed, it cannot clean up: the next start of the browser removes what it left.
    quint16 port = 0;
    qint64 pid = 0;
    start(port, pid);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return !Alive(pid); }, 10000));
    // No handler runs on SIGKILL, so both sockets must still lie there. Without this check the
    // test could pass with nothing to clean up.
    ASSERT_TRUE(QFileInfo::exists(LinkEndpointPath(LinkWindow(pid))));
    ASSERT_TRUE(QFileInfo::exists(CompanionDebugRelayPath(port)));
    // The relay is taken for left behind only when it is no longer new.
    const QByteArray relay = QFile::encodeName(CompanionDebugRelayPath(port));
    // The two entries are the times of last access and last change. Both are moved back by 60
    // seconds, so the test need not wait for the file to grow old.
    timespec old[2];
    ::clock_gettime(CLOCK_REALTIME, &old[0]);
    old[0].tv_sec -= 60;
    old[1] = old[0];
    // Changes the entry itself and would not follow a symbolic link to something else.
    ASSERT_EQ(::utimensat(AT_FDCWD, relay.constData(), old, AT_SYMLINK_NOFOLLOW), 0);
    QProcess next;
    next.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // An ordinary start without a debugging port is used, so the cleaning does not depend on
    // another debug session.
    next.start(kPavilo, {page});
    ASSERT_TRUE(next.waitForStarted(10000));
    started << next.processId();
    ASSERT_TRUE(WaitRegistered("PVL", next.processId()));
    // Looked at once, without waiting: the cleaning has to be finished by the time the new browser
    // is registered.
    EXPECT_FALSE(QFileInfo::exists(LinkEndpointPath(LinkWindow(pid))));
    EXPECT_FALSE(QFileInfo::exists(CompanionDebugRelayPath(port)));
    // The cleaning must tell the dead browser's endpoint from that of a running one, here its own.
    EXPECT_TRUE(QFileInfo::exists(LinkEndpointPath(LinkWindow(next.processId()))));
    next.kill();
    next.waitForFinished(5000);
}
