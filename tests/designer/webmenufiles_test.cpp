/*
 * Writes menu trees and colour schemes into script and style sheet files, reads them back, and
 * compares both the objects and the exact bytes. The menu tests work on a block between two marker
 * lines: a save needs the block to exist and replaces what is inside it, and a load rebuilds the
 * tree from its lines. Damaged, hand-written and too deeply nested blocks are covered too, with
 * the fake prompt collecting the messages they cause. One test drives the builder's editing
 * commands in memory, where each step relies on the selection left by the step before. The colour
 * tests use a similar marked block, the style sheet and binary preset files.
 */
#include "designer/menucolors.h"
#include "designer/menuctl.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives the path of a shipped file in the source tree. Tests that write work on a copy in a
// temporary folder.
QString DataFile(const QString& name)
{
    return QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/") + name;
}

// The tree of the fixture, built as the builder's user would build it.
void BuildFixtureTree(CMenuCtl& top)
{
    top.SetVertical(true);
    top.m_width = "120";
    top.m_top = "0";
    // The highlight and background fields hold names of script variables and are written without
    // quotes, while the border and text names are written as quoted strings.
    top.m_highlight = "TopOver";
    top.m_background = "TopBg";
    top.m_borderName = "TopBorder";
    top.m_textName = "TopText";
    CMenuItem* home = top.AddItem("Home");
    home->m_url = "index.htm";
    // Contains each character that matters inside a single-quoted script string, plus double
    // quotes and a closing tag, so the byte comparison also covers the escaping.
    CMenuItem* quoted = top.AddItem("It's \\ \"x\" </script>");
    quoted->m_url = "a.htm?q='1'";
    quoted->m_frame = "main";
    // GetSubMenu hands out a menu even for an item that had none, so a tree can be built by
    // chaining calls.
    CMenuCtl* level1 = quoted->GetSubMenu();
    top.ResetSubmenuGeometry(*level1);
    CMenuItem* editors = level1->AddItem("Editors");
    CMenuCtl* level2 = editors->GetSubMenu();
    level2->m_left = "122";
    level2->m_top = "0";
    level2->m_width = "120";
    level2->m_highlight = "L2Over";
    level2->m_background = "L2Bg";
    level2->m_borderName = "Level2Border";
    level2->m_textName = "Level2Text";
    level2->AddItem("Quarn")->m_url = "q.htm";
    level1->AddItem("Tools");
    CMenuItem* contact = top.AddItem("Contact");
    contact->m_url = "c.htm";
    CMenuCtl* mail = contact->GetSubMenu();
    top.ResetSubmenuGeometry(*mail);
    // Set after the geometry reset, so that the reset cannot replace them. The values differ from
    // the usual 120 and 22, which shows that each submenu keeps its own numbers.
    mail->m_width = "150";
    mail->m_itemLength = "30";
    CMenuItem* m = mail->AddItem("Mail");
    m->m_url = "mailto:a@b.c";
    m->m_frame = "_top";
}

