/*
 * Checks how a starting program finds a copy of itself that already runs, hands its text over, and
 * clears away what a dead copy left behind. A start builds a CInstanceChecker for a name and asks
 * PreviousInstanceRunning; it then either registers its own endpoint or sends to the registered
 * one. The role of first copy belongs to the process and outlives the checker object, so each test
 * has to end it with ReleaseFirstInstance. The files involved lie in RuntimeFolder() under the
 * name with its blanks turned into underscores, and dead copies are played by forked children that
 * are killed.
 */
#include "platform/appfolder.h"
#include "platform/instancechecker.h"
#include "platform/localmessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {
// Gives the role back on every way out, also when a failed ASSERT returns early; otherwise the
// lock would stay held for the rest of the test program.
struct ReleaseAtEnd {
    ~ReleaseAtEnd() { ReleaseFirstInstance(); }
};
}

TEST(InstanceChecker, SecondStartFindsTheFirstAndHandsItsTextOver)
{
    ReleaseAtEnd cleanup;
    const QString name = "Ostrany Tolvane App (test 1)";
    CLocalMessageServer first;
    QByteArray received;
    // 99 is not what the sender passes, so the 0 expected at the end must have come through the
    // handler.
    quint32 receivedCode = 99;
    first.SetHandler([&](quint32 code, const QByteArray& text, quint64) {
        receivedCode = code;
        received = text;
        return 1u;
    });
    ASSERT_TRUE(first.Listen(RuntimeFolder() + "ic-first"));
    {
        // This checker is gone before the second start begins, so the registration has to survive
        // it.
        CInstanceChecker checker(name);
        EXPECT_FALSE(checker.PreviousInstanceRunning());
        ASSERT_TRUE(checker.TrackFirstInstanceRunning(first.EndpointPath()));
    }
    // The second copy runs elsewhere; here a thread stands in for it.
    std::atomic<int> state{0};
    // The outcome is coded in state: 1 if no first copy was found, 2 if the text was delivered, 3
    // if sending failed. Any of them ends the loop below.
    std::thread second([&] {
        CInstanceChecker checker(name);
        if (!checker.PreviousInstanceRunning()) {
            state = 1;
            return;
        }
        state = checker.ActivatePreviousInstance("/home/u/b.js", 0) ? 2 : 3;
    });
    // The server answers from this thread's event loop. Joining at once would leave the sender
    // waiting for an answer nobody gives.
    while (state == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    second.join();
    EXPECT_EQ(state, 2);
    EXPECT_EQ(receivedCode, 0u);
    EXPECT_EQ(received, QByteArray("/home/u/b.js"));
}

TEST(InstanceChecker, AfterTheFirstEndsTheNextStartIsFirstAgain)
{
    const QString name = "ic test 2";
    {
        CInstanceChecker checker(name);
        ASSERT_FALSE(checker.PreviousInstanceRunning());
        // Nothing listens at this path; only the registration exists.
        ASSERT_TRUE(checker.TrackFirstInstanceRunning(RuntimeFolder() + "ic-nowhere"));
    }
    {
        CInstanceChecker checker(name);
        // The process still holds the role although the first checker is gone, so a copy is
        // reported.
        EXPECT_TRUE(checker.PreviousInstanceRunning());
        // Its endpoint is gone: nothing can be handed over.
        EXPECT_FALSE(checker.ActivatePreviousInstance("x", 0, 500));
    }
    ReleaseFirstInstance();
    CInstanceChecker checker(name);
    EXPECT_FALSE(checker.PreviousInstanceRunning());
}

TEST(InstanceChecker, LocksLeftByACrashedCopyAreTakenOver)
{
    const QString name = "ic test 3";
    // The child reports through the pipe once it holds its locks, so the kill cannot come too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The crashing copy: holds both locks as a start-up in progress would, then dies hard.
        QLockFile startup(RuntimeFolder() + "ic_test_3.startup.lock");
        // The names must match those the checker derives from "ic test 3"; with others the test
        // would pass without meeting a left-over lock.
        QLockFile instance(RuntimeFolder() + "ic_test_3.lock");
        const bool ok = startup.tryLock(0) && instance.tryLock(0);
        (void)!::write(ready[1], ok ? "1" : "0", 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The child is killed, which runs no destructor, and then reaped: until that, its process
    // number would still exist and its locks could look held.
    ASSERT_EQ(c, '1');
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    CInstanceChecker checker(name); // would wait 30 s on a start-up lock it could not take over
    EXPECT_FALSE(checker.PreviousInstanceRunning());
    EXPECT_TRUE(checker.TrackFirstInstanceRunning(RuntimeFolder() + "ic-3"));
    ReleaseFirstInstance();
}

TEST(InstanceChecker, WhatAKilledCopyLeftInTheRuntimeFolderGoesAtTheNextStart)
{
    const QString folder = RuntimeFolder();
    const QString name = "ic test 4";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The killed copy: its instance lock, the file naming its endpoint, and the endpoint itself.
        QLockFile instance(folder + "ic_test_4.lock");
        bool ok = instance.tryLock(0);
        // The name ends in the child's process number, from which the parent rebuilds the same
        // path after the fork.
        const QByteArray endpoint = QFile::encodeName(folder + QString("ostrany-link-%1").arg(::getpid()));
        QFile named(folder + "ic_test_4.instance");
        ok = ok && named.open(QIODevice::WriteOnly) && named.write(endpoint) == endpoint.size();
        named.close();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, endpoint.constData(), sizeof addr.sun_path - 1);
        ok = ok && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 1) == 0;
        (void)!::write(ready[1], ok ? "1" : "0", 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Looked at only after the child is gone, so a set-up that reported failure leaves no child
    // waiting in pause.
    ASSERT_EQ(c, '1');
    const QString deadEndpoint = folder + QString("ostrany-link-%1").arg(child);
    ASSERT_TRUE(QFileInfo::exists(deadEndpoint));

    // Still in use: an endpoint of a running process, and a file of that name that is no socket.
    CLocalMessageServer alive;
    ASSERT_TRUE(alive.Listen(folder + QString("ostrany-link-%1").arg(::getpid())));
    // A number so far from the child's hardly belongs to a running process, so it is the file's
    // type that has to protect it.
    const QString notASocket = folder + QString("ostrany-link-%1").arg(child + 1000000);
    {
        QFile f(notASocket);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The count is exact: of the three files made here, only the dead child's socket goes.
    EXPECT_EQ(RemoveStaleEndpoints(folder, "ostrany-link-"), 1);
    EXPECT_FALSE(QFileInfo::exists(deadEndpoint));
    EXPECT_TRUE(QFileInfo::exists(alive.EndpointPath()));
    EXPECT_TRUE(QFileInfo::exists(notASocket));
    QFile::remove(notASocket);

    {
        CInstanceChecker checker(name);
        // Called before PreviousInstanceRunning, so the disappearance of the files is this call's
        // work and not a side effect of taking the lock.
        checker.RemoveStaleFiles();
        EXPECT_FALSE(QFileInfo::exists(folder + "ic_test_4.lock"));
        EXPECT_FALSE(QFileInfo::exists(folder + "ic_test_4.instance"));
        // This copy becomes the first; its orderly end removes what it wrote.
        EXPECT_FALSE(checker.PreviousInstanceRunning());
        ASSERT_TRUE(checker.TrackFirstInstanceRunning(alive.EndpointPath()));
        EXPECT_TRUE(QFileInfo::exists(folder + "ic_test_4.instance"));
        // A running copy's files are kept.
        checker.RemoveStaleFiles();
        EXPECT_TRUE(QFileInfo::exists(folder + "ic_test_4.instance"));
    }
    ReleaseFirstInstance();
    EXPECT_FALSE(QFileInfo::exists(folder + "ic_test_4.lock"));
    EXPECT_FALSE(QFileInfo::exists(folder + "ic_test_4.instance"));
}
