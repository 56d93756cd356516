/*
 * Checks the file watcher on real files in temporary folders. A recording subclass collects the
 * reports that the worker thread delivers, and the tests change a file, wait for a report and look
 * at its flags and path. In the flags, 4 stands for a newer time, 2 for a changed size and 8 for
 * deletion, so an append gives 6. Other tests count the threads of the process to see that Start
 * and Stop keep at most one worker. The last one takes the reports through the event loop instead.
 */
#include "shell/cordaxfilewatcher.h"
#include "shell/fileevent.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

namespace {
class CRecordingWatcher : public CFileEvent {
public:
    // Stops the worker while this class is still whole. By the time the base destructor runs, the
    // mutex, the list and the OnFileEvent override are gone, and a late report would use them.
    ~CRecordingWatcher() override { Stop(); }
    struct Report { unsigned flags; QString path; };
    std::mutex m;
    QList<Report> reports;

    QList<Report> Take()
    {
        // Copying and clearing happen under one lock, so a report arriving in between cannot be
        // lost.
        std::lock_guard<std::mutex> g(m);
        QList<Report> r = reports;
        reports.clear();
        return r;
    }
    // Waits until at least n reports arrived (or a generous deadline passed).
    QList<Report> WaitFor(int n, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            {
                // The lock ends with this inner block, before the sleep, so the worker can add its
                // report while the test waits.
                std::lock_guard<std::mutex> g(m);
                if (reports.size() >= n)
                    break;
            }
            QThread::msleep(10);
        }
        QThread::msleep(50); // let a burst of events settle
        // May return more than n reports, or fewer after a timeout, so callers check for an empty
        // list before they use first() or last().
        return Take();
    }

protected:
    void OnFileEvent(unsigned flags, const QString& path) override
    {
        std::lock_guard<std::mutex> g(m);
        reports.append({flags, path});
    }
};

// Linux keeps one folder per thread under /proc/self/task.
int ThreadCount() { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }

// A joined thread can linger in /proc for a moment after join returns.
int SettledThreadCount(int expected)
{
    QDeadlineTimer deadline(2000);
    int n = ThreadCount();
    while (n != expected && !deadline.hasExpired()) {
        QThread::msleep(1);
        n = ThreadCount();
    }
    // After 2 s the last count is returned even if it differs from the expected one. The caller's
    // comparison then fails with the real number.
    return n;
}

void Append(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE leaves the function on failure, which is possible only in a function returning
    // void.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(bytes);
}

// File times may have coarse granularity; make the next write visibly newer.
void Tick() { QThread::msleep(20); }
}

TEST(FileEvent, ReportsTimeSizeAndDeletion)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.js";
    const QString b = dir.path() + "/b.js";
    testenv::WriteFile(a, "1");
    testenv::WriteFile(b, "2");
    CRecordingWatcher w;
    w.AddFile(a);
    w.AddFile(a); // watched once
    w.AddFile(b);
    // Counts the watched files of the folder: a and b make 2 although a was added twice, and 1 is
    // left after a is deleted.
    EXPECT_EQ(w.FolderRecordCount(), 2);
    w.Start();

    Tick();
    {
        QFile f(a);
        // ReadWrite does not truncate, so "1" becomes "9" and the size stays at 1 byte all along.
        // WriteOnly would first cut the file to 0 bytes, and that could be reported as a change of
        // size.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)); // same size, newer time, one write
        f.write("9");
    }
    auto r = w.WaitFor(1);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.first().path, a);
    // Of the bits for time and size, only the one for time may be set.
    EXPECT_EQ(r.first().flags & 6u, 4u);

    Tick();
    Append(b, "more");
    r = w.WaitFor(1);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.first().path, b);
    EXPECT_EQ(r.first().flags, 6u);

    QFile::remove(a);
    r = w.WaitFor(1);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.first().flags, 8u);
    EXPECT_FALSE(w.IsWatched(a));
    EXPECT_TRUE(w.IsWatched(b)); // the folder stays watched for b
    EXPECT_EQ(w.FolderRecordCount(), 1);

    // A new file of the same name is not watched until added again.
    testenv::WriteFile(a, "new");
    // No report is expected, so the wait is cut to 300 ms instead of running the full 5 s.
    r = w.WaitFor(1, 300);
    for (const auto& rep : r)
        EXPECT_NE(rep.path, a);
}