TEST(WebMenuFiles, TreeRoundTripIsByteExact)
{
    const QByteArray fixture = testenv::ReadFile(testenv::Fixture("webmenu/tree.js"));
    // Stops here if the fixture could not be read, since the comparisons below would then say
    // nothing about the menu.
    ASSERT_FALSE(fixture.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath("webmenu.js");

    // Built from scratch and written into an empty block.
    ASSERT_TRUE(testenv::WriteFile(path, "// before\r\n//{{MENUDEF\r\n//}}MENUDEF\r\n// after\r\n"));
    // The fixture includes the lines before and after the block, so comparing the whole file also
    // proves that the text around the block is kept.
    CMenuCtl built;
    BuildFixtureTree(built);
    ASSERT_TRUE(built.SaveMenuDef(path));
    EXPECT_EQ(testenv::ReadFile(path), fixture);

    // Read back and written again.
    CMenuCtl read;
    // Saving an unchanged tree must give the same bytes. A field lost or an escape misread on
    // loading would show up as a difference here.
    ASSERT_TRUE(read.LoadMenuDef(path));
    ASSERT_TRUE(read.SaveMenuDef(path));
    EXPECT_EQ(testenv::ReadFile(path), fixture);

    ASSERT_EQ(read.ItemCount(), 3);
    EXPECT_TRUE(read.IsVertical());
    EXPECT_EQ(read.m_textName, "TopText");
    // Loading selects the first top-level item and nothing below it.
    EXPECT_EQ(read.Selected(0), read.Item(0));
    EXPECT_EQ(read.Selected(1), nullptr);
    const CMenuItem* quoted = read.Item(1);
    // The checks from here on look at the loaded values themselves, which must be free of the
    // escapes used in the file.
    EXPECT_EQ(quoted->m_text, "It's \\ \"x\" </script>");
    EXPECT_EQ(quoted->m_url, "a.htm?q='1'");
    EXPECT_EQ(quoted->m_frame, "main");
    const CMenuCtl* level1 = quoted->SubMenu();
    ASSERT_EQ(level1->ItemCount(), 2);
    // Shows that the geometry given by ResetSubmenuGeometry under a vertical top menu was stored
    // and read back.
    EXPECT_EQ(level1->m_left, "122");
    EXPECT_EQ(level1->Item(0)->SubMenu()->Item(0)->m_text, "Quarn");
    EXPECT_EQ(level1->Item(0)->SubMenu()->m_highlight, "L2Over");
    EXPECT_EQ(read.Item(2)->SubMenu()->m_width, "150");
    EXPECT_EQ(read.Item(2)->SubMenu()->m_itemLength, "30");
    EXPECT_EQ(read.Item(2)->SubMenu()->Item(0)->m_frame, "_top");
}

TEST(WebMenuFiles, HorizontalMenuNumbersAndLengths)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("webmenu.js");
    // The start marker carries extra text and the block holds an old line. The save must write the
    // marker line without that text and drop the old content.
    ASSERT_TRUE(testenv::WriteFile(path, "x\r\n//{{MENUDEF old\r\nstale\r\n//}}MENUDEF\r\n"));
    CMenuCtl top;
    // The trailing blank stays in the text but does not count for the length: the written length
    // is 9 for each character of the trimmed text, so "Home " gives 4 * 9 = 36, two blanks give 0
    // and "B" gives 9.
    CMenuItem* a = top.AddItem("Home ");
    CMenuItem* a1 = a->GetSubMenu()->AddItem("A1");
    a1->GetSubMenu()->AddItem("A11");
    a->GetSubMenu()->AddItem("A2")->GetSubMenu();  // empty: number 0
    top.AddItem("  ");
    top.AddItem("B")->GetSubMenu()->AddItem("B1");
    ASSERT_TRUE(top.SaveMenuDef(path));
    // Submenus are numbered in the order they are met, depth first, and each is written right
    // after the item that opens it. A gets 1, its child A1 gets 2, and B gets 3. That is why
    // menu[1][2] comes after all of menu[2]. An item's last number is its submenu, with 0 for
    // none, and an empty submenu such as A2's also gives 0.
    EXPECT_EQ(testenv::ReadFile(path),
              "x\r\n//{{MENUDEF\r\nvar menu = new Array();\r\n"
              "menu[0] = new Array();\r\n"
              "menu[0][0] = new Menu(false,'',0,20,70,L1Over,L1Bg,'Level1Border','Level1Text');\r\n"
              "menu[0][1] = new Item('Home ','#','',36,10,1);\r\n"
              "menu[1] = new Array();\r\n"
              "menu[1][0] = new Menu(true,'',0,20,70,L1Over,L1Bg,'Level1Border','Level1Text');\r\n"
              "menu[1][1] = new Item('A1','#','',22,0,2);\r\n"
              "menu[2] = new Array();\r\n"
              "menu[2][0] = new Menu(true,'',0,20,70,L1Over,L1Bg,'Level1Border','Level1Text');\r\n"
              "menu[2][1] = new Item('A11','#','',22,0,0);\r\n"
              "menu[1][2] = new Item('A2','#','',22,0,0);\r\n"
              "menu[0][2] = new Item('  ','#','',0,10,0);\r\n"
              "menu[0][3] = new Item('B','#','',9,10,3);\r\n"
              "menu[3] = new Array();\r\n"
              "menu[3][0] = new Menu(true,'',0,20,70,L1Over,L1Bg,'Level1Border','Level1Text');\r\n"
              "menu[3][1] = new Item('B1','#','',22,0,0);\r\n"
              "//}}MENUDEF\r\n");
    CMenuCtl read;
    // Here the order of the lines matters as well as the numbers, as the items of menu 1 are split
    // by the whole of menu 2.
    ASSERT_TRUE(read.LoadMenuDef(path));
    EXPECT_FALSE(read.IsVertical());
    EXPECT_EQ(read.m_itemLength, "9");  // the last top-level item's written length
    ASSERT_EQ(read.ItemCount(), 3);
    EXPECT_EQ(read.Item(0)->SubMenu()->Item(0)->SubMenu()->Item(0)->m_text, "A11");
    EXPECT_EQ(read.Item(2)->SubMenu()->Item(0)->m_text, "B1");
}

