/*
 * Checks the helpers behind the file tree: turning item labels into a path and back, listing a
 * folder, choosing between editor and associated program, and formatting sizes and permissions.
 * JoinLabels and SplitPath are inverse to each other under the same root. With an empty root the
 * first label is one of the drives; otherwise the labels start below the root. ListFolder and
 * HasSubItems are run on a real temporary folder, the rest on plain values.
 */
#include "shell/filetreepaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace filetree;

TEST(FileTreePaths, LabelsJoinIntoThePathAndSplitBackIntoTheSameLabels)
{
    // Both drives fit a path such as "/home/u/site", so the choice between them matters. They end
    // in a separator, as the labels made from them do.
    const QStringList drives{"/", "/home/u/"};
    const struct {
        const char* root;
        QStringList labels;
        const char* path;
    } cases[] = {
        {"", {"/", "etc", "hosts"}, "/etc/hosts"},
        {"", {"/home/u/", "site", "a.htm"}, "/home/u/site/a.htm"},
        {"", {"/"}, "/"},
        {"/srv/site", {"img", "logo.gif"}, "/srv/site/img/logo.gif"},
        {"/srv/site/", {"index.htm"}, "/srv/site/index.htm"},
    };
    for (const auto& c : cases) {
        // A separator is put in only where one is missing: "/" and "etc" give "/etc", not "//etc",
        // and the root may be written with or without its last one.
        EXPECT_EQ(JoinLabels(c.root, c.labels), c.path) << c.path;
        EXPECT_EQ(SplitPath(c.path, c.root, drives), std::optional<QStringList>(c.labels)) << c.path;
    }
    EXPECT_EQ(JoinLabels("", {}), "");
    // Without labels the result is the root as a folder, with a separator at its end.
    EXPECT_EQ(JoinLabels("/srv/site", {}), "/srv/site/");
}

TEST(FileTreePaths, SplitRefusesPathsTheTreeCannotHold)
{
    const QStringList drives{"/", "/home/u/"};
    EXPECT_FALSE(SplitPath("", "", drives));
    EXPECT_FALSE(SplitPath("/other/a.htm", "/srv/site", drives)); // outside the root
    EXPECT_FALSE(SplitPath("/SRV/site/a.htm", "/srv/site", drives)); // the root compares case-sensitively
    EXPECT_FALSE(SplitPath("/srv/site", "/srv/site", drives));   // the root itself is no item
    // With an empty root the path has to begin with one of the drives, and this one begins with
    // neither.
    EXPECT_FALSE(SplitPath("relative/a.htm", "", drives));
    // A trailing separator is dropped, and the home folder wins over "/".
    EXPECT_EQ(SplitPath("/home/u/site/", "", drives), std::optional<QStringList>(QStringList{"/home/u/", "site"}));
    // The home folder is recognised without its last separator too, and the label still carries
    // it.
    EXPECT_EQ(SplitPath("/home/u", "", drives), std::optional<QStringList>(QStringList{"/home/u/"}));
}

TEST(FileTreePaths, FoldersComeFirstHiddenFilesAreLeftOutHiddenFoldersStay)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    for (const char* folder : {"zeta", "Alpha", ".git", "beta"})
        ASSERT_TRUE(QDir().mkpath(d + folder));
    for (const char* file : {"b.htm", "A.js", ".hidden", "c.txt"}) {
        QFile f(d + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList names;
    for (const QFileInfo& info : ListFolder(d, true))
        names << info.fileName();
    // Sorting ignores case within each group: "Alpha" comes before "beta" and "A.js" before
    // "b.htm". The hidden folder ".git" is listed, the file ".hidden" is not.
    EXPECT_EQ(names, QStringList({".git", "Alpha", "beta", "zeta", "A.js", "b.htm", "c.txt"}));
    names.clear();
    // With false only folders are listed.
    for (const QFileInfo& info : ListFolder(d, false))
        names << info.fileName();
    EXPECT_EQ(names, QStringList({".git", "Alpha", "beta", "zeta"}));

    EXPECT_TRUE(HasSubItems(d, false));
    EXPECT_FALSE(HasSubItems(d + "zeta", true));
    // Opening creates the empty file, and the temporary object closes it at the end of the
    // statement.
    QFile(d + "beta/.only").open(QIODevice::WriteOnly);
    EXPECT_FALSE(HasSubItems(d + "beta", true)); // a hidden file alone shows nothing
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(ListFolder(d + "missing", true).isEmpty());
}

TEST(FileTreePaths, ExtensionDecidesBetweenEditorAndAssociatedProgram)
{
    // The extension is compared without regard to case and as a whole, so "HTML" counts and "j"
    // does not pass for "js". Only a dot in the file name matters: the one in "/s.d/README"
    // belongs to the folder.
    const struct {
        const char* path;
        bool editor;
    } cases[] = {
        {"/s/index.HTML", true}, {"/s/page.php3", true}, {"/s/x.js", true},     {"/s/style.css", true},
        {"/s/data.xml", true},   {"/s/run.sh", true},    {"/s/a.txt", true},    {"/s/logo.gif", false},
        {"/s/README", false},    {"/s.d/README", false}, {"/s/movie.avi", false}, {"/s/x.j", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpensInEditor(c.path), c.editor) << c.path;
}

TEST(FileTreePaths, SizesAndPermissionsReadAsTheDialogShowsThem)
{
    EXPECT_EQ(FormatSize(0), "0 bytes");
    EXPECT_EQ(FormatSize(1023), "1023 bytes");
    // From 1024 bytes on, the size is divided and shown with one decimal: 1536 / 1024 = 1.5. 1023
    // is the last size given in bytes.
    EXPECT_EQ(FormatSize(1536), "1.5 KB");
    EXPECT_EQ(FormatSize(3 * 1024 * 1024), "3.0 MB");
    // Three characters each for owner, group and others, with a dash for a missing right: "rw-",
    // "r--", "--x".
    EXPECT_EQ(FormatPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ExeOther), "rw-r----x");
}