TEST(FileEvent, SaveByRenameIsStillSeen)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/page.html";
    testenv::WriteFile(a, "<p>");
    CRecordingWatcher w;
    w.AddFile(a);
    w.Start();
    for (int round = 0; round < 2; ++round) {
        Tick();
        const QString tmp = dir.path() + "/.page.tmp";
        // The sizes go from 3 bytes to 11 and then to 12, so each round must set the size bit.
        testenv::WriteFile(tmp, QByteArray("<p>changed") + QByteArray(round + 1, '!'));
        // After the rename a different file carries the name. The second round shows that watching
        // goes on after the first replacement.
        ASSERT_EQ(::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(a).constData()), 0);
        auto r = w.WaitFor(1);
        ASSERT_FALSE(r.isEmpty()) << "round " << round;
        EXPECT_EQ(r.last().path, a);
        EXPECT_TRUE(r.last().flags & 2u);
    }
}

TEST(FileEvent, OwnSaveRemovedAroundTheWriteReportsNothing)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.js";
    testenv::WriteFile(a, "x");
    CRecordingWatcher w;
    w.AddFile(a);
    w.Start();
    // The order matters: the file leaves the list before the write and comes back only after it,
    // so the saved state is the one that later changes are compared with. The worker is stopped
    // around each change of the list.
    w.Stop();
    w.RemoveFile(a);
    w.Start();
    Tick();
    testenv::WriteFile(a, "saved by the editor");
    w.Stop();
    w.AddFile(a);
    w.Start();
    // Gives a wrong report time to arrive before the list is found empty.
    QThread::msleep(200);
    EXPECT_TRUE(w.Take().isEmpty());
}

TEST(FileEvent, StartStopCyclesNeverLeaveTwoWorkers)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.js";
    testenv::WriteFile(a, "x");
    CRecordingWatcher w;
    w.AddFile(a);
    // Taken before the first Start, so a running worker adds exactly one to it.
    const int base = ThreadCount();
    for (int i = 0; i < 100; ++i) {
        w.Start();
        w.Start(); // a second start while running does nothing
        ASSERT_EQ(SettledThreadCount(base + 1), base + 1) << "cycle " << i;
        w.Stop();
        ASSERT_EQ(SettledThreadCount(base), base) << "cycle " << i;
    }
    bool closing = true;
    w.SetClosingQuery([&] { return closing; });
    // With the closing query answering true, Start must not create a worker.
    w.Start();
    EXPECT_FALSE(w.IsRunning());
    EXPECT_EQ(SettledThreadCount(base), base);
}

TEST(CordaxFileWatcher, PostsChangesButNotDeletions)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a.js";
    const QString b = dir.path() + "/b.js";
    testenv::WriteFile(a, "x");
    testenv::WriteFile(b, "y");
    QObject receiver;
    QList<QPair<unsigned, QString>> got;
    {
        CCordaxFileWatcher w(&receiver, [&](unsigned flags, const QString& path) { got.append({flags, path}); });
        w.AddFile(a);
        w.AddFile(b);
        w.Start();
        // Deleted before a is changed, so a report of the deletion would be in the list as well
        // and make the count below 2.
        QFile::remove(b);
        Tick();
        Append(a, "changed");
        QDeadlineTimer deadline(5000);
        while (got.isEmpty() && !deadline.hasExpired()) {
            // The reports are posted to the receiver, which lives in this thread, so they arrive
            // only while events are processed here. That is why got needs no lock.
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        // One more round after the first report, to catch any that should not be there.
        QThread::msleep(100);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().first, 6u);
    EXPECT_EQ(got.first().second, a);
}