TEST(WebMenuFiles, HandWrittenBlocks)
{
    // Collects the messages that loading would show, so each case can check how many there were.
    CFakePrompt prompt;
    QTemporaryDir dir;
    const QString path = dir.filePath("webmenu.js");
    // These blocks show how forgiving the reader is. The two lines after the start marker are
    // skipped whatever they hold, and so is the line before a submenu's header, as x, y and z
    // show. Submenu numbers may have gaps. In the second case the empty line ends the submenu and
    // becomes a top item without text. A missing marker, whether start or end, gives one message.
    const struct {
        const char* name;
        QByteArray text;
        QStringList topTexts;
        int messages;
    } cases[] = {
        {"numbers need not be consecutive",
         "//{{MENUDEF\nvar menu = new Array();\nmenu[0] = new Array();\nmenu[0][0] = new Menu(false,'',0,20,70,a,b,'c','d');\n"
         "menu[0][1] = new Item('A','#','',9,10,7);\nmenu[7] = new Array();\n"
         "menu[7][0] = new Menu(true,'',0,20,70,a,b,'c','d');\nmenu[7][1] = new Item('A1','#','',22,0,0);\n"
         "menu[0][2] = new Item('B','#','',9,10,0);\n//}}MENUDEF\n",
         {"A", "B"}, 0},
        {"a foreign line ends a submenu and becomes a top item",
         "//{{MENUDEF\r\nx\r\ny\r\nmenu[0][0] = new Menu(true,'',0,20,70,a,b,'c','d');\r\n"
         "menu[0][1] = new Item('A','#','',9,10,1);\r\nz\r\nmenu[1][0] = new Menu(true,'',0,20,70,a,b,'c','d');\r\n"
         "menu[1][1] = new Item('A1','#','',22,0,0);\r\n\r\n//}}MENUDEF\r\n",
         {"A", ""}, 0},
        {"no end marker reads to the end", "//{{MENUDEF\nx\ny\nmenu[0][0] = new Menu(false,'',0,20);\nmenu[0][1] = new Item('A');\n",
         {"A"}, 1},
        {"no start marker reads nothing", "menu[0][1] = new Item('A','#','',9,10,0);\n//}}MENUDEF\n", {}, 1},
        {"a submenu line at the very end", "//{{MENUDEF\nx\ny\nm(false,\nmenu[0][1] = new Item('A','#','',9,10,1);\n", {"A"}, 1},
    };
    for (const auto& c : cases) {
        // The prompt serves all cases, so messages of the case before must not be counted.
        prompt.messages.clear();
        ASSERT_TRUE(testenv::WriteFile(path, c.text));
        CMenuCtl top;
        // A missing marker is reported by a message and not by the return value. Loading still
        // returns true, even when no start marker was found and the menu stays empty.
        ASSERT_TRUE(top.LoadMenuDef(path)) << c.name;
        QStringList texts;
        for (int i = 0; i < top.ItemCount(); ++i)
            texts << top.Item(i)->m_text;
        EXPECT_EQ(texts, c.topTexts) << c.name;
        // Must stop the test on a mismatch, because the next check reads the first message.
        ASSERT_EQ(prompt.messages.size(), c.messages) << c.name;
        if (c.messages) {
            EXPECT_EQ(prompt.messages[0].text, "Marker not found");
        }
    }
    CMenuCtl none;
    // A file that cannot be opened is the case in which loading does return false.
    EXPECT_FALSE(none.LoadMenuDef(dir.filePath("missing.js")));
}

