/*
 * Checks the path helpers in two groups: those that only work on the text of a path, and those
 * that touch the disk, which run inside a temporary folder. Both kinds of slash are accepted as
 * input, and split paths come back with forward slashes. The last tests cover the keys by which
 * one document is recognised, whether it is named by a path or by a file address.
 */
#include "foundation/files/pathutil.h"

#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PathUtil, PartsOfAPath)
{
    // The title ends at the last dot of the file name, so "file.tar.gz" gives "file.tar" and "gz".
    // A dot in a folder name does not count, and a name that starts with its only dot has an empty
    // title.
    const struct {
        const char* path;
        const char* folder;
        const char* title;
        const char* ext;
    } cases[] = {
        {"/dir/file.tar.gz", "/dir/", "file.tar", "gz"},
        {"C:\\dir\\file.txt", "C:/dir/", "file", "txt"}, // no drives here: "C:" is a folder name
        {"/dir/", "/dir/", "", ""},
        {"file", "", "file", ""},
        {"/my.dir/file", "/my.dir/", "file", ""},
        {"rel/sub\\x.", "rel/sub/", "x", ""},
        {"/home/u/.bashrc", "/home/u/", "", "bashrc"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromLatin1(c.path);
        // The old text shows that an unknown part number, such as 0 or 4, clears the output
        // instead of leaving it alone.
        QString out = QStringLiteral("stale");
        GetPathPart(path, out, 0);
        EXPECT_TRUE(out.isEmpty());
        GetPathPart(path, out, 1);
        EXPECT_EQ(out, QString::fromLatin1(c.folder));
        GetPathPart(path, out, 2);
        EXPECT_EQ(out, QString::fromLatin1(c.title));
        GetPathPart(path, out, 3);
        EXPECT_EQ(out, QString::fromLatin1(c.ext));
        GetPathPart(path, out, 4);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_EQ(GetPathFolder(path), QString::fromLatin1(c.folder));

        QString drive = QStringLiteral("x"), folder, title, ext;
        // Here the extension keeps its dot, unlike part 3 above. That is why folder, title and
        // extension joined give the whole path again.
        SplitPath(path, &drive, &folder, &title, &ext);
        EXPECT_TRUE(drive.isEmpty());
        EXPECT_EQ(folder + title + ext, QString::fromLatin1(c.path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
}

TEST(PathUtil, StripExtension)
{
    // The cut is made at the last dot of the whole string, even inside a folder name:
    // "/my.dir/file" has it at index 3 and becomes "/my". The index is returned, or -1 with the
    // text unchanged.
    const struct {
        const char* in;
        int index;
        const char* out;
    } cases[] = {{"archive", -1, "archive"}, {"/my.dir/file", 3, "/my"}, {"a.b.c", 3, "a.b"}, {"", -1, ""}, {".x", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        QString s = QString::fromLatin1(c.in);
        EXPECT_EQ(StripExtension(s), c.index);
        EXPECT_EQ(s, QString::fromLatin1(c.out));
    }
    QStringList files{QStringLiteral("/a.b/c.txt"), QStringLiteral("d.tar.gz"), QStringLiteral("nodot")};
    StripExtensionsInArray(files);
    EXPECT_EQ(files, QStringList({QStringLiteral("/a.b/c"), QStringLiteral("d.tar"), QStringLiteral("nodot")}));
}

TEST(PathUtil, FilesOnDisk)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("with blank.txt"));
    // The explicit length of 10 keeps the zero byte and the text after it in the file.
    ASSERT_TRUE(testenv::WriteFile(file, QByteArray("text\0after", 10)));

    EXPECT_TRUE(FileExists(file));
    // A folder counts as existing too.
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing"))));

    // The old content shows that a failed read empties the output as well, so callers do not keep
    // data from an earlier file.
    QByteArray bytes = "stale";
    EXPECT_TRUE(ReadFileToString(file, bytes));
    EXPECT_EQ(bytes, QByteArray("text")); // ends at the first zero byte
    EXPECT_FALSE(ReadFileToString(dir.filePath(QStringLiteral("missing")), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(ReadFileToString(dir.path(), bytes)); // a folder cannot be read
    testenv::WriteFile(dir.filePath(QStringLiteral("empty")), QByteArray());
    QString text = QStringLiteral("stale");
    EXPECT_TRUE(ReadFileToString(dir.filePath(QStringLiteral("empty")), text));
    EXPECT_TRUE(text.isEmpty());

    // A path with a blank comes back unchanged.
    EXPECT_EQ(GetShortPathIfSpaces(file), file);

    // The result is 1 for an existing file that can be written, 2 for one that could be created,
    // and 0 when neither works. The trial must leave no new file behind.
    EXPECT_EQ(TestFileWritable(file), 1);
    EXPECT_EQ(TestFileWritable(dir.filePath(QStringLiteral("new"))), 2);
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("new"))));
    EXPECT_EQ(TestFileWritable(dir.filePath(QStringLiteral("no/such/folder/x"))), 0);

    // The time is taken before the call, because a missing file reports the current time and not
    // an old or invalid one.
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_GE(GetFileModifiedTime(dir.filePath(QStringLiteral("missing"))), before);

    DeleteFileQuiet(file);
    EXPECT_FALSE(FileExists(file));
    DeleteFileQuiet(file); // already gone: nothing happens
    DeleteFileQuiet(QString());
}
}

namespace {
TEST(PathUtil, BuildFileKind)
{
    // Letter case is ignored. A name of makefile is tested before the extension, so "makefile.cs"
    // is 3 and not 1. "cs" without a dot and an extension on a folder give 0.
    struct Case {
        const char* path;
        int kind;
    } cases[] = {
        {"MAKEFILE", 3}, {"/src/Makefile", 3}, {"x.Cs", 1}, {"x.MAK", 2}, {"makefile.cs", 3},
        {"x.js", 0}, {"cs", 0}, {"/a.mak/b", 0}, {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBuildFileKind(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(PathUtil, PathKeys)
{
    // The folder has no slash at its end, except for the root, where the slash is all there is.
    EXPECT_EQ(GetFileFolder(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b"));
    EXPECT_EQ(GetFileFolder(QStringLiteral("/file.txt")), QStringLiteral("/"));
    EXPECT_EQ(GetFileFolder(QStringLiteral("file.txt")), QString());
    EXPECT_EQ(GetFileFolder(QStringLiteral("\\a\\b.txt")), QStringLiteral("/a"));

    // Only ASCII letters are lowered: the capital letter with an accent in the next check stays as
    // it is.
    EXPECT_EQ(NormalizePath(QStringLiteral("/Home/User\\Site/A.JS")), QStringLiteral("/home/user/site/a.js"));
    EXPECT_EQ(NormalizePath(QString::fromUtf8("/\xc3\x89t\xc3\xa9.js")), QString::fromUtf8("/\xc3\x89t\xc3\xa9.js"));

    // The scheme is matched in any letter case, a localhost host is dropped and percent codes are
    // decoded as UTF-8. The result is then normalised like a plain path. Other addresses are only
    // normalised.
    struct Case {
        const char* url;
        const char* path;
    } cases[] = {
        {"file:///home/My%20Files/A.js", "/home/my files/a.js"},
        {"FILE:///srv/a%23b%25.js", "/srv/a#b%.js"},
        {"file://localhost/srv/x.html", "/srv/x.html"},
        {"file:///tmp/caf%C3%A9.js", "/tmp/caf\xc3\xa9.js"},
        {"http://Example.org/A.js", "http://example.org/a.js"},
        {"/already/a/Path.js", "/already/a/path.js"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUrlToPath(QString::fromUtf8(c.url)), QString::fromUtf8(c.path)) << c.url;
    // A document opened by its path and reported back by its address give one key.
    const QString path = QStringLiteral("/home/Web Site/Index.HTML");
    EXPECT_EQ(FileUrlToPath(QStringLiteral("file:///home/Web%20Site/Index.HTML")), NormalizePath(path));
}
}
