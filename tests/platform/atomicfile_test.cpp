// The checked writer every save goes through: a full disk, a folder that takes no
// new file, and files and folders the user may not write.
#include "platform/atomicfile.h"
#include "support/smalldisk.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
}

TEST(AtomicFile, AFullDiskKeepsTheOldFileWhateverTheSize)
{
    // Below the 16 KB a buffered file holds back, across it, and beyond the disk.
    for (const int size : {10, 4095, 15000, 20000, 100000}) {
        SCOPED_TRACE(size);
        CSmallDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        const QString path = disk.Path("page.js");
        ASSERT_TRUE(testenv::WriteFile(path, "old text\r\n"));
        disk.Fill();
        QString error;
        EXPECT_FALSE(WriteFileAtomically(path, QByteArray(size, 'n'), &error));
        EXPECT_EQ(error, "No space left on device");
        EXPECT_EQ(testenv::ReadFile(path), "old text\r\n");
        // No temporary file is left behind.
        EXPECT_EQ(Entries(disk.Path()), (QStringList{".filler", "page.js"}));
        // With room again the same write goes through when it fits at all.
        disk.Empty();
        EXPECT_EQ(WriteFileAtomically(path, QByteArray(size, 'n'), &error), size < 60000) << error.toStdString();
        EXPECT_EQ(testenv::ReadFile(path).size(), size < 60000 ? size : 10);
    }
}

TEST(AtomicFile, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace)
{
    // Three inodes: the folder, the file and the filler; no temporary file fits.
    struct Case {
        QByteArray next;
        bool fill;    // no free block either
        bool written; // else the old bytes stay
    };
    const QByteArray old(6000, 'o');
    const Case cases[] = {
        {"short", false, true},
        {QByteArray(30000, 'l'), false, true},
        {QByteArray(), false, true},
        // Rewriting the blocks the file holds needs no room; growing does.
        {QByteArray(5000, 's'), true, true},
        {QByteArray(30000, 'l'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next.size());
        CSmallDisk disk("size=64k,nr_inodes=3");
        if (!disk.Mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        const QString path = disk.Path("page.js");
        ASSERT_TRUE(testenv::WriteFile(path, old));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        if (c.fill)
            disk.Fill();
        QString error;
        EXPECT_EQ(WriteFileAtomically(path, c.next, &error), c.written) << error.toStdString();
        EXPECT_EQ(testenv::ReadFile(path), c.written ? c.next : old);
        EXPECT_EQ(error.isEmpty(), c.written);
        // The file keeps its permissions.
        EXPECT_EQ(QFile::permissions(path) & 0x7777,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::ReadUser
                      | QFileDevice::WriteUser);
    }
}

TEST(AtomicFile, PermissionsOfTheFileAndItsFolderDecide)
{
    struct Case {
        QFileDevice::Permissions folder, file;
        bool written;
    };
    const auto rx = QFileDevice::Permissions(0x5555);
    const auto rwx = QFileDevice::Permissions(0x7777);
    const auto r = QFileDevice::Permissions(0x4444);
    const auto rw = QFileDevice::Permissions(0x6666);
    const Case cases[] = {
        {rwx, rw, true},
        // The folder refuses the temporary file; the file itself is rewritten.
        {rx, rw, true},
        // A read-only file is never replaced, not even by a rename beside it.
        {rwx, r, false},
        {rx, r, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile::setPermissions(dir.path(), rwx);
        const QString folder = dir.filePath("site");
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = folder + "/page.js";
        ASSERT_TRUE(testenv::WriteFile(path, "old"));
        QFile::setPermissions(path, c.file);
        QFile::setPermissions(folder, c.folder);
        QString error, problem;
        bool written = false;
        {
            const CAsOtherUser other;
            problem = WriteAccessProblem(path);
            written = WriteFileAtomically(path, "new", &error);
        }
        QFile::setPermissions(folder, rwx);
        EXPECT_EQ(written, c.written) << error.toStdString();
        EXPECT_EQ(testenv::ReadFile(path), c.written ? "new" : "old");
        EXPECT_EQ(problem.isEmpty(), c.written);
        if (!c.written) {
            EXPECT_EQ(error, "Permission denied");
            EXPECT_EQ(problem, "Permission denied");
        }
        EXPECT_EQ(Entries(folder), QStringList{"page.js"});
    }
    // Nothing to say about a file that does not exist yet.
    EXPECT_EQ(WriteAccessProblem("/nonexistent-folder-of-quarn/new.js"), "");
}
