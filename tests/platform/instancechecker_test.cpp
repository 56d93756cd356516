#include "platform/appfolder.h"
#include "platform/instancechecker.h"
#include "platform/localmessage.h"

#include <QCoreApplication>
#include <QLockFile>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {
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
    quint32 receivedCode = 99;
    first.SetHandler([&](quint32 code, const QByteArray& text, quint64) {
        receivedCode = code;
        received = text;
        return 1u;
    });
    ASSERT_TRUE(first.Listen(RuntimeFolder() + "ic-first"));
    {
        CInstanceChecker checker(name);
        EXPECT_FALSE(checker.PreviousInstanceRunning());
        ASSERT_TRUE(checker.TrackFirstInstanceRunning(first.EndpointPath()));
    }
    // The second copy runs elsewhere; here a thread stands in for it.
    std::atomic<int> state{0};
    std::thread second([&] {
        CInstanceChecker checker(name);
        if (!checker.PreviousInstanceRunning()) {
            state = 1;
            return;
        }
        state = checker.ActivatePreviousInstance("/home/u/b.js", 0) ? 2 : 3;
    });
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
        ASSERT_TRUE(checker.TrackFirstInstanceRunning(RuntimeFolder() + "ic-nowhere"));
    }
    {
        CInstanceChecker checker(name);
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
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The crashing copy: holds both locks as a start-up in progress would, then dies hard.
        QLockFile startup(RuntimeFolder() + "ic_test_3.startup.lock");
        QLockFile instance(RuntimeFolder() + "ic_test_3.lock");
        const bool ok = startup.tryLock(0) && instance.tryLock(0);
        (void)!::write(ready[1], ok ? "1" : "0", 1);
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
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
