// The workspace kept between runs: documents, toolbars, recent files, placement.
#include "shell/workspace.h"

#include "foundation/settings/historylist.h"
#include "foundation/settings/inifile.h"
#include "platform/profilestore.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests how documents, toolbar states, recent files and the window placement are turned into
// stored values and back, without an application or a window. The first three go through a
// CIniFile, the placement and named state blocks through a profile store. Besides loading back
// what was saved, the tests read raw keys and bytes, since a later run depends on that format.
// Each test gets its own temporary folder and empty settings object.
class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // SaveDocuments leaves out a path with no file behind it, so the tests need real files.
    QString MakeFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        testenv::WriteFile(path, "x");
        return path;
    }
    QTemporaryDir dir;
    CIniFile settings;
};

TEST_F(WorkspaceTest, FiveDocumentsThenTwoReopenExactlyTwo)
{
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << MakeFile(QStringLiteral("f%1.js").arg(i));
    EXPECT_EQ(5, CWorkspace::SaveDocuments(settings, five));
    EXPECT_EQ(five, CWorkspace::LoadDocuments(settings));

    EXPECT_EQ(2, CWorkspace::SaveDocuments(settings, {five[3], five[1]}));
    EXPECT_EQ(QStringList({five[3], five[1]}), CWorkspace::LoadDocuments(settings));
    // Stale "3" and "4" stay in the file but are never read.
    QString stale;
    EXPECT_TRUE(settings.GetString("Workspace", "3", stale));
    // The missing key 2 is what ends the list. Were it still there, the old entries 2, 3 and 4
    // would reopen as well.
    EXPECT_FALSE(settings.GetString("Workspace", "2", stale));
}

TEST_F(WorkspaceTest, UntitledAndDeletedDocumentsAreNotStored)
{
    const QString kept = MakeFile("a.js");
    const QString gone = dir.filePath("gone.js");
    // Of an empty path, a missing file, a folder and a real file, only the last is stored. It
    // cannot keep its position 3 as the key, because reading stops at the first gap.
    EXPECT_EQ(1, CWorkspace::SaveDocuments(settings, {QString(), gone, dir.path(), kept}));
    EXPECT_EQ(QStringList({kept}), CWorkspace::LoadDocuments(settings));
}

TEST_F(WorkspaceTest, EntriesLongerThanAPathCanBeAreDroppedAndTheRestReopen)
{
    const QString a = MakeFile("a.js");
    const QString b = MakeFile("b.js");
    // As a hostile or damaged Settings.ini holds them, read back from the file.
    const QString path = dir.filePath("Settings.ini");
    // Entry 1 is 10 << 20, or 10485760, characters long. Entry 2 is a slash and 4095 more, 4096 in
    // all, which leaves no room for the closing null within the Linux path limit. Entry 3 must
    // still be read: a dropped entry is not a gap.
    testenv::WriteFile(path, "[Workspace]\r\n0=" + a.toUtf8() + "\r\n1=" + QByteArray(10 << 20, 'x') + "\r\n2=/" +
                                 QByteArray(4095, 'y') + "\r\n3=" + b.toUtf8() + "\r\n");
    CIniFile file;
    ASSERT_TRUE(file.Load(path));
    EXPECT_EQ(QStringList({a, b}), CWorkspace::LoadDocuments(file));
}

TEST_F(WorkspaceTest, ToolbarVisibilityByKey)
{
    // With nothing stored each state is -1, which is kept apart from 0 for hidden.
    CWorkspace::ToolbarStates none = CWorkspace::LoadToolbars(settings);
    for (int s : none)
        EXPECT_EQ(-1, s);
    CWorkspace::SaveToolbars(settings, {true, false, true, false});
    QString text;
    settings.GetString("General", "TB2", text);
    EXPECT_EQ(QStringLiteral("0"), text);
    EXPECT_EQ((CWorkspace::ToolbarStates{1, 0, 1, 0}), CWorkspace::LoadToolbars(settings));
    // 7 reads as 1, since a number other than 0 need not be exactly 1 to mean shown. An empty text
    // counts as not stored and gives -1, not 0.
    settings.SetString("General", "TB3", "7");
    settings.SetString("General", "TB4", QString());
    EXPECT_EQ((CWorkspace::ToolbarStates{1, 0, 1, -1}), CWorkspace::LoadToolbars(settings));
}