TEST(WebMenuFiles, WriteNeedsBothMarkersInOrderAndKeepsAMenu)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("webmenu.js");
    CMenuCtl top;
    // Three files without a usable block: no marker, both in the wrong order, and a start without
    // an end. Each refused save must leave the file's bytes unchanged.
    for (const QByteArray& text : {QByteArray("no markers"), QByteArray("//}}MENUDEF\n//{{MENUDEF\n"),
                                   QByteArray("//{{MENUDEF only\n")}) {
        ASSERT_TRUE(testenv::WriteFile(path, text));
        EXPECT_FALSE(top.SaveMenuDef(path));
        EXPECT_EQ(testenv::ReadFile(path), text);
    }
    // Saving only fills a block in an existing script; it does not create the file.
    EXPECT_FALSE(top.SaveMenuDef(dir.filePath("missing.js")));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.js")));

    ASSERT_TRUE(testenv::WriteFile(path, "//{{MENUDEF\r\n//}}MENUDEF\r\n"));
    // The menu is still empty here, and saving gives it one default item. Its text NewItem has 7
    // characters, so the written length is 7 * 9 = 63.
    ASSERT_TRUE(top.SaveMenuDef(path));
    EXPECT_TRUE(testenv::ReadFile(path).contains("menu[0][1] = new Item('NewItem','#','',63,10,0);\r\n"));
}

TEST(WebMenuFiles, ASaveKeepsTheScriptsLineEndsAndItsQuotedMarkers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("webmenu.js");
    CMenuCtl tree;
    BuildFixtureTree(tree);
    // The same tree goes into scripts with each of the three line end styles, and the block must
    // follow the style of its script.
    const struct {
        const char* eol;
    } cases[] = {{"\n"}, {"\r\n"}, {"\r"}};
    for (const auto& c : cases) {
        const QByteArray eol = c.eol;
        // A comment that quotes the start marker comes before the real block.
        QByteArray script = "var a = 1;" + eol + "// the menu sits below, after //{{MENUDEF" + eol + "//{{MENUDEF" + eol +
                            "//}}MENUDEF" + eol + "var b = 2;" + eol;
        ASSERT_TRUE(testenv::WriteFile(path, script));
        ASSERT_TRUE(tree.SaveMenuDef(path));
        const QByteArray saved = testenv::ReadFile(path);
        // If the quoted marker were taken for the start, the real marker line would count as old
        // content and be replaced, and this prefix would no longer match.
        EXPECT_TRUE(saved.startsWith("var a = 1;" + eol + "// the menu sits below, after //{{MENUDEF" + eol + "//{{MENUDEF" + eol))
            << saved.left(120).toStdString();
        // Searching for CR LF proves nothing in a script that uses it, so that style is left out
        // of this check.
        if (eol != "\r\n") {
            EXPECT_FALSE(saved.contains("\r\n")) << "a CR LF block in a script of other line ends";
        }
        CMenuCtl read;
        ASSERT_TRUE(read.LoadMenuDef(path));
        EXPECT_EQ(read.ItemCount(), tree.ItemCount());
        // Saving the loaded tree again catches changes that would pile up with each save, such as
        // an extra line break or a moved marker.
        ASSERT_TRUE(read.SaveMenuDef(path));
        EXPECT_EQ(testenv::ReadFile(path), saved) << "a second save changes nothing";
    }
}

