/*
 * Runs the small text helpers on literal input and compares whole results: string sorting, build
 * file kinds, path keys, fixed file names and insertion into HTML text. The tests share no state,
 * so their order does not matter. The path test ties two helpers together, because a document
 * reached by its path and by its address has to end up under one key. Where a helper edits its
 * argument in place, the tests look at the argument itself after the call.
 */
#include "foundation/globalhelpers.h"

#include "foundation/appservices.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalHelpers, SortStrings)
{
    QStringList up{"b", "B", "a"};
    SortStrings(up, false);
    // Order goes by character code, not alphabet: "B" (66) comes before "a" (97).
    EXPECT_EQ(up, QStringList({"B", "a", "b"}));
    QStringList down{"b", "B", "a", QString::fromUtf8("\xc3\xa9")};
    SortStrings(down, true);
    // Descending order puts é (U+00E9, 233) ahead of "b" (98).
    EXPECT_EQ(down, QStringList({QString::fromUtf8("\xc3\xa9"), "b", "a", "B"}));
    QStringList empty;
    SortStrings(empty, false);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(GlobalHelpers, BuildFileKind)
{
    // The whole name wins over the extension, so "makefile.cs" is 3 and not 1. "cs" has no dot and
    // "/a.mak/b" has its dot in the folder, so both give 0.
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

TEST(GlobalHelpers, PathKeys)
{
    EXPECT_EQ(GetFileFolder(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b"));
    EXPECT_EQ(GetFileFolder(QStringLiteral("/file.txt")), QStringLiteral("/"));
    EXPECT_EQ(GetFileFolder(QStringLiteral("file.txt")), QString());
    EXPECT_EQ(GetFileFolder(QStringLiteral("\\a\\b.txt")), QStringLiteral("/a"));

    EXPECT_EQ(NormalizePath(QStringLiteral("/Home/User\\Site/A.JS")), QStringLiteral("/home/user/site/a.js"));
    // Case folding stops at ASCII: É stays É, while the A and JS of the line above are lowered.
    EXPECT_EQ(NormalizePath(QString::fromUtf8("/\xc3\x89t\xc3\xa9.js")), QString::fromUtf8("/\xc3\x89t\xc3\xa9.js"));

    // Escapes are decoded once the scheme is recognised in either case, so %23 becomes a plain #
    // in the path. The host localhost is dropped, and an http address is merely lower-cased.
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

TEST(GlobalHelpers, FileNames)
{
    EXPECT_EQ(GetToolsFolder(), GetAppFolder() + QStringLiteral("Bin/Tools/"));
    EXPECT_EQ(GetExternalToolsFile(), GetAppFolder() + QStringLiteral("Bin/Tools/External.tools"));
    EXPECT_EQ(GetWebMenuScriptName(true), QStringLiteral("webmenu.js"));
    EXPECT_EQ(GetWebMenuScriptName(false), QStringLiteral("lwebmenu.js"));
    EXPECT_EQ(GetWebMenuStyleName(), QStringLiteral("webmenu.css"));
    EXPECT_EQ(QuoteText(QStringLiteral("a b")), QStringLiteral("\"a b\""));
}
}

namespace {
TEST(GlobalHelpers, InsertIntoTag)
{
    const QByteArray page = "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\">x</body></html>";
    struct Case {
        const char* tag;
        // 0 inserts before the tag's '<', 1 after its '>', 2 right before that '>'.
        int where;
        bool done;
        QByteArray result;
    } cases[] = {
        {"</head", 0, true, "<HTML><Head>\n<title>t</title>\nNEW</HEAD>\n<body  bgcolor=\"white\">x</body></html>"},
        {"<body", 1, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\">NEWx</body></html>"},
        {"<body", 2, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\"NEW>x</body></html>"},
        // White space of the page between matched characters is passed over.
        {"</bo dy", 0, false, page},
        {"bgcolor=\"white\"", 0, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  NEWbgcolor=\"white\">x</body></html>"},
        {"<frameset", 0, false, page},
        {"<title", 1, true, "<HTML><Head>\n<title>NEWt</title>\n</HEAD>\n<body  bgcolor=\"white\">x</body></html>"},
        // The last tag of the page has no '<' after it and still counts as closed.
        {"</html", 0, true, "<HTML><Head>\n<title>t</title>\n</HEAD>\n<body  bgcolor=\"white\">x</body>NEW</html>"},
    };
    for (const Case& c : cases) {
        // The insertion works in place, so each case needs a fresh copy; a failed one must leave
        // it equal to page.
        QByteArray html = page;
        EXPECT_EQ(InsertIntoTag(html, c.tag, "NEW", c.where), c.done) << c.tag;
        EXPECT_EQ(html, c.result) << c.tag;
    }
    // The '<' of the next tag comes before any '>': not a closed tag.
    QByteArray open = "<p <b>x</b>";
    EXPECT_FALSE(InsertIntoTag(open, "<p", "X", 1));
    EXPECT_EQ(open, QByteArray("<p <b>x</b>"));
    QByteArray spaced = "< / HEAD >";
    // Matching skips the blanks inside "< / HEAD", and the text lands after the blank that
    // precedes '>'.
    EXPECT_TRUE(InsertIntoTag(spaced, "</head", "X", 2));
    EXPECT_EQ(spaced, QByteArray("< / HEAD X>"));
}
}