TEST_F(WorkspaceTest, PlacementIsRestoredOnlyFromExactlyFortyFourBytes)
{
    CWindowPlacement p;
    p.showCmd = CWindowPlacement::SW_SHOWMAXIMIZED;
    // The bottom of -620 and the minimized position of -32000 check that signs survive the way
    // through bytes.
    p.rcNormalPosition = CRect(10, 20, 810, -620);
    p.ptMinPosition = CPoint(-32000, -32000);
    const QByteArray bytes = p.ToBytes();
    ASSERT_EQ(44, bytes.size());
    // The first four bytes hold the length itself, lowest byte first: 0x2c is 44.
    EXPECT_EQ(QByteArray::fromHex("2c000000"), bytes.left(4));

    CWindowPlacement back;
    ASSERT_TRUE(CWindowPlacement::FromBytes(bytes, back));
    EXPECT_EQ(p.showCmd, back.showCmd);
    EXPECT_EQ(p.rcNormalPosition, back.rcNormalPosition);
    EXPECT_EQ(p.ptMinPosition, back.ptMinPosition);

    for (int size : {0, 40, 43, 45, 48}) {
        CWindowPlacement untouched;
        // Cuts the array for 0, 40 and 43 and pads it for 45 and 48. The longer ones begin with a
        // complete placement, so it is the total length that must refuse them.
        QByteArray other = bytes.leftJustified(size, '\x01', true);
        EXPECT_FALSE(CWindowPlacement::FromBytes(other, untouched)) << size;
        // A refused value leaves the caller's placement as it was.
        EXPECT_EQ(CRect(), untouched.rcNormalPosition);
    }
}

TEST_F(WorkspaceTest, PlacementAndBarsLiveUnderTheProgramKey)
{
    platform::CProfileStore profile(dir.filePath("Profile.ini"));
    CWindowPlacement p;
    p.rcNormalPosition = CRect(1, 2, 300, 400);
    ASSERT_TRUE(CWorkspace::SavePlacement(profile, "Velquor Tolvane", p));
    QByteArray raw;
    // Read by its full key and not through CWorkspace, so a change of key made in both save and
    // load would still be noticed.
    ASSERT_TRUE(profile.ReadBinary("Software/Ostrany/Velquor Tolvane/Settings", "Wnd", raw));
    EXPECT_EQ(44, raw.size());
    CWindowPlacement back;
    EXPECT_TRUE(CWorkspace::LoadPlacement(profile, "Velquor Tolvane", back));
    EXPECT_EQ(p.rcNormalPosition, back.rcNormalPosition);

    // A value of another size, e.g. from an older layout, is ignored.
    profile.WriteBinary("Software/Ostrany/Velquor Tolvane/Settings", "Wnd", raw.left(40));
    EXPECT_FALSE(CWorkspace::LoadPlacement(profile, "Velquor Tolvane", back));

    EXPECT_TRUE(CWorkspace::SaveState(profile, "Velquor Tolvane", "Bars", "state"));
    EXPECT_EQ(QByteArray("state"), CWorkspace::LoadState(profile, "Velquor Tolvane", "Bars"));
    EXPECT_TRUE(CWorkspace::LoadState(profile, "Velquor Tolvane", "InfoBar").isEmpty());
}

TEST_F(WorkspaceTest, RecentFilesAfterOpeningSixKeepTheNewestFourNewestFirst)
{
    CStringQueue history;
    CWorkspace::LoadRecentFiles(history, settings);
    // The second /p/2.js does not move that path up: the order stays 1, 2, 3, 4, 5, 6, and the
    // newest four end with 3. Had it moved, the fourth would be 2.
    for (const char* f : {"/p/1.js", "/p/2.js", "/p/3.js", "/p/2.js", "/p/4.js", "/p/5.js", "/p/6.js"})
        history.Add(QString::fromLatin1(f), true);
    // The file does not exist yet. Load gives the settings their path, and SaveRecentFiles then
    // has to write the file itself, since no Save follows before it is reread.
    settings.Load(dir.filePath("Settings.ini"));
    CWorkspace::SaveRecentFiles(history, settings);

    CIniFile reread;
    reread.Load(dir.filePath("Settings.ini"));
    int items = 0;
    ASSERT_TRUE(reread.GetInt("MRU", "Items", items));
    EXPECT_EQ(4, items);
    QString newest, oldest;
    reread.GetString("MRU", "0", newest);
    reread.GetString("MRU", "3", oldest);
    EXPECT_EQ(QStringLiteral("/p/6.js"), newest);
    EXPECT_EQ(QStringLiteral("/p/3.js"), oldest);

    CStringQueue next;
    CWorkspace::LoadRecentFiles(next, reread);
    CRecentFileList menu(4);
    CWorkspace::FillRecentFileList(next, menu);
    EXPECT_EQ(QStringList({"/p/6.js", "/p/5.js", "/p/4.js", "/p/3.js"}), menu.Entries());
}

TEST_F(WorkspaceTest, RecentFileListMovesARepeatedPathUpAndDropsTheOldest)
{
    CRecentFileList list(4);
    // Unlike the queue above, a repeat moves up. Newest first, the list is d c b a after four; b
    // makes it b d c a; e then pushes out a and leaves e b d c.
    for (const char* f : {"a", "b", "c", "d", "b", "e"})
        list.Add(QString::fromLatin1(f));
    EXPECT_EQ(QStringList({"e", "b", "d", "c"}), list.Entries());
    list.Add(QString());
    // There is no entry 9, and the empty path before it adds nothing, so only Remove(1) changes
    // the list, taking out b.
    list.Remove(9);
    list.Remove(1);
    EXPECT_EQ(QStringList({"e", "d", "c"}), list.Entries());
}

} // namespace