// A MENUDEF block whose first top-level item opens a chain of submenus depth deep,
// followed by a second top-level item.
QByteArray NestedMenuFile(int depth)
{
    QByteArray text = "var x;\r\n//{{MENUDEF\r\nvar menu = new Array();\r\nmenu[0] = new Array();\r\n"
                      "menu[0][0] = new Menu(false,'',0,20,70,L1Over,L1Bg,'Level1Border','Level1Text');\r\n";
    // The item of menu k opens menu k + 1. With depth 2, menu 0 holds L0, which opens menu 1,
    // whose L1 opens menu 2. Only the top-level item gets 10 as its fifth value, like the lengths
    // and gaps a save writes.
    for (int k = 0; k < depth; ++k) {
        const QByteArray n = QByteArray::number(k);
        const QByteArray next = QByteArray::number(k + 1);
        text += "menu[" + n + "][1] = new Item('L" + n + "','#','',22," + (k ? "0" : "10") + "," + next + ");\r\n";
        text += "menu[" + next + "] = new Array();\r\nmenu[" + next +
                "][0] = new Menu(true,'',122,0,120,L2Over,L2Bg,'Level2Border','Level2Text');\r\n";
    }
    // The innermost menu holds only a leaf, so depth counts the submenus below the top menu.
    text += "menu[" + QByteArray::number(depth) + "][1] = new Item('Leaf','#','',22,0,0);\r\n";
    // Comes after the whole chain but belongs to menu 0, so the reader has to climb out of all the
    // levels at once to place it.
    text += "menu[0][2] = new Item('After','#','',45,10,0);\r\n//}}MENUDEF\r\nvar y;\r\n";
    return text;
}

TEST(WebMenuFiles, DeepNestingIsBoundedOnLoadAndOnSave)
{
    CFakePrompt prompt;
    QTemporaryDir dir;
    const QString path = dir.filePath("webmenu.js");
    // A chain exactly at the limit loads whole and without a message, one level more is cut to the
    // limit with a message, and 8000 levels show that the work stays bounded far beyond it.
    const struct {
        int depth;
        int loadedDepth;
        bool message;
    } cases[] = {
        {CMenuCtl::kMaxMenuDepth, CMenuCtl::kMaxMenuDepth, false},
        {CMenuCtl::kMaxMenuDepth + 1, CMenuCtl::kMaxMenuDepth, true},
        {8000, CMenuCtl::kMaxMenuDepth, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        prompt.messages.clear();
        ASSERT_TRUE(testenv::WriteFile(path, NestedMenuFile(c.depth)));
        CMenuCtl top;
        ASSERT_TRUE(top.LoadMenuDef(path));
        EXPECT_EQ(top.Depth(), c.loadedDepth);
        // The items after the deep part are read all the same.
        ASSERT_EQ(top.ItemCount(), 2);
        EXPECT_EQ(top.Item(1)->m_text, "After");
        // One message for the whole file, not one for each level that was cut.
        ASSERT_EQ(prompt.messages.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_TRUE(prompt.messages[0].text.startsWith("The menu in " + path + " is nested more than 64 levels deep"))
                << prompt.messages[0].text.toStdString();
        }

        // What was read saves and reads back the same, without a message.
        ASSERT_TRUE(top.SaveMenuDef(path));
        // Clears the message of the first load, so the empty list below proves that the saved menu
        // is now within the limit.
        prompt.messages.clear();
        CMenuCtl again;
        ASSERT_TRUE(again.LoadMenuDef(path));
        EXPECT_EQ(again.Depth(), c.loadedDepth);
        EXPECT_TRUE(prompt.messages.isEmpty());
        // The text after the end marker must survive a save that wrote fewer levels than the file
        // held before.
        EXPECT_TRUE(testenv::ReadFile(path).endsWith("//}}MENUDEF\r\nvar y;\r\n"));
    }

    // A tree built deeper than a file may hold is not written.
    CMenuCtl deep;
    // Walks down as it builds: each round adds an item and moves into its submenu. Building in
    // memory has no depth limit; the limit applies when loading and saving.
    CMenuCtl* menu = &deep;
    for (int k = 0; k < 10000; ++k)
        menu = menu->AddItem()->GetSubMenu();
    // Puts an item into the innermost menu, so that it is not an empty one.
    menu->AddItem();
    // Taken before the refused save, to show that the check comes before anything is written.
    const QByteArray before = testenv::ReadFile(path);
    prompt.messages.clear();
    EXPECT_FALSE(deep.SaveMenuDef(path));
    EXPECT_EQ(testenv::ReadFile(path), before);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "The menu is nested more than 64 levels deep and cannot be saved.");
}

