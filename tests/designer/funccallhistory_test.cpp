// The call history file: per page, the functions called with their texts.
#include "designer/funccallhistory.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets its own temporary folder, removed afterwards. Path only names the history file;
// nothing exists there until a test saves.
class History : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path() const { return dir.filePath("History.ini"); }
    // Reads the raw bytes, so the stored format is checked without relying on the class's own
    // loading.
    QByteArray OnDisk() const { return testenv::ReadFile(Path()); }
};
}

TEST_F(History, CallsAreKeptPerPageAndSurviveReloading)
{
    CFunCallHistory h;
    h.Load(Path()); // missing: empty
    EXPECT_TRUE(h.GetFunctions("/p/a.htm").isEmpty());
    h.Record("/p/a.htm", "add", "a, b", "2, 3");
    h.Record("/p/a.htm", "init", "", "");
    h.Record("/p/a.htm", "add", "a, b", "4, 5"); // listed once, values replaced
    h.Record("/p/b.htm", "go", "x", "'home'");
    h.Record("", "blank", "", "1"); // calls before any page was shown
    EXPECT_EQ(h.GetFunctions(""), QStringList{"blank"});
    ASSERT_TRUE(h.Save());
    const QByteArray disk = OnDisk();
    EXPECT_TRUE(disk.contains("[/p/a.htm]\r\n")) << disk.constData();
    // The list has a comma at both ends, so every name stands between two commas. The repeated add
    // keeps its first place.
    EXPECT_TRUE(disk.contains("\r\nFunctions=,add,init,\r\n"));
    EXPECT_TRUE(disk.contains("\r\nadd=a, b\r\n"));
    // A function's plain name holds its declared parameters, and the name followed by #0 holds the
    // values last used.
    EXPECT_TRUE(disk.contains("\r\nadd#0=4, 5\r\n"));
    EXPECT_FALSE(disk.contains("init="));   // empty texts are not stored
    EXPECT_FALSE(disk.contains("init#0="));

    CFunCallHistory again;
    // A second object has only the file to go by. It still lists init, because the Functions line
    // names it although its empty texts were not stored.
    again.Load(Path());
    EXPECT_EQ(again.GetFunctions("/p/a.htm"), (QStringList{"add", "init"}));
    EXPECT_EQ(again.GetDeclaredParameters("/p/a.htm", "add"), "a, b");
    EXPECT_EQ(again.GetValues("/p/a.htm", "add"), "4, 5");
    EXPECT_EQ(again.GetFunctions("/p/b.htm"), QStringList{"go"});
    EXPECT_EQ(again.GetValues("/p/b.htm", "go"), "'home'");
    EXPECT_TRUE(again.GetFunctions("/P/A.HTM").isEmpty()); // page names are exact
}

// The declared parameters of a function called Functions would need the very key that holds the
// page's list. The list wins and the parameters read back empty; the values survive, as they live
// under Functions#0.
TEST_F(History, AFunctionNamedFunctionsKeepsTheList)
{
    CFunCallHistory h;
    h.Load(Path());
    h.Record("p", "a", "x", "1");
    h.Record("p", "Functions", "y", "2");
    h.Record("p", "b", "", "3");
    EXPECT_EQ(h.GetFunctions("p"), (QStringList{"a", "Functions", "b"}));
    EXPECT_EQ(h.GetDeclaredParameters("p", "Functions"), "");
    EXPECT_EQ(h.GetValues("p", "Functions"), "2");
}

TEST_F(History, ClearDeletesTheFileAndWorksWithoutOne)
{
    CFunCallHistory h;
    h.Load(Path());
    EXPECT_TRUE(h.Clear()); // no file yet
    h.Record("p", "a", "", "1");
    ASSERT_TRUE(h.Save());
    ASSERT_TRUE(QFile::exists(Path()));
    EXPECT_TRUE(h.Clear());
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_TRUE(h.GetFunctions("p").isEmpty());
    // Recording after clearing writes a fresh file.
    h.Record("p", "b", "", "2");
    ASSERT_TRUE(h.Save());
    // Clearing must empty the memory as well as delete the file, or the old function would be
    // written back by this save.
    EXPECT_FALSE(OnDisk().contains(",a,"));
    EXPECT_TRUE(OnDisk().contains("Functions=,b,"));
}

TEST_F(History, AHistoryThatCannotBeDeletedStays)
{
    // A folder in the file's place cannot be removed as a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("History.ini/inner"));
    CFunCallHistory h;
    h.Load(Path());
    h.Record("p", "a", "", "1");
    QString error;
    // A failed deletion reports its reason and keeps the entries in memory, so the object does not
    // claim to be empty while the old path still exists.
    EXPECT_FALSE(h.Clear(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(h.GetFunctions("p"), QStringList{"a"});
    // The folder also blocks writing, and Save reports that through its result.
    EXPECT_FALSE(h.Save());
}
