// Two copies of the real program: the second hands its file to the first and ends.
#include "foundation/app/applink.h"
#include "platform/profilestore.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {
const QString kQuarn = QStringLiteral(QUARN_APP_DIR "/Quarn");

// Runs real copies of the program side by side. Each test holds its processes in local variables,
// and destroying a QProcess kills a copy that is still running, so the copies are gone before the
// shared folder is removed.
class TwoCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kQuarn).isExecutable())
            GTEST_SKIP() << "the program is not built";
        // Drops what earlier tests stored under this key, so each case begins with the same
        // profile.
        platform::UserProfile().DeleteKey("Software/Ostrany");
    }

    // The name picks the trace file, so each copy's actions can be read apart. The copies share
    // one working folder, against which relative file arguments are resolved.
    std::unique_ptr<QProcess> Launch(const QString& name, const QStringList& args)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUARN_NO_SPLASH", "1");
        env.insert("QUARN_TRACE", Trace(name));
        // A program folder of their own: what earlier cases of this process left in
        // the shared one (a damaged tools file, a last workspace) would stop a copy
        // at a question on start.
        QDir().mkpath(dir.filePath(QStringLiteral("app")));
        env.insert("QUARN_APP_FOLDER", dir.filePath(QStringLiteral("app")));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(dir.path());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(kQuarn, args);
        p->waitForStarted(10000);
        return p;
    }
    QString Trace(const QString& name) const { return dir.filePath(name + ".trace"); }
    QString File(const QString& name)
    {
        testenv::WriteFile(dir.filePath(name), "alert(1);\n");
        // The trace is compared with absolute paths, so the caller gets that form even though it
        // passes a bare name.
        return QFileInfo(dir.filePath(name)).absoluteFilePath();
    }
    // Waits until the copy with this process id is registered and answers.
    static bool Registered(qint64 pid, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QString path;
            LinkWindow w = 0;
            // Finding an entry is not enough: it must carry the id of the awaited process, so an
            // entry from another copy does not end the wait.
            if (LookupAppLink("QUARN", path, w) && w == LinkWindow(pid) && IsLinkWindow(w))
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    // Returns the trace as last read, whether or not the line arrived in time, so the caller has
    // to check the content itself. That also lets a failed check print the whole trace.
    QByteArray WaitForTrace(const QString& name, const QByteArray& line, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        QByteArray text;
        while (!(text = testenv::ReadFile(Trace(name))).contains(line) && t.elapsed() < ms)
            QThread::msleep(20);
        return text;
    }

    QTemporaryDir dir;
};
}

TEST_F(TwoCopies, TheSecondStartHandsItsFileToTheFirst)
{
    auto first = Launch("first", {});
    // The second copy may only start once the first can be found. Otherwise it could take the
    // first place itself and never end.
    ASSERT_TRUE(Registered(first->processId()));
    const QString b = File("b.js");
    QElapsedTimer t;
    t.start();
    auto second = Launch("second", {"b.js"}); // relative to the second copy's folder
    ASSERT_TRUE(second->waitForFinished(15000));
    std::cout << "second copy ended after " << t.elapsed() << " ms\n";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    // The line break is part of what is awaited, so a half-written line does not end the wait.
    const QByteArray firstTrace = WaitForTrace("first", "open " + QFile::encodeName(b) + "\n");
    EXPECT_TRUE(firstTrace.contains("open " + QFile::encodeName(b))) << firstTrace.toStdString();
    // An empty trace shows that the second copy did not open the file itself before it ended.
    EXPECT_TRUE(testenv::ReadFile(Trace("second")).isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(TwoCopies, ACopyKilledHardLeavesNothingThatBlocksTheNext)
{
    auto crashed = Launch("crashed", {});
    ASSERT_TRUE(Registered(crashed->processId()));
    // The kill gives the program no chance to clean up, so whatever it registered stays behind for
    // the next copy to deal with.
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished(10000));

    const QString c = File("c.js");
    auto next = Launch("next", {c});
    // This passes only when the entry names the new process, so a leftover of the killed one does
    // not count.
    ASSERT_TRUE(Registered(next->processId()));
    EXPECT_TRUE(WaitForTrace("next", "open " + QFile::encodeName(c)).contains("open " + QFile::encodeName(c)));

    // And the new copy is the one later starts find.
    const QString d = File("d.js");
    auto later = Launch("later", {d});
    ASSERT_TRUE(later->waitForFinished(15000));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_TRUE(WaitForTrace("next", "open " + QFile::encodeName(d)).contains("open " + QFile::encodeName(d)));
}

TEST_F(TwoCopies, TwoStartedAtOnceEndAsOneWithBothFiles)
{
    const QString x = File("x.js"), y = File("y.js");
    auto one = Launch("one", {x});
    auto two = Launch("two", {y});
    QElapsedTimer t;
    t.start();
    // Either copy may win the race, so the loop runs until one has ended. No event loop is running
    // here: the calls with a zero timeout let QProcess notice an exit and update its state.
    while (one->state() == QProcess::Running && two->state() == QProcess::Running && t.elapsed() < 15000)
        QThread::msleep(20), one->waitForFinished(0), two->waitForFinished(0);
    // When both still run after the time limit, this picks the second copy, and the check below
    // then fails.
    QProcess* ended = one->state() == QProcess::Running ? two.get() : one.get();
    const QString runner = ended == one.get() ? "two" : "one";
    ASSERT_NE(ended->state(), QProcess::Running);
    EXPECT_EQ(ended->exitCode(), 0);
    // Waits for the file that had to come across from the copy that ended. If "one" ended, the
    // trace of "two" is watched for x.js.
    const QByteArray trace = WaitForTrace(runner, "open " + QFile::encodeName(ended == one.get() ? x : y));
    EXPECT_TRUE(trace.contains("open " + QFile::encodeName(x)));
    EXPECT_TRUE(trace.contains("open " + QFile::encodeName(y)));
}