TEST(WebMenuFiles, BuilderCommands)
{
    CMenuCtl top;
    // Puts one item into the empty menu and selects it, which the commands below need as their
    // starting point.
    top.EnsureItem();
    ASSERT_EQ(top.ItemCount(), 1);
    CMenuItem* first = top.Selected(0);
    EXPECT_FALSE(top.DeleteSelected());  // the top-level menu keeps its last item

    // Below on a top-level item: a new level-1 submenu with top-menu geometry.
    CMenuItem* sub1 = top.AddItemBelow();
    ASSERT_EQ(top.Selected(1), sub1);
    const CMenuCtl* level1 = first->SubMenu();
    EXPECT_EQ(QStringList({level1->m_left, level1->m_top, level1->m_width, level1->m_itemLength}),
              QStringList({"0", "20", "120", "22"}));
    // Below again on the top-level item puts the new item first.
    top.Select(0, first);
    CMenuItem* sub0 = top.AddItemBelow();
    EXPECT_EQ(level1->Item(0), sub0);
    EXPECT_EQ(level1->Item(1), sub1);

    // Right on a level-1 item: a level-2 submenu; right again adds nothing.
    CMenuItem* deep = top.AddItemRight();
    ASSERT_EQ(top.Selected(2), deep);
    const CMenuCtl* level2 = sub0->SubMenu();
    EXPECT_EQ(QStringList({level2->m_left, level2->m_top, level2->m_width, level2->m_borderName, level2->m_textName,
                           level2->m_highlight, level2->m_background}),
              QStringList({"122", "0", "120", "Level2Border", "Level2Text", "L2Over", "L2Bg"}));
    // The new level 2 item is still current, and a menu has no level below that.
    EXPECT_EQ(top.AddItemRight(), nullptr);
    // The item at level 1 already has a submenu, so here too nothing is added.
    top.Select(1, sub0);
    EXPECT_EQ(top.AddItemRight(), nullptr);

    // Moves stay inside the current item's menu.
    top.Select(1, sub0);
    // The order starts as sub0, sub1. Moving back fails at the start, moving on gives sub1, sub0,
    // and moving on again fails at the end. The moves to the beginning and to the end then swap
    // the two again, and sub0 stays current throughout.
    EXPECT_FALSE(top.MoveToPrevious());
    EXPECT_TRUE(top.MoveToNext());
    EXPECT_EQ(level1->Item(1), sub0);
    EXPECT_FALSE(top.MoveToNext());
    EXPECT_TRUE(top.MoveToBeginning());
    EXPECT_EQ(level1->Item(0), sub0);
    EXPECT_TRUE(top.MoveToEnd());
    EXPECT_EQ(level1->Item(1), sub0);
    EXPECT_EQ(top.GetCurrentMenuItem(), sub0);

    // Deleting the only level-2 item leaves its parent current.
    top.Select(2, deep);
    // The parent's submenu is now empty, and HasSubItems reports false for it.
    EXPECT_TRUE(top.DeleteSelected());
    EXPECT_EQ(top.GetCurrentMenuItem(), sub0);
    EXPECT_FALSE(sub0->HasSubItems());
    // Deleting the last item of a menu selects the one before it.
    EXPECT_TRUE(top.DeleteSelected());
    EXPECT_EQ(top.GetCurrentMenuItem(), sub1);

    // A left-side menu opens its level-1 submenus to the right.
    CMenuCtl left;
    left.SetVertical(true);
    left.EnsureItem();
    // Below on a top-level item opens a submenu in a vertical menu too. Only the offsets differ:
    // 122 to the right and 0 down, where the horizontal menu used 0 and 20.
    left.AddItemBelow();
    EXPECT_EQ(left.Item(0)->SubMenu()->m_left, "122");
    EXPECT_EQ(left.Item(0)->SubMenu()->m_top, "0");
    left.Select(0, left.Item(0));
    // In a vertical menu, Right on a top-level item adds another top-level item after it and not a
    // submenu.
    CMenuItem* added = left.AddItemRight();
    ASSERT_EQ(left.ItemCount(), 2);
    EXPECT_EQ(added, left.Item(1));
}

