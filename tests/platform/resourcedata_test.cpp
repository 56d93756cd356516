/*
 * Covers the text format that describes menus, shortcut keys and toolbars, and then the resources
 * built into the program. The first two tests feed small hand-written texts to the parsers and
 * check the resulting structure or the error message. The last one loads resources by number and
 * checks the command ids, their order and the uniqueness of the keys.
 */
#include "platform/resourcedata.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace platform;

TEST(ResourceData, MenuTextParsesIntoATree)
{
    // The layout varies on purpose: spaces or tabs as indentation, one or two tabs between fields,
    // and one line ending in CRLF. None of it may change the tree, since nesting comes from POPUP
    // and END alone.
    const QByteArray text = "# comment\n"
                            "POPUP\t&File\n"
                            "  ITEM\t57600\t&New\\tCtrl+N\n"
                            "  SEPARATOR\n"
                            "  POPUP\tRecent\n"
                            "    ITEM\t57616\tRecent File\n"
                            "  END\n"
                            "END\r\n"
                            "POPUP\t&Help\n"
                            "\t\tITEM\t\t57664\t\t&About\n"
                            "END\n";
    QList<MenuItemData> menu;
    QString error;
    ASSERT_TRUE(ParseMenuData(text, menu, &error)) << error.toStdString();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].kind, MenuItemData::Popup);
    EXPECT_EQ(menu[0].text, "&File");
    ASSERT_EQ(menu[0].children.size(), 3);
    EXPECT_EQ(menu[0].children[0].id, 57600);
    // The backslash and t in the source text have become a real tab, which divides the caption
    // from its shortcut.
    EXPECT_EQ(menu[0].children[0].text, "&New\tCtrl+N");
    EXPECT_EQ(menu[0].children[1].kind, MenuItemData::Separator);
    EXPECT_EQ(menu[0].children[2].children[0].id, 57616);
    EXPECT_EQ(menu[1].children[0].text, "&About");
    // Ids are collected depth first in menu order; popups and separators add none. Here 57616
    // comes from inside Recent, before 57664 of the second menu.
    EXPECT_EQ(MenuCommandIds(menu), (QList<int>{57600, 57616, 57664}));
}

TEST(ResourceData, MalformedDataIsRejectedWithItsLine)
{
    const struct {
        const char* text;
        const char* error;
    } menus[] = {
        {"POPUP\tA\nITEM\t1\tx\n", "line 3: POPUP without END"},
        {"END\n", "line 1: END without POPUP"},
        {"POPUP\tA\nITEM\tx1\tNew\nEND\n", "line 2: ITEM needs an id and a text"},
        {"POPUP\tA\nITEM\t0\tNew\nEND\n", "line 2: ITEM needs an id and a text"},
        {"POPUP\tA\nITEM\t70000\tNew\nEND\n", "line 2: ITEM needs an id and a text"},
        {"MENUITEM\t1\tx\n", "line 1: unknown keyword MENUITEM"},
    };
    for (const auto& m : menus) {
        QList<MenuItemData> out;
        QString error;
        EXPECT_FALSE(ParseMenuData(m.text, out, &error)) << m.text;
        EXPECT_EQ(error.toStdString(), m.error);
    }
    QList<AccelData> accel;
    // A shortcut line takes exactly two fields, so one too few and one too many both fail.
    EXPECT_FALSE(ParseAccelData("Ctrl+N\n", accel));
    EXPECT_FALSE(ParseAccelData("Ctrl+N\t57600\textra\n", accel));
    QList<ToolbarButtonData> bar;
    // The id has to come first; a name in its place is refused.
    EXPECT_FALSE(ParseToolbarData("new\t57600\n", bar));
    // The third field, the tip, may be left out, as the line for 108 shows; it then stays empty.
    ASSERT_TRUE(ParseToolbarData("57600\tnew\tNew\nSEPARATOR\n108\tcomment\n", bar));
    ASSERT_EQ(bar.size(), 3);
    EXPECT_TRUE(bar[1].IsSeparator());
    EXPECT_EQ(bar[2].tip, "");
}

// The compiled-in resources: the ids and order that other windows and the settings rely on.
TEST(ResourceData, ProgramResourcesCarryTheirCommands)
{
    QList<MenuItemData> menu;
    ASSERT_TRUE(LoadMenuResource(129, menu));
    QStringList tops;
    // The & marks the access key and is dropped, so moving it to another letter does not fail the
    // comparison.
    for (const MenuItemData& m : menu)
        tops << QString(m.text).remove('&');
    EXPECT_EQ(tops, (QStringList{"File", "Edit", "View", "Options", "Format", "Insert", "Cleanup", "Automate", "Build",
                                 "Tools", "Functions", "Operators", "XML", "Window", "Help"}));
    const QList<int> ids = MenuCommandIds(menu);
    const QSet<int> all(ids.begin(), ids.end());
    // A sample of single commands; the loops below check whole ranges without gaps.
    for (int id : {57600, 33126, 57603, 57664, 32793, 32794, 33516, 33517, 33236, 33237, 33594, 33575, 32790})
        EXPECT_TRUE(all.contains(id)) << id;
    // The Tools menu holds only "&Add/Edit..." and its separator: the user's tools are added at run time.
    for (int id = 32985; id <= 33010; ++id)
        EXPECT_FALSE(all.contains(id)) << "tool " << id;
    EXPECT_TRUE(all.contains(32984));
    for (int id = 33011; id <= 33083; ++id)
        EXPECT_TRUE(all.contains(id)) << "snippet " << id;
    for (int id = 33672; id <= 33796; ++id)
        EXPECT_TRUE(all.contains(id)) << "php " << id;

    QList<AccelData> accel;
    ASSERT_TRUE(LoadAccelResource(128, accel));
    // The check for a repeated key has to come before the insert, because QHash would silently
    // replace the earlier id.
    QHash<QString, int> keys;
    for (const AccelData& a : accel) {
        EXPECT_FALSE(keys.contains(a.keys)) << "twice: " << a.keys.toStdString();
        keys.insert(a.keys, a.id);
    }
    EXPECT_EQ(keys.value("Ctrl+N"), 57600);
    EXPECT_EQ(keys.value("F4"), 32933);
    EXPECT_EQ(keys.value("Shift+F4"), 32935);
    EXPECT_EQ(keys.value("Ctrl+Shift+N"), 33506);

    QList<ToolbarButtonData> build;
    ASSERT_TRUE(LoadToolbarResource(141, build));
    QList<int> tail;
    // Counting from the end leaves the front of the toolbar free to change: only the last 15
    // entries, 13 buttons and 2 separators, are fixed.
    for (int i = build.size() - 15; i < build.size(); ++i)
        tail << build[i].id;
    // The debug buttons end the Build toolbar in this order (0 = separator).
    EXPECT_EQ(tail, (QList<int>{33626, 33621, 33612, 0, 33616, 33617, 33618, 33619, 33620, 0, 33610, 33627, 33625,
                                33622, 33623}));
    QList<ToolbarButtonData> style;
    ASSERT_TRUE(LoadToolbarResource(144, style));
    ASSERT_GE(style.size(), 3);
    EXPECT_EQ(style[0].id, 33227);
    EXPECT_EQ(style[1].id, 32917);
    EXPECT_EQ(style[2].id, 32926);
    for (int id : {128, 136}) {
        QList<ToolbarButtonData> bar;
        EXPECT_TRUE(LoadToolbarResource(id, bar)) << id;
    }
    QList<MenuItemData> none;
    // An unknown resource number is reported by the return value.
    EXPECT_FALSE(LoadMenuResource(4711, none));
}
