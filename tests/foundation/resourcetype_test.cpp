// Resource types by extension and shortcuts followed to their targets.
#include "foundation/files/resourcetype.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// None of these paths exists on disk, so the type must come from the text alone. Only what follows
// the last dot of the last path part counts. A name without a dot is itself tried as an extension,
// so "png" is an image while "Makefile" is nothing known. PHP endings go by whole name: php5 is
// taken and php6 is not.
TEST(ResourceType, ExtensionsAreMatchedInLowerCase)
{
    const struct {
        const char* path;
        int type;
    } cases[] = {
        {"/site/img/logo.GIF", RES_TYPE_IMAGE}, {"a.jpeg", RES_TYPE_IMAGE}, {"x.Tiff", RES_TYPE_IMAGE},
        {"png", RES_TYPE_IMAGE}, {".rle", RES_TYPE_IMAGE},
        {"clip.MOV", RES_TYPE_VIDEO}, {"a.mpg", RES_TYPE_VIDEO},
        {"song.mp3", RES_TYPE_SOUND}, {"a.rmi", RES_TYPE_SOUND}, {"a.wav", RES_TYPE_SOUND},
        {"setup.exe", RES_TYPE_PROGRAM}, {"a.dll", RES_TYPE_PROGRAM},
        {"page.html", RES_TYPE_PAGE}, {"p.ASP", RES_TYPE_PAGE},
        {"movie.swf", RES_TYPE_FLASH}, {"a.js", RES_TYPE_SCRIPT}, {"feed.XML", RES_TYPE_XML},
        {"i.php", RES_TYPE_PHP}, {"i.php5", RES_TYPE_PHP}, {"i.php6", RES_TYPE_OTHER},
        {"notes.txt", RES_TYPE_OTHER}, {"Makefile", RES_TYPE_OTHER}, {"", RES_TYPE_OTHER},
        // The dot of a folder name is no extension.
        {"/home/u/pics.gif/readme", RES_TYPE_OTHER}, {"/a.b/c", RES_TYPE_OTHER},
        {"file.png.bak", RES_TYPE_OTHER},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetResourceType(QString::fromUtf8(c.path)), c.type) << c.path;
}

// Symbolic links are followed to their end, a .desktop file of type Link gives its URL, and any
// other .desktop file tried here gives an empty text. A path that is no shortcut comes back as it
// was given.
TEST(ResourceType, ShortcutsLeadToTheirTargets)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QDir().mkpath(d + "/img");
    ASSERT_TRUE(testenv::WriteFile(d + "/img/a.png", "png"));
    ASSERT_TRUE(QFile::link(d + "/img/a.png", d + "/a-link.png"));
    // A link to a link: both hops must be followed, so the answer is img/a.png and not a-link.png.
    ASSERT_TRUE(QFile::link(d + "/a-link.png", d + "/chain"));
    // The target is never created; the link must still name it instead of giving an empty text.
    ASSERT_TRUE(QFile::link(d + "/gone.png", d + "/dangling.png"));
    testenv::WriteFile(d + "/file.desktop",
                       "[Desktop Entry]\nName=Logo\nType=Link\nURL=file://" + (d + "/img/a.png").toUtf8() + "\n");
    // The %20 of a file address has to come back as a space. No such image exists, so the target
    // need not be there.
    testenv::WriteFile(d + "/spaces.desktop",
                       "[Desktop Entry]\nType=Link\nURL=file://" + (d + "/my%20img.png").toUtf8() + "\n");
    // An ending in capitals, a comment line, blanks around the equals signs and a plain path
    // without a scheme are all accepted.
    testenv::WriteFile(d + "/bare.DESKTOP", "# a comment\n[Desktop Entry]\nType = Link\nURL = /srv/site/b.gif\n");
    testenv::WriteFile(d + "/web.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.org/x.png\n");
    testenv::WriteFile(d + "/app.desktop", "[Desktop Entry]\nType=Application\nExec=gimp %f\n");
    // Type and URL count only under [Desktop Entry], so this one resolves to nothing.
    testenv::WriteFile(d + "/other-group.desktop", "[Desktop Action x]\nType=Link\nURL=/etc/passwd\n");
    testenv::WriteFile(d + "/empty.desktop", "");
    QDir().mkpath(d + "/x.desktop.d");
    testenv::WriteFile(d + "/x.desktop.d/p.gif", "gif");

    const struct {
        QString path;
        QString target;
    } cases[] = {
        {d + "/a-link.png", d + "/img/a.png"},
        {d + "/chain", d + "/img/a.png"},
        {d + "/dangling.png", d + "/gone.png"},
        {d + "/file.desktop", d + "/img/a.png"},
        {d + "/spaces.desktop", d + "/my img.png"},
        {d + "/bare.DESKTOP", "/srv/site/b.gif"},
        {d + "/web.desktop", "https://example.org/x.png"},
        {d + "/app.desktop", ""},
        {d + "/other-group.desktop", ""},
        {d + "/empty.desktop", ""},
        {d + "/missing.desktop", ""},
        // Only the name's ending makes a shortcut, not a folder on the way.
        {d + "/x.desktop.d/p.gif", d + "/x.desktop.d/p.gif"},
        {d + "/img/a.png", d + "/img/a.png"},
        {d + "/img", d + "/img"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveShortcut(c.path), c.target) << c.path.toStdString();
}
