/*
 * Checks how a new page gets its path and text and how a design is copied into a site. Path and
 * text are compared as plain strings; the design test builds a template folder step by step in a
 * temporary directory, so each assertion depends on the files written before it.
 */
#include "shell/newpage.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace newpage;

TEST(NewPage, PathGetsTheSeparatorAndTheHtmExtensionOnlyWhenMissing)
{
    EXPECT_EQ(PagePath("/s", "Untitled.htm"), "/s/Untitled.htm");
    EXPECT_EQ(PagePath("/s/", "home"), "/s/home.htm");
    // An extension that is already there is kept, even if it is not an HTML one.
    EXPECT_EQ(PagePath("/s", "page.php"), "/s/page.php");
}

TEST(NewPage, TextCarriesTitleColourAndTheChosenMenu)
{
    // The colour number holds red in its lowest byte, the reverse of the HTML order: 0x0000FF
    // becomes #FF0000, and 0x563412 below becomes #123456.
    const QString top = QString::fromUtf8(PageText("A & B", 0x0000FF, MenuPosition::Top)); // red
    EXPECT_TRUE(top.contains("<title>A &amp; B</title>"));
    EXPECT_TRUE(top.contains("bgcolor=\"#FF0000\""));
    EXPECT_TRUE(top.contains("href=\"webmenu.css\""));
    EXPECT_TRUE(top.contains("src=\"webmenu.js\""));
    EXPECT_TRUE(top.contains("MenuInit();"));

    const QString left = QString::fromUtf8(PageText("L", 0xFFFFFF, MenuPosition::Left));
    EXPECT_TRUE(left.contains("webmenu.js"));
    EXPECT_FALSE(left.contains("MenuInit();"));

    const QString none = QString::fromUtf8(PageText("N", 0x563412, MenuPosition::None));
    EXPECT_TRUE(none.contains("bgcolor=\"#123456\""));
    EXPECT_FALSE(none.contains("webmenu"));
}

TEST(NewPage, DesignsAreTheBitmapsAndCopyingKeepsExistingFiles)
{
    QTemporaryDir dir;
    const QString t = dir.path() + "/Templates";
    QDir().mkpath(t + "/Standard/img");
    for (const char* f : {"Standard.bmp", "blue.bmp", "Standard.txt", "notes.doc"})
        testenv::WriteFile(t + "/" + f, "x");
    // Only the .bmp files name designs. The sort ignores case; by character code "Standard" would
    // come before "blue".
    EXPECT_EQ(DesignNames(t), QStringList({"blue", "Standard"}));
    EXPECT_EQ(DesignStartPage(t + "/Standard"), "");
    testenv::WriteFile(t + "/Standard/index.php", "<?php ?>");
    EXPECT_EQ(DesignStartPage(t + "/Standard"), t + "/Standard/index.php");
    testenv::WriteFile(t + "/Standard/index.htm", "design");
    testenv::WriteFile(t + "/Standard/img/a.gif", "gif");
    testenv::WriteFile(t + "/Standard/about.html", "about");
    // index.php is still there, so this shows that index.htm is preferred to it.
    EXPECT_EQ(DesignStartPage(t + "/Standard"), t + "/Standard/index.htm");

    const QString site = dir.path() + "/site";
    QDir().mkpath(site);
    testenv::WriteFile(site + "/index.htm", "mine");
    QStringList pages;
    ASSERT_TRUE(CopyDesign(t + "/Standard", site, &pages));
    // The site's own file survives the copy, yet it is still listed among the pages.
    EXPECT_EQ(testenv::ReadFile(site + "/index.htm"), "mine");
    EXPECT_EQ(testenv::ReadFile(site + "/img/a.gif"), "gif");
    EXPECT_EQ(pages, QStringList({site + "/index.htm"})); // .html pages only when no .htm exists
    QFile::remove(t + "/Standard/index.htm");
    // The target folder does not exist yet and is made by the copy. The list still holds the
    // previous result, which has to be replaced, not extended.
    ASSERT_TRUE(CopyDesign(t + "/Standard", dir.path() + "/other", &pages));
    EXPECT_EQ(pages, QStringList({dir.path() + "/other/about.html"}));
    EXPECT_FALSE(CopyDesign(t + "/Missing", site, &pages));
}
