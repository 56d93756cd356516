/*
 * Checks the folder and file helpers on real temporary folders, then the integer list and the
 * property specification parser on values in memory. The folder tests build a small tree, run one
 * operation and look at the disk afterwards, along with the returned lists and the failure lists.
 * Several operations return true although some entries were skipped or failed, so the tests check
 * these details apart from the result. The list tests follow one cursor through a chain of calls,
 * where each step depends on the position left by the one before.
 */
#include "foundation/files/folderutil.h"
#include "foundation/settings/inifile.h"
#include "foundation/text/intlist.h"
#include "foundation/settings/propertyitem.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
    ASSERT_TRUE(testenv::WriteFile(path, bytes));
}

TEST(FolderUtil, ListingsGiveNamesAndTheirFolderWithoutMovingTheCurrentDirectory)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    Write(root + "/a.txt", "a");
    Write(root + "/b.TXT", "b");
    Write(root + "/.hidden.txt", "h");
    Write(root + "/other.js", "o");
    // A folder whose name fits the *.txt pattern: it must be missing from the file listings and
    // present among the subfolders.
    QDir().mkpath(root + "/c.txt");
    QDir().mkpath(root + "/sub/deeper");
    Write(root + "/sub/s.txt", "s");
    Write(root + "/sub/deeper/d.txt", "d");

    const QString before = QDir::currentPath();
    CFolderUtil util;
    // The old entry proves that a listing replaces the content of the list and does not append to
    // it.
    QStringList names{"stale"};
    EXPECT_TRUE(util.ListFiles(names, "*.txt", root));
    EXPECT_EQ(names, (QStringList{".hidden.txt", "a.txt", "b.TXT"}));
    EXPECT_EQ(util.GetListedFolder(), root + "/");
    // The names come without a path, and the listed folder ends in a slash, so joining the two
    // gives a usable path.
    EXPECT_EQ(testenv::ReadFile(util.GetListedFolder() + names.at(1)), "a");
    EXPECT_EQ(QDir::currentPath(), before);

    EXPECT_TRUE(util.ListSubfolders(names, root + "\\"));
    EXPECT_EQ(names, (QStringList{"c.txt", "sub"}));

    names = QStringList{"stale"};
    EXPECT_FALSE(util.ListFiles(names, "*.txt", root + "/missing"));
    EXPECT_TRUE(names.isEmpty());

    QStringList tree;
    util.ListFilesRecursive(tree, "*.txt", root + "/sub");
    // The recursive form returns full paths, with the files of a folder before those of its
    // subfolders.
    EXPECT_EQ(tree, (QStringList{root + "/sub/s.txt", root + "/sub/deeper/d.txt"}));
    // a.txt, b.TXT, .hidden.txt, other.js, s.txt and d.txt make 6; folders do not count.
    EXPECT_EQ(util.CountFilesRecursive(root), 6);
    Write(root + "/README", "r");
    // The pattern *.* follows the Windows meaning and also matches a name without a dot.
    EXPECT_TRUE(util.ListFiles(names, "*.*", root));
    EXPECT_TRUE(names.contains("README"));
    EXPECT_EQ(util.GetFirstSubfolder(root), QStringLiteral("c.txt"));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(FolderUtil, CopyTreeIntoAnExistingTree)
{
    QTemporaryDir dir;
    const QString src = dir.path() + "/src", dst = dir.path() + "/dst";
    Write(src + "/same.txt", "new");
    Write(src + "/locked.txt", "new");
    Write(src + "/sub/inner.txt", "inner");
    Write(dst + "/same.txt", "old");
    Write(dst + "/keep.txt", "keep");
    Write(dst + "/locked.txt", "old");
    QFile::setPermissions(dst + "/locked.txt", QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    CFolderUtil util;
    int progress = 0;
    util.SetProgressWindow([&](int command) {
        EXPECT_EQ(command, 1425);
        ++progress;
    });
    // The result is true although locked.txt cannot be replaced. A failure of a single file shows
    // up only in the failed lists.
    EXPECT_TRUE(util.CopyTree(src, dst));
    // Equals the number of source files: same.txt, locked.txt and inner.txt.
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(testenv::ReadFile(dst + "/same.txt"), "new");
    EXPECT_EQ(testenv::ReadFile(dst + "/keep.txt"), "keep");
    EXPECT_EQ(testenv::ReadFile(dst + "/sub/inner.txt"), "inner");
    // The read-only target stays and is reported as one failed pair.
    EXPECT_EQ(testenv::ReadFile(dst + "/locked.txt"), "old");
    EXPECT_EQ(util.FailedSources(), QStringList{src + "/locked.txt"});
    EXPECT_EQ(util.FailedTargets(), QStringList{dst + "/locked.txt"});

    // Into a target that does not exist yet, with the folders created on the way.
    EXPECT_TRUE(util.CopyTree(src + "/sub", dir.path() + "/new/a/b"));
    EXPECT_EQ(testenv::ReadFile(dir.path() + "/new/a/b/inner.txt"), "inner");

    CFolderUtil missing;
    EXPECT_FALSE(missing.CopyTree(dir.path() + "/nowhere", dst));
    EXPECT_EQ(missing.FailedSources(), QStringList{dir.path() + "/nowhere"});
    EXPECT_EQ(missing.FailedTargets(), QStringList{dst});
}

TEST(FolderUtil, CopyTreeStopsAtALinkBackUpTheTree)
{
    QTemporaryDir dir;
    const QString src = dir.path() + "/src";
    Write(src + "/f.txt", "f");
    // The link leads back to its own parent, so a copy that kept following it would never end.
    ASSERT_TRUE(QFile::link(src, src + "/loop"));
    CFolderUtil util;
    EXPECT_TRUE(util.CopyTree(src, dir.path() + "/dst"));
    EXPECT_EQ(testenv::ReadFile(dir.path() + "/dst/f.txt"), "f");
}

TEST(FolderUtil, CreateDeleteAndExists)
{
    QTemporaryDir dir;
    CFolderUtil util;
    EXPECT_TRUE(util.CreateFolderPath(dir.path() + "\\a\\b\\c"));
    EXPECT_TRUE(util.FolderExists(dir.path() + "/a/b/c"));
    EXPECT_FALSE(util.FolderExists(QString()));
    EXPECT_FALSE(util.FolderExists(dir.path() + "/a/none"));
    // Nothing can be created under /proc, and the result is still true. FolderExists is what tells
    // whether the folder is there.
    EXPECT_TRUE(util.CreateFolderPath("/proc/no/such/place"));

    const QString a = dir.path() + "/a";
    Write(a + "/plain.txt", "p");
    Write(a + "/ro.txt", "r");
    Write(a + "/.hidden", "h");
    QFile::setPermissions(a + "/ro.txt", QFileDevice::ReadOwner);
    EXPECT_TRUE(util.DeleteFiles(a));
    EXPECT_FALSE(QFile::exists(a + "/plain.txt"));
    // On Linux the folder's permissions decide whether a file can be removed, so a read-only file
    // would not survive by itself; DeleteFiles has to pass over it. Hidden files and subfolders
    // stay too.
    EXPECT_TRUE(QFile::exists(a + "/ro.txt"));
    EXPECT_TRUE(QFile::exists(a + "/.hidden"));
    EXPECT_TRUE(util.FolderExists(a + "/b"));

    const QString t = dir.path() + "/t";
    Write(t + "/x/y/z.txt", "z");
    Write(t + "/top.txt", "t");
    EXPECT_TRUE(util.DeleteTree(t));
    EXPECT_FALSE(QFileInfo::exists(t));
    // The tree is already gone, and deleting a missing one counts as a failure.
    EXPECT_FALSE(util.DeleteTree(t));
}

TEST(FolderHelpers, PathsFilesAndSplitting)
{
    const struct {
        const char* path;
        const char* stripped;
    } cases[] = {
        {"C:\\a\\b.txt", "C:/a"}, {"C:\\a\\", "C:/a"}, {"C:\\", "C:"}, {"/home/u/f", "/home/u"}, {"name", "name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripLastPathPart(QString::fromLatin1(c.path)), QString::fromLatin1(c.stripped)) << c.path;

    QTemporaryDir dir;
    EXPECT_TRUE(WriteStringToFile("bytes\r\n", dir.filePath("w.txt")));
    EXPECT_EQ(testenv::ReadFile(dir.filePath("w.txt")), "bytes\r\n");
    EXPECT_FALSE(WriteStringToFile("x", dir.filePath("none/w.txt")));
    EXPECT_TRUE(CopyFileBytes(dir.filePath("w.txt"), dir.filePath("c.txt"), true));
    // With true as the last argument an existing target is not overwritten, so the same copy fails
    // the second time.
    EXPECT_FALSE(CopyFileBytes(dir.filePath("w.txt"), dir.filePath("c.txt"), true));
    EXPECT_FALSE(CopyFileBytes(dir.filePath("none.txt"), dir.filePath("d.txt"), false));

    QByteArray head, text = "a,b,c";
    EXPECT_EQ(SplitAt(head, text, ','), 1);
    EXPECT_EQ(head, "a");
    EXPECT_EQ(text, "b,c");
    text = "abc";
    // Without a separator the head receives the whole text, and the text is left unchanged. A loop
    // must therefore stop on the result 0, not wait for the text to become empty.
    EXPECT_EQ(SplitAt(head, text, ','), 0);
    EXPECT_EQ(head, "abc");
    EXPECT_EQ(text, "abc");
    text = "";
    EXPECT_EQ(SplitAt(head, text, ','), 0);
    EXPECT_EQ(head, "");

    QByteArray blanks = "  a b \t ";
    // The flag decides about the end of the text: false trims the front alone, true trims both
    // sides.
    TrimBlanksInPlace(blanks, false);
    EXPECT_EQ(blanks, "a b \t ");
    blanks = "  a  ";
    TrimBlanksInPlace(blanks, true);
    EXPECT_EQ(blanks, "a");
}

TEST(IntList, CursorAndSetOperations)
{
    CIntList list;
    EXPECT_EQ(list.First(), CIntList::kNone);
    EXPECT_EQ(list.GetPosition(), -1);
    list << 4 << 8 << 15;
    EXPECT_EQ(list.Last(), 15u);
    // Stepping past the end returns kNone but leaves the cursor on the last entry, so Prev then
    // gives 8 and not 15.
    EXPECT_EQ(list.Next(), CIntList::kNone);
    EXPECT_EQ(list.GetPosition(), 2);
    EXPECT_EQ(list.Prev(), 8u);
    EXPECT_EQ(list.GetCurrent(), 8u);
    // A position outside the list is accepted here; reading the current value then yields kNone.
    list.SetPosition(9);
    EXPECT_EQ(list.GetCurrent(), CIntList::kNone);
    EXPECT_EQ(list.Find(15), 2);
    EXPECT_EQ(list.Find(16), -1);

    CIntList prefix;
    prefix << 4 << 8;
    EXPECT_TRUE(list.StartsWith(prefix));
    EXPECT_TRUE(list.StartsWith(CIntList()));
    EXPECT_TRUE(list.ContainsAll(prefix));
    EXPECT_FALSE(prefix.StartsWith(list));
    CIntList removal;
    removal << 8 << 99 << 4;
    // Removal stops at the first value that is not found: 8 goes, 99 is missing, and 4 is never
    // tried. What was removed before stays removed.
    EXPECT_FALSE(list.RemoveValues(removal));
    EXPECT_EQ(list, (QList<unsigned>{4, 15}));

    CIntList copy;
    list.CopyTo(copy);
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_EQ(copy.GetPosition(), list.GetPosition());
    copy.Transform([](unsigned v) { return v * 2; });
    EXPECT_EQ(copy, (QList<unsigned>{8, 30}));

    CIntList sorted;
    sorted << 3 << 0xFFFFFFFFu << 2 << 3 << 0;
    sorted.Sort();
    // The order is unsigned, so 0xFFFFFFFF sorts last and not as -1; duplicates are kept.
    EXPECT_EQ(sorted, (QList<unsigned>{0, 2, 3, 3, 0xFFFFFFFFu}));
}

TEST(IntList, TextAndSettingsForms)
{
    CIntList list;
    QString text = "x";
    EXPECT_FALSE(list.ToText(text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(list.FromText("5,7,x,-1"));
    // Text that is no number becomes 0, and -1 wraps to 4294967295, so writing the list back does
    // not restore the original text.
    EXPECT_EQ(list, (QList<unsigned>{5, 7, 0, 0xFFFFFFFFu}));
    EXPECT_TRUE(list.ToText(text));
    EXPECT_EQ(text, "5,7,0,4294967295");
    // The separator is static and shared by all lists, so it must be set back to a comma below or
    // later tests would split their text wrongly.
    CIntList::SetTextSeparator(';');
    EXPECT_TRUE(list.FromText("1;2"));
    EXPECT_EQ(list, (QList<unsigned>{1, 2}));
    CIntList::SetTextSeparator(',');
    EXPECT_FALSE(list.FromText(""));

    CIniFile store;
    store.SetString("S", "a", "2:5,7");
    store.SetString("S", "b", "5,7,");
    list.Load(store, "S", "a");
    // The stored form is a position, a colon, and values that each end in a comma. The 7 has no
    // comma after it and is dropped, while position 2 is kept although one value remains.
    EXPECT_EQ(list.GetPosition(), 2);
    EXPECT_EQ(list, QList<unsigned>{5});
    list.Load(store, "S", "b");
    // Without a colon the whole text is values, and the cursor starts at 0.
    EXPECT_EQ(list.GetPosition(), 0);
    EXPECT_EQ(list, (QList<unsigned>{5, 7}));
    list.Save(store, "S", "c");
    QString saved;
    store.GetString("S", "c", saved);
    EXPECT_EQ(saved, "0:5,7,");
    CIntList empty;
    empty.Save(store, "S", "d");
    store.GetString("S", "d", saved);
    EXPECT_EQ(saved, "-1:");
}

TEST(PropertySpec, ItemsTypesAndValues)
{
    const QList<CPropertyItem> items = ParsePropertySpec(
        R"([["Title" "Edit" "" "My page"], ["Colour" "Color" "" "255,0,0"]
           ["Kind" "List" "a|b|c" "b"] ["Pick" "File" "" ""] ["Raw" "ColorRGB" "" "1,2,3"] ["Low" "edit" "" "v"]
           ["Broken" "Edit" "" "x"]])");
    // The item named Broken is complete and counts as the seventh. The outer bracket, commas,
    // blanks and line breaks between items do not matter.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[0].name, "Title");
    EXPECT_EQ(items[0].GetValue(), "My page");
    EXPECT_EQ(items[1].type, PROP_COLOR);
    // A Color value turns from decimal parts into #RRGGBB, while ColorRGB below keeps its decimal
    // text.
    EXPECT_EQ(items[1].GetValue(), "#FF0000");
    EXPECT_EQ(items[2].type, PROP_LIST);
    EXPECT_EQ(items[2].ListEntries(), (QStringList{"", "a", "b", "c"}));
    EXPECT_EQ(items[3].type, PROP_FILE);
    EXPECT_EQ(items[4].type, PROP_COLOR_RGB);
    EXPECT_EQ(items[4].GetValue(), "1,2,3");
    EXPECT_EQ(items[5].type, PROP_EDIT);

    EXPECT_EQ(CPropertyItem("n", "", PROP_LIST, "a").ListEntries(), QStringList{""});
    // An item without its closing bracket is dropped.
    EXPECT_EQ(ParsePropertySpec(R"(["a" "Edit" "" "1"]["b" "Edit" "" "2")").size(), 1);
    EXPECT_EQ(ParsePropertySpec(R"(["a" "Edit" "" )").size(), 0);
}

} // namespace
