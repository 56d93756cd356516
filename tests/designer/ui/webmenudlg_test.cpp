// The web-menu builder's dialogs driven as a user would: fields, preview clicks,
// buttons by id, and what lands in the page folder's files.
#include "designer/menuctl.h"
#include "designer/ui/menucolordlg.h"
#include "designer/ui/menudlg.h"
#include "designer/ui/menupreview.h"
#include "designer/ui/selmenutype.h"
#include "designer/ui/taginfodlg.h"
#include "designer/webmenu_ids.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/foundation_ids.h"
#include "platform/ui/desktopopen.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace webmenu;

namespace {

// The source folder is a string macro from the build, joined to the literal, so the shipped files
// are found whatever the working directory is.
QString DataFile(const QString& name)
{
    return QStringLiteral(QUARN_SOURCE_DIR "/data/Bin/") + name;
}

// Finds a control by its numeric id, kept as the object name, and by its type. An id that exists
// with another type counts as missing: the failure is recorded and null is returned.
template <typename T>
T* Control(QWidget& dialog, int id)
{
    T* control = dialog.findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

void Click(QWidget& dialog, int id)
{
    QTest::mouseClick(Control<QAbstractButton>(dialog, id), Qt::LeftButton);
}

// A tree of two levels, written depth first: Home, then its submenu menu[1] holding Sub, then
// Home's neighbour Plain. The last number of an Item is 1 for Home, which has a submenu, and 0 for
// the other two. There are only menu definitions here and no colour block, which the colour
// dialog's test relies on.
const QByteArray kTree = "//{{MENUDEF\r\nvar menu = new Array();\r\nmenu[0] = new Array();\r\n"
                         "menu[0][0] = new Menu(false,'',0,20,70,TopOver,TopBg,'TopBorder','TopText');\r\n"
                         "menu[0][1] = new Item('Home','index.htm','main',36,10,1);\r\n"
                         "menu[1] = new Array();\r\n"
                         "menu[1][0] = new Menu(true,'',5,25,130,L1Over,L1Bg,'Level1Border','Level1Text');\r\n"
                         "menu[1][1] = new Item('Sub','s.htm','',24,0,0);\r\n"
                         "menu[0][2] = new Item('Plain','p.htm','',45,10,0);\r\n"
                         "//}}MENUDEF\r\n";

// A temporary page folder holding one menu script. The path ends in a slash because file names are
// appended to it directly. dir must stay declared before folder, whose initial value is taken from
// it.
struct PageFolder {
    QTemporaryDir dir;
    QString folder = dir.path() + "/";
    explicit PageFolder(const QByteArray& script = kTree) { testenv::WriteFile(folder + "webmenu.js", script); }
};

// Reads the seven fields in a fixed order: text, link and frame of the selected item, then left,
// top, width and item length of its submenu. The last four are empty when it has none.
QStringList Fields(QWidget& dlg)
{
    QStringList values;
    for (int id : {IDC_ITEM_TEXT, IDC_LINK, IDC_FRAME, IDC_LEFT, IDC_TOP, IDC_WIDTH, IDC_ITEM_LENGTH})
        values << Control<QLineEdit>(dlg, id)->text();
    return values;
}

TEST(WebMenuDialog, FieldsFollowTheSelectionAndEditTheTree)
{
    PageFolder page;
    CMenuDlg dlg;
    dlg.SetFolder(page.folder);
    dlg.OnInitDialog();
    dlg.show();
    // Home is selected on opening. 5, 25 and 130 come from the Menu entry of its submenu, and 24
    // from the submenu's item Sub, not from Home's own 36.
    EXPECT_EQ(Fields(dlg), QStringList({"Home", "index.htm", "main", "5", "25", "130", "24"}));
    EXPECT_TRUE(Control<QLineEdit>(dlg, IDC_WIDTH)->isEnabled());

    // Typing in the item text changes only the item text.
    QLineEdit* text = Control<QLineEdit>(dlg, IDC_ITEM_TEXT);
    // With the old text selected, the first key replaces it. The keys arrive one by one, so the
    // dialog handles several edits and the other fields must survive each.
    text->selectAll();
    QTest::keyClicks(text, "Start");
    EXPECT_EQ(Fields(dlg), QStringList({"Start", "index.htm", "main", "5", "25", "130", "24"}));
    Click(dlg, IDOK_SAVE);
    // Read back from disk into a separate object, so the check covers what was written and not
    // what the dialog still holds.
    CMenuCtl saved;
    ASSERT_TRUE(saved.LoadMenuDef(page.folder + "webmenu.js"));
    EXPECT_EQ(saved.Item(0)->m_text, "Start");
    EXPECT_EQ(saved.Item(0)->m_url, "index.htm");
    EXPECT_EQ(saved.Item(0)->SubMenu()->m_width, "130");

    // A click on an item without a submenu empties and disables the geometry.
    auto* preview = Control<CMenuPreview>(dlg, IDC_PREVIEW);
    // Item rectangles are set by the layout, so it is run before the centre of one is used as the
    // place to click.
    preview->Layout();
    QTest::mouseClick(preview, Qt::LeftButton, {}, dlg.Menu().Item(1)->m_rect.center());
    EXPECT_EQ(Fields(dlg), QStringList({"Plain", "p.htm", "", "", "", "", ""}));
    EXPECT_FALSE(Control<QLineEdit>(dlg, IDC_LEFT)->isEnabled());

    // Add below creates the submenu with a top menu's geometry and selects its item.
    Click(dlg, IDC_ADD_BELOW);
    EXPECT_EQ(Fields(dlg), QStringList({"NewItem", "#", "", "", "", "", ""}));
    // The new item is selected inside the new submenu, so the current level is 1. It has no
    // submenu of its own, hence the empty geometry above.
    EXPECT_EQ(dlg.Menu().CurrentLevel(), 1);
    QTest::mouseClick(preview, Qt::LeftButton, {}, dlg.Menu().Item(1)->m_rect.center());
    // Selecting the parent shows the geometry given to the new submenu. Left 0 and top 20 match
    // the top menu in the script, but the width is 120, not that menu's 70.
    EXPECT_EQ(Fields(dlg), QStringList({"Plain", "p.htm", "", "0", "20", "120", "22"}));
    Control<QLineEdit>(dlg, IDC_WIDTH)->setText("99");
    // The width goes to the selected item's submenu; the menu the item stands in keeps its own 70.
    EXPECT_EQ(dlg.Menu().Item(1)->SubMenu()->m_width, "99");
    EXPECT_EQ(dlg.Menu().m_width, "70");

    // The level-1 item is reached through the preview, then deleted.
    preview->Layout();
    QTest::mouseClick(preview, Qt::LeftButton, {}, dlg.Menu().Item(1)->SubMenu()->Item(0)->m_rect.center());
    EXPECT_EQ(Fields(dlg).first(), "NewItem");
    Click(dlg, IDC_DELETE);
    // That was the submenu's only item, so the submenu goes with it: the selection returns to
    // Plain, with empty geometry.
    EXPECT_EQ(Fields(dlg), QStringList({"Plain", "p.htm", "", "", "", "", ""}));

    // Close drops what was not saved.
    Click(dlg, IDCANCEL_CLOSE);
    CMenuCtl again;
    ASSERT_TRUE(again.LoadMenuDef(page.folder + "webmenu.js"));
    // The only save came before the submenu was added, so Plain has none on disk.
    EXPECT_EQ(again.Item(1)->SubMenu(), nullptr);
}

TEST(WebMenuDialog, SaveAndPreviewCopiesThePreviewPageOnce)
{
    QDir().mkpath(testenv::AppFolder() + "Bin");
    for (const char* name : {"Preview.htm", "LPreview.htm"}) {
        // QFile::copy does not overwrite, so a file left by an earlier run would make the copy
        // fail.
        QFile::remove(testenv::AppFolder() + "Bin/" + name);
        ASSERT_TRUE(QFile::copy(DataFile(name), testenv::AppFolder() + "Bin/" + name));
    }
    QStringList opened;
    // The opener is shared by the whole process and this one refers to a local list, so the test
    // puts a harmless one in its place at the end. Returning true reports the page as opened.
    platform::SetDesktopOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    for (bool left : {false, true}) {
        QByteArray script = kTree;
        if (left)
            script.replace("new Menu(false", "new Menu(true");
        PageFolder page(script);
        CMenuDlg dlg;
        dlg.SetFolder(page.folder);
        dlg.OnInitDialog();
        Click(dlg, IDC_SAVE_PREVIEW);
        // Both kinds of menu end up as Preview.htm in the page folder; only the contents tell
        // which template was copied.
        EXPECT_EQ(opened.takeLast(), page.folder + "Preview.htm");
        EXPECT_EQ(testenv::ReadFile(page.folder + "Preview.htm"),
                  testenv::ReadFile(DataFile(left ? "LPreview.htm" : "Preview.htm")));
        // The page now differs from the template, so a second copy would show as lost text.
        testenv::WriteFile(page.folder + "Preview.htm", "mine");
        Click(dlg, IDC_SAVE_PREVIEW);
        EXPECT_EQ(testenv::ReadFile(page.folder + "Preview.htm"), "mine");
    }
    platform::SetDesktopOpener([](const QString&) { return true; });
}

TEST(WebMenuDialog, FolderWithoutScriptStillHasAnItem)
{
    QTemporaryDir dir;
    CMenuDlg dlg;
    dlg.SetFolder(dir.path() + "/");
    dlg.OnInitDialog();
    EXPECT_EQ(Fields(dlg).first(), "NewItem");
    Click(dlg, IDC_DELETE);
    Click(dlg, IDC_ADD_RIGHT);
    // Deleting the only item still leaves one in the menu, so adding one to its right makes two.
    EXPECT_EQ(dlg.Menu().ItemCount(), 2);
}

TEST(WebMenuColorDialog, PickPresetAndSave)
{
    CFakePrompt prompt;
    const QString presets = testenv::AppFolder() + "Bin/ColorScheme/";
    // The folder belongs to the shared application folder, so it is emptied first: only
    // Forest.cdef and what this test saves will be in the list.
    QDir(presets).removeRecursively();
    QDir().mkpath(presets);
    ASSERT_TRUE(QFile::copy(DataFile("ColorScheme/Forest.cdef"), presets + "Forest.cdef"));
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(QFile::copy(DataFile("webmenu.js"), folder + "webmenu.js"));
    ASSERT_TRUE(QFile::copy(DataFile("webmenu.css"), folder + "webmenu.css"));

    CMenuColorDlg dlg;
    dlg.SetFolder(folder);
    dlg.OnInitDialog();
    EXPECT_TRUE(prompt.messages.isEmpty());
    // A text colour picked on any level-1 sample colours the text of all four.
    prompt.dialogHandlers["colorpicker"] = [](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(0x12, 0x34, 0x56));
        return IDOK;
    };
    Control<QRadioButton>(dlg, IDC_TARGET_TEXT)->setChecked(true);
    Click(dlg, IDC_SAMPLE1_ITEM9);
    for (int id : {IDC_SAMPLE1_HIGHLIGHT, IDC_SAMPLE1_ITEM8, IDC_SAMPLE1_ITEM9, IDC_SAMPLE1_ITEM11})
        EXPECT_EQ(Control<QPushButton>(dlg, id)->palette().color(QPalette::ButtonText), QColor(0x12, 0x34, 0x56));
    // The highlighted sample edits the highlight; Cancel in the picker keeps the colour.
    Control<QRadioButton>(dlg, IDC_TARGET_BACKGROUND)->setChecked(true);
    Click(dlg, IDC_SAMPLE2_HIGHLIGHT);
    // The same background choice writes High2 from the highlighted sample, but Back2 from an
    // ordinary one such as item 12 below.
    EXPECT_EQ(dlg.Scheme().colors[CMenuColorScheme::High2], RGB(0x12, 0x34, 0x56));
    prompt.dialogHandlers["colorpicker"] = [](QDialog&) { return IDCANCEL; };
    Click(dlg, IDC_SAMPLE2_ITEM12);
    // Compared with a freshly built scheme, whose Back2 equals the one loaded from the shipped
    // script.
    EXPECT_EQ(dlg.Scheme().colors[CMenuColorScheme::Back2], CMenuColorScheme().colors[CMenuColorScheme::Back2]);

    // Saved as a preset under a typed name, which the list then shows selected.
    prompt.dialogHandlers[QString::number(IDD_GETSTR)] = [](QDialog& d) {
        d.findChild<QLineEdit*>(QString::number(IDC_GETSTR_TEXT))->setText("mine");
        d.accept();
        return IDOK;
    };
    Click(dlg, IDC_SAVE_PRESET);
    auto* list = Control<QComboBox>(dlg, IDC_PRESETS);
    EXPECT_EQ(list->currentText(), "mine.cdef");
    // In the preset file a colour takes four bytes: red, green, blue and a zero. The length 4 is
    // given because the text would otherwise end before that zero.
    EXPECT_EQ(testenv::ReadFile(presets + "mine.cdef").mid(4, 4), QByteArray("\x12\x34\x56\x00", 4));

    // Choosing a preset loads it; OK writes both files.
    const int forest = list->findText("Forest.cdef");
    list->setCurrentIndex(forest);
    // Setting the index alone does not count as a user's choice; this signal is what makes the
    // dialog load the preset.
    emit list->activated(forest);
    EXPECT_EQ(dlg.Scheme().colors[CMenuColorScheme::Back0], RGB(0x2E, 0x6B, 0x34));
    Click(dlg, IDOK);
    // The red, green and blue of Back0 are written as hex digits in that order, so 2E, 6B, 34
    // become #2E6B34.
    EXPECT_TRUE(testenv::ReadFile(folder + "webmenu.js").contains("var TopBg='#2E6B34';"));
    EXPECT_TRUE(testenv::ReadFile(folder + "webmenu.css").contains("COLOR: #1E3320;"));
    QDir(presets).removeRecursively();
}

TEST(WebMenuColorDialog, ScriptWithoutColourBlock)
{
    CFakePrompt prompt;
    PageFolder page;
    CMenuColorDlg dlg;
    dlg.SetFolder(page.folder);
    // Taken before OnInitDialog, so it shows whether a failed load still painted the sample.
    const QPalette before = Control<QPushButton>(dlg, IDC_SAMPLE0_ITEM1)->palette();
    dlg.OnInitDialog();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Marker not found");
    EXPECT_EQ(Control<QPushButton>(dlg, IDC_SAMPLE0_ITEM1)->palette(), before);
    Click(dlg, IDCANCEL);
    // The script is unchanged to the byte after the failed load and Cancel.
    EXPECT_EQ(testenv::ReadFile(page.folder + "webmenu.js"), kTree);
}

TEST(WebMenuSmallDialogs, MenuKindAndInfoNotice)
{
    CFakePrompt prompt;
    prompt.dialogHandlers[QString::number(IDD_SELECT_MENU_TYPE)] = [](QDialog& d) {
        QTest::mouseClick(d.findChild<QRadioButton*>(QString::number(IDC_LEFT_MENU)), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QAbstractButton*>(QString::number(IDOK)), Qt::LeftButton);
        return IDOK;
    };
    CSelMenuType kind;
    // Kind 0 is the default; choosing the left menu gives 1. The handler returns IDOK in any case,
    // so it is the kind that proves the radio button was read.
    EXPECT_EQ(kind.MenuKind(), 0);
    EXPECT_EQ(kind.DoModal(), IDOK);
    EXPECT_EQ(kind.MenuKind(), 1);

    // Settings outlast a single dialog, so the value is cleared first. The unticked round runs
    // while it is still empty and must leave it so; the ticked round then stores "1".
    GetSettings()->SetString("General", "HideTagInfo", "");
    for (bool hide : {false, true}) {
        prompt.dialogHandlers[QString::number(IDD_WEBMENU_INFO)] = [hide](QDialog& d) {
            d.findChild<QCheckBox*>(QString::number(IDC_HIDE_INFO))->setChecked(hide);
            QTest::mouseClick(d.findChild<QAbstractButton*>(QString::number(IDOK)), Qt::LeftButton);
            return IDOK;
        };
        CTagInfoDlg info;
        info.DoModal();
        QString value;
        GetSettings()->GetString("General", "HideTagInfo", value);
        EXPECT_EQ(value, hide ? "1" : "");
    }
}

} // namespace