// Copies the shipped colour schemes into the test's application folder, where the preset functions
// look for them.
struct AppFolderData {
    AppFolderData()
    {
        const QString bin = testenv::AppFolder() + "Bin/ColorScheme/";
        QDir().mkpath(bin);
        for (const QString& f : QDir(DataFile("ColorScheme")).entryList(QDir::Files)) {
            // QFile::copy does not overwrite, so a copy left by an earlier run has to be removed
            // first.
            QFile::remove(bin + f);
            QFile::copy(DataFile("ColorScheme/") + f, bin + f);
        }
    }
};

TEST(WebMenuFiles, ColoursRoundTripThroughScriptAndStyleSheet)
{
    CFakePrompt prompt;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(QFile::copy(DataFile("webmenu.js"), folder + "webmenu.js"));
    ASSERT_TRUE(QFile::copy(DataFile("webmenu.css"), folder + "webmenu.css"));
    // Kept from before the first save, to compare the text outside the colour block later.
    const QByteArray script = testenv::ReadFile(folder + "webmenu.js");

    // The shipped files hold the default scheme.
    CMenuColorScheme shipped;
    const CMenuColorScheme defaults;
    ASSERT_TRUE(shipped.LoadColors(folder));
    EXPECT_TRUE(std::equal(std::begin(shipped.colors), std::end(shipped.colors), std::begin(defaults.colors)));

    CMenuColorScheme scheme;
    // Gives each entry a different colour, so two swapped entries would be noticed. Entry 3, for
    // example, is 30 A3 FC in hex and entry 7 is 70 A7 F8, the values searched for in the saved
    // script.
    for (int k = 0; k < CMenuColorScheme::Count; ++k)
        scheme.colors[k] = RGB(0x10 * k, 0xA0 + k, 0xFF - k);
    scheme.SaveColors(folder);
    // Starts from the default colours, so a match with the scheme proves that each entry was read
    // from the files.
    CMenuColorScheme read;
    ASSERT_TRUE(read.LoadColors(folder));
    EXPECT_TRUE(std::equal(std::begin(read.colors), std::end(read.colors), std::begin(scheme.colors)));
    EXPECT_TRUE(prompt.messages.isEmpty());

    const QByteArray saved = testenv::ReadFile(folder + "webmenu.js");
    EXPECT_TRUE(saved.contains("bgColor=#30A3FC border=0"));  // the level-0 background, twice
    EXPECT_TRUE(saved.contains("var TopBg='#30A3FC';\r\nvar L1Over='#70A7F8';"));
    // Everything outside the block stays; each write adds one line break at the end.
    const int blockEnd = script.indexOf("//}}COLORDEF");
    EXPECT_EQ(saved.mid(saved.indexOf("//}}COLORDEF")), script.mid(blockEnd) + "\r\n");
    // The first line of the style sheet takes entry 0, which is 00 A0 FF.
    EXPECT_TRUE(testenv::ReadFile(folder + "webmenu.css").startsWith(".TopText { COLOR: #00A0FF; display: block;"));

    // A style sheet with LF line ends is written back with CR LF after every line.
    ASSERT_TRUE(testenv::WriteFile(folder + "webmenu.css", "a { COLOR: #000000; }\nb\nc {COLOR: red}\nd\ne { color: #fff; }"));
    scheme.SaveColors(folder);
    EXPECT_EQ(testenv::ReadFile(folder + "webmenu.css"),
              "a { COLOR: #00A0FF; }\r\nb\r\nc {COLOR: red}\r\nd\r\ne { color: #fff; }\r\n");
}

