// The Resource Manager's rules: the filter text, Up One Level, the folder history,
// the stored rectangles and what a type previews and inserts.
#include "shell/resourcebrowserrules.h"

#include "editor/editor_ids.h"
#include "foundation/settings/historylist.h"
#include "foundation/files/resourcetype.h"
#include "foundation/settings/windowplace.h"

#include <gtest/gtest.h>

// The rows fix the rules: bars, semicolons and commas separate, blanks around a part are dropped,
// and "gif", ".gif" and "*.gif" all end as "*.gif". Parts that differ only in case count once, in
// the first spelling, and a lone "*" gives no pattern.
TEST(ResourceBrowserRules, FilterTextBecomesNamePatterns)
{
    const struct {
        const char* text;
        QStringList patterns;
    } cases[] = {
        {"avi | gif | jpg", {"*.avi", "*.gif", "*.jpg"}},
        {"gif|jpg", {"*.gif", "*.jpg"}},
        {"*.png; .gif, mp3", {"*.png", "*.gif", "*.mp3"}},
        {"GIF | gif", {"*.GIF"}},
        {"", {}},
        {" | * | ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceNameFilters(QString::fromUtf8(c.text)), c.patterns) << c.text;
}

// A file is first reduced to its folder, then one level is taken off: "/a/b/x.gif" counts as
// "/a/b" and goes to "/a/". Results end in a slash, and an empty result means there is nowhere to
// go up to.
TEST(ResourceBrowserRules, UpOneLevelStopsAtTheRoot)
{
    const struct {
        const char* path;
        bool folder;
        const char* up;
    } cases[] = {
        {"/a/b/", true, "/a/"},
        {"/a/b", true, "/a/"},
        {"/a/b/x.gif", false, "/a/"}, // the file counts as being in /a/b
        {"/a", true, "/"},
        {"/a/x.gif", false, "/"},
        {"/", true, ""},
        {"", true, ""},
        {"x.gif", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceFolderUp(QString::fromUtf8(c.path), c.folder), QString::fromUtf8(c.up)) << c.path;
}

TEST(ResourceBrowserRules, HistoryKeepsEachFolderOnceAndNotTheClipart)
{
    CStringStack history;
    const QString clipart = "/opt/quarn/Clipart";
    EXPECT_EQ(ResourceFolderOf("/site/img/a.gif"), "/site/img");
    // Without a slash there is no folder part to cut, and the text comes back as it was.
    EXPECT_EQ(ResourceFolderOf("a.gif"), "a.gif");
    // The result tells whether the history grew: a folder already there, the clip art folder and
    // an empty name are all refused.
    EXPECT_TRUE(AddResourceFolder(history, ResourceFolderOf("/site/img/a.gif"), clipart));
    EXPECT_FALSE(AddResourceFolder(history, ResourceFolderOf("/site/img/b.gif"), clipart));
    EXPECT_FALSE(AddResourceFolder(history, ResourceFolderOf("/opt/quarn/Clipart/c.gif"), clipart));
    EXPECT_FALSE(AddResourceFolder(history, "", clipart));
    EXPECT_EQ(history.size(), 1);
    // Six folders at most: the oldest goes.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(AddResourceFolder(history, QString("/f%1").arg(i), clipart));
    // Seven folders were accepted, "/site/img" and then "/f1" to "/f6", so the first one fell out.
    // Index 0 is the newest.
    EXPECT_EQ(history.size(), 6);
    EXPECT_EQ(history.GetRecent(0), "/f6");
    EXPECT_EQ(history.Find("/site/img"), -1);
}

TEST(ResourceBrowserRules, StoredRectanglesAreCheckedBeforeUse)
{
    QRect r;
    EXPECT_TRUE(CWindowPlace::ParseRectText("700,128,221,396", &r));
    EXPECT_EQ(r, QRect(700, 128, 221, 396));
    EXPECT_EQ(CWindowPlace::RectText(r), "700,128,221,396");
    // Blanks around the numbers and a negative position are accepted; only the size has to be
    // positive.
    EXPECT_TRUE(CWindowPlace::ParseRectText(" -5, 10 ,121,21", &r));
    EXPECT_EQ(r, QRect(-5, 10, 121, 21));
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,0,5", "1,2,5,-5", "1,2,999999,5"}) {
        // A rectangle that none of the bad texts describes, so that any write to the output on
        // failure shows. The texts fail for a wrong count, for letters, for a zero or negative
        // size and for a size that is too large.
        QRect kept(1, 1, 1, 1);
        EXPECT_FALSE(CWindowPlace::ParseRectText(bad, &kept)) << bad;
        EXPECT_EQ(kept, QRect(1, 1, 1, 1));
    }
}

// Command 0 means the type cannot be inserted. With previews on, an image yields its own path,
// sound and video an empty text, and the others a code that starts with "<"; with previews off,
// every type in the table yields "<NONE".
TEST(ResourceBrowserRules, EachTypePreviewsAndInsertsItsOwnWay)
{
    const struct {
        int type;
        int command;
        const char* look;
        const char* lookOff;
    } cases[] = {
        {RES_TYPE_IMAGE, ID_RESOURCE_INSERT_IMAGE, "/p/a.gif", "<NONE"},
        {RES_TYPE_SOUND, ID_RESOURCE_INSERT_MEDIA, "", "<NONE"},
        {RES_TYPE_VIDEO, ID_RESOURCE_INSERT_MEDIA, "", "<NONE"},
        {RES_TYPE_FLASH, ID_RESOURCE_INSERT_OBJECT, "<SWF", "<NONE"},
        {RES_TYPE_PAGE, 0, "<BWS", "<NONE"},
        {RES_TYPE_SCRIPT, 0, "<JS", "<NONE"},
        {RES_TYPE_PHP, 0, "<NONE", "<NONE"},
        {RES_TYPE_PROGRAM, 0, "<NONE", "<NONE"},
        {RES_TYPE_OTHER, 0, "<NONE", "<NONE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceInsertCommand(c.type), c.command) << c.type;
        EXPECT_EQ(ResourcePreviewCode(c.type, "/p/a.gif", true), QString::fromUtf8(c.look)) << c.type;
        EXPECT_EQ(ResourcePreviewCode(c.type, "/p/a.gif", false), QString::fromUtf8(c.lookOff)) << c.type;
    }
}
