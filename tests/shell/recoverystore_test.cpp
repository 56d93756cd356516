/*
 * Checks recovery entries on real temporary folders: one test gives the store a folder of its own,
 * the other keeps entries beside a document in a folder that other files share. Both call Put,
 * look at the names and permission bits that land on disk, and read back through Entries. Every
 * test builds its own QTemporaryDir, so the tests share no state and can run in any order.
 */
#include "shell/recoverystore.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Uses lstat, so a symbolic link reports its own bits and not its target's. Only the nine rwx bits
// are kept; a path that cannot be examined gives -1, which no real mode equals.
int Mode(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
}

TEST(RecoveryStore, AnEntryIsReplacedInPlaceAndOnlyTheUserMayReadIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A folder made wider by an older version is narrowed before anything goes in.
    const QString folder = root.filePath("Recovery");
    ASSERT_TRUE(QDir().mkpath(folder));
    // This makes the folder 0755, so the 0700 seen below can only come from the store.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    CRecoveryStore store(folder);
    QString first, second;
    ASSERT_TRUE(store.Put("k", "/site/a.js", "one", &first));
    ASSERT_TRUE(store.Put("k", "/site/a.js", "two", &second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Mode(folder), 0700);
    const QList<CRecoveryStore::Entry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].originalPath, "/site/a.js");
    EXPECT_EQ(store.Read(entries[0]), "two");
    EXPECT_EQ(Mode(entries[0].dataFile), 0600);
    // An entry is a pair of files that differ in their suffix. The path is copied first because
    // QString::replace edits in place and the list is const.
    EXPECT_EQ(Mode(QString(entries[0].dataFile).replace(".data", ".path")), 0600);
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    CRecoveryStore::Remove(entries[0]);
    EXPECT_TRUE(store.Entries().isEmpty());
}

TEST(RecoveryStore, BesideADocumentOnlyItsOwnHiddenEntriesCountAndTheFolderIsLeftAlone)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString page = root.filePath("page.html");
    ASSERT_TRUE(testenv::WriteFile(page, "<p>"));
    ASSERT_TRUE(testenv::WriteFile(root.filePath("other.data"), "not an entry"));
    const int folderMode = Mode(root.path());
    CRecoveryStore beside = CRecoveryStore::BesideDocument(page);
    CRecoveryStore other = CRecoveryStore::BesideDocument(root.filePath("other.html"));
    QString data;
    ASSERT_TRUE(beside.Put("k", page, "<p>typed", &data));
    EXPECT_TRUE(QFileInfo(data).fileName().startsWith(".page.html.recovery-")) << data.toStdString();
    EXPECT_EQ(Mode(root.path()), folderMode);
    EXPECT_EQ(beside.Entries().size(), 1);
    EXPECT_TRUE(other.Entries().isEmpty());
    // The next start finds it among the places of the documents it knows.
    int found = 0;
    // Places may list more than the document's own place, so the check is for at least one entry.
    for (const CRecoveryStore& place : CRecoveryStore::Places({page}))
        found += int(place.Entries().size());
    EXPECT_GE(found, 1);

    // A place that cannot take the entry says why and leaves no part of it.
    CRecoveryStore blocked(root.filePath("page.html/sub"));
    QString error;
    // page.html is a regular file, so no folder can exist below it, whatever rights the user has.
    EXPECT_FALSE(blocked.Put("k", page, "x", nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}