TEST(WebMenuFiles, IncompleteColourFiles)
{
    CFakePrompt prompt;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    const CMenuColorScheme defaults;

    // The script has a menu block but no colour block, while the style sheet is complete.
    ASSERT_TRUE(testenv::WriteFile(folder + "webmenu.js", "//{{MENUDEF\n//}}MENUDEF\n"));
    ASSERT_TRUE(testenv::WriteFile(folder + "webmenu.css", "a { COLOR: #FF0000; }\nb\nc\nd\ne\n"));
    CMenuColorScheme missing;
    EXPECT_FALSE(missing.LoadColors(folder));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Marker not found");
    // The style sheet's red must not get through: when the script has no colour block, the scheme
    // keeps its defaults as a whole.
    EXPECT_EQ(missing.colors[CMenuColorScheme::Text0], defaults.colors[CMenuColorScheme::Text0]);
    // Without markers there is no place to write to, so the script stays as it was.
    missing.SaveColors(folder);
    EXPECT_EQ(testenv::ReadFile(folder + "webmenu.js"), "//{{MENUDEF\n//}}MENUDEF\n");

    // A short block reads no script colour; a short style sheet is neither read nor written.
    ASSERT_TRUE(testenv::WriteFile(folder + "webmenu.js", "//{{COLORDEF\nvar TopOver='#123456';\n//}}COLORDEF\n"));
    ASSERT_TRUE(testenv::WriteFile(folder + "webmenu.css", "a { COLOR: #FF0000; }\nb\n"));
    CMenuColorScheme shortFiles;
    // Both markers are there, so loading succeeds although no colour was taken from either file.
    EXPECT_TRUE(shortFiles.LoadColors(folder));
    EXPECT_TRUE(std::equal(std::begin(shortFiles.colors), std::end(shortFiles.colors), std::begin(defaults.colors)));
    shortFiles.SaveColors(folder);
    EXPECT_EQ(testenv::ReadFile(folder + "webmenu.css"), "a { COLOR: #FF0000; }\nb\n");
}

TEST(WebMenuFiles, Presets)
{
    // Must come before the presets are listed or loaded, as it puts them in place.
    AppFolderData data;
    const QStringList shipped = CMenuColorScheme::ListPresets();
    EXPECT_TRUE(shipped.contains("Blue.cdef"));
    CMenuColorScheme blue;
    blue.LoadPreset("Blue.cdef");
    const CMenuColorScheme defaults;
    // The Blue preset holds the same colours as a newly made scheme.
    EXPECT_TRUE(std::equal(std::begin(blue.colors), std::end(blue.colors), std::begin(defaults.colors)));

    CMenuColorScheme scheme;
    for (int k = 0; k < CMenuColorScheme::Count; ++k)
        scheme.colors[k] = RGB(k, 2 * k, 3 * k);
    // A name without the extension gets it, and one that already contains it, in either case or in
    // the middle, is kept. A folder in front is dropped, so ../Up is still stored in the preset
    // folder.
    const struct {
        const char* typed;
        const char* file;
    } names[] = {{"Mine", "Mine.cdef"}, {"Mine.CDEF", "Mine.CDEF"}, {"old.cdef.bak", "old.cdef.bak"}, {"../Up", "Up.cdef"}};
    for (const auto& n : names) {
        EXPECT_EQ(scheme.SavePreset(n.typed), n.file);
        const QByteArray bytes = testenv::ReadFile(CMenuColorScheme::PresetFolder() + n.file);
        // A preset is a plain row of 4 bytes for each colour, so 36 bytes hold 9 colours. Bytes 4
        // to 7 are entry 1: red 1, green 2, blue 3 and a zero. The explicit length is needed
        // because the text form would end at that zero.
        ASSERT_EQ(bytes.size(), 36) << n.typed;
        EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x01\x02\x03\x00", 4));
    }
    EXPECT_TRUE(CMenuColorScheme::ListPresets().contains("Mine.cdef"));
    // The list takes only names that end in the extension, although a file may be saved under
    // another name.
    EXPECT_FALSE(CMenuColorScheme::ListPresets().contains("old.cdef.bak"));

    // A short preset leaves the colours beyond its end as they were.
    ASSERT_TRUE(testenv::WriteFile(CMenuColorScheme::PresetFolder() + "Short.cdef", QByteArray("\x11\x22\x33\x00\x44", 5)));
    CMenuColorScheme partial;
    partial.LoadPreset("Short.cdef");
    EXPECT_EQ(partial.colors[0], RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(partial.colors[1], CMenuColorScheme().colors[1]);
    // A missing file changes nothing, so the colour from the short preset is still there.
    partial.LoadPreset("Missing.cdef");
    EXPECT_EQ(partial.colors[0], RGB(0x11, 0x22, 0x33));
    // Removes what this test saved, so that later listings of the folder do not find it.
    for (const char* f : {"Mine.cdef", "Mine.CDEF", "old.cdef.bak", "Up.cdef", "Short.cdef"})
        QFile::remove(CMenuColorScheme::PresetFolder() + f);
}

} // namespace
