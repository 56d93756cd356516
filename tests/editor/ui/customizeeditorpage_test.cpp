// The Editor page of the Customize dialog: what it shows, what Apply writes, and
// that every open code window follows.
#include "editor/editorconfig.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "editor/scintillasettings.h"
#include "editor/editorsettings.h"
#include "editor/ui/customizeeditorpage.h"
#include "foundation/ui/bmpbtn.h"
#include "support/codewindowapp.h"
#include "support/controlbyid.h"
#include "support/fakeprompt.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
using B = QsciScintillaBase;
using Page = COXCustomizeEditorPage;
// The style number that the editor control uses for keywords. It is not a row of the page's list,
// where Keywords is row 1.
constexpr int kKeywordStyle = 5;
const QString kEditor = QStringLiteral("EDITOR");

// Shows the page over a settings owner with two scripts open. The tests work the controls by id
// and then compare three places: the page's own Record, the values kept in theSettings and the
// styles in both windows. Record changes at once, the other two only on Apply or on closing with
// OK.
class CustomizeEditorPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The shared settings are emptied and tied to a file in the temporary folder, so what the
        // page writes ends up there.
        theSettings.RemoveAll();
        theSettings.Load(dir.filePath(QStringLiteral("Settings.ini")));
        CEditorSettings stored;
        // A colour written by hand that the page's palette does not have.
        stored.m_looks.m_styles[ELEM_COMMENTS].color = RGB(0, 100, 0);
        // Saved before the windows and the page are created, so that all of them start from this
        // colour.
        stored.Save(theSettings);
        win = std::make_unique<CCodeWindowApp>();
        views = {win->OpenScript("var a = 1; // one\n"), win->OpenScript("if (b) {}\n")};
        ASSERT_TRUE(views[0] && views[1]);
        // Connected after the scripts are open, so applied counts only what the page causes.
        QObject::connect(&win->settings, &CEditorSettingsOwner::Changed, [this] { ++applied; });
        page = std::make_unique<Page>(&win->settings);
        page->show();
        // The tests read the controls right after this, so the page has to be filled here.
        page->PreparePage();
    }
    void TearDown() override
    {
        // The page holds a pointer to the settings inside win, so it must go first.
        page.reset();
        win.reset();
        theSettings.RemoveAll();
    }
    template <class T> T* C(int id) { return Child<T>(*page, id); }
    void SelectElement(int row) { C<QListWidget>(Page::IDC_ELEMENTS)->setCurrentRow(row); }
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand.
    void ChooseColor(int paletteIndex)
    {
        QComboBox* combo = C<QComboBox>(Page::IDC_COLOR);
        combo->setCurrentIndex(paletteIndex);
        emit combo->activated(paletteIndex);
    }
    // Reads through theSettings, not from the file; a test that cares about the file reads
    // Settings.ini itself.
    QString Stored(const QString& key)
    {
        QString value;
        theSettings.GetString(kEditor, key, value);
        return value;
    }

    QTemporaryDir dir;
    CFakePrompt prompt;
    std::unique_ptr<CCodeWindowApp> win;
    QList<CScintillaMDIView*> views;
    std::unique_ptr<Page> page;
    int applied = 0;
};

TEST_F(CustomizeEditorPageTest, ShowsTheSettingsAndApplyRecoloursEveryWindow)
{
    ASSERT_TRUE(page->IsPrepared());
    EXPECT_EQ(page->GetTitle(), "Editor");
    EXPECT_EQ(page->GetTooltip(), "Customize Editor and Options");
    EXPECT_EQ(C<QLineEdit>(Page::IDC_TAB_WIDTH)->text(), "4");
    EXPECT_TRUE(C<QCheckBox>(Page::IDC_AUTO_INDENT)->isChecked());
    EXPECT_TRUE(C<QCheckBox>(Page::IDC_SYNTAX_COLORING)->isChecked());
    EXPECT_TRUE(C<QCheckBox>(Page::IDC_SPELL_CHECKER)->isChecked());
    EXPECT_EQ(C<QLabel>(Page::IDC_FONT_TEXT)->text(), "Courier New, 10 pt");
    EXPECT_EQ(C<QComboBox>(Page::IDC_COLOR)->count(), 20);
    QListWidget* list = C<QListWidget>(Page::IDC_ELEMENTS);
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    // The order counts as well as the names, since the tests select kinds by row: 1 is Keywords, 2
    // Comments, 3 Strings, 7 Functions and 8 Preprocessor.
    EXPECT_EQ(names.join('|'), "Default|Keywords|Comments|Strings|Numbers|Operators|Constants|Functions|"
                               "Preprocessor|User Defined 1|User Defined 2");
    EXPECT_EQ(GetButtonColor(*C<CBmpBtn>(Page::IDC_BACKGROUND)), RGB(255, 255, 255));

    // Each kind shows its bold, italic and the nearest colour the page offers.
    SelectElement(8);
    EXPECT_TRUE(C<QCheckBox>(Page::IDC_BOLD)->isChecked());
    EXPECT_EQ(C<QComboBox>(Page::IDC_COLOR)->currentIndex(), 4); // navy
    SelectElement(2);
    EXPECT_FALSE(C<QCheckBox>(Page::IDC_BOLD)->isChecked());
    EXPECT_EQ(C<QComboBox>(Page::IDC_COLOR)->currentIndex(), 2); // the palette's green for 0,100,0

    SelectElement(1);
    // Entry 13 of the palette is the red that is stored below as 255,0,0.
    ChooseColor(13);
    SelectElement(7); // "Functions": no key of its own
    ChooseColor(13);
    // Choosing colours changes only the page's record; the windows hear of it once, when Apply is
    // called.
    EXPECT_EQ(applied, 0);
    ASSERT_TRUE(page->ApplyPage());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Stored("KEYWORDS"), "255,0,0");
    // The box showed the palette's nearest green, but nobody chose it, so the stored 0,100,0 must
    // survive Apply and not be rounded to the palette.
    EXPECT_EQ(Stored("COMMENTS"), "0,100,0");
    EXPECT_TRUE(testenv::ReadFile(dir.filePath("Settings.ini")).contains("KEYWORDS=255,0,0"));
    for (CScintillaMDIView* v : views)
        EXPECT_EQ(v->GetCtrl().send(B::SCI_STYLEGETFORE, kKeywordStyle), long(RGB(255, 0, 0)));
    // The keyless kinds take the DEFAULT colour, as reading the section back gives them.
    const JSScintillaSettings& looks = win->settings.Get().m_looks;
    // Functions was set to red above, yet it has no key to be stored under, so Apply must not
    // leave it in a colour that would be lost on the next load.
    EXPECT_EQ(looks.m_styles[ELEM_UNUSED7].color, looks.m_styles[ELEM_DEFAULT].color);

    // Apply with nothing changed writes the same values again.
    theSettings.SetString(kEditor, QStringLiteral("KEYWORDS"), QString());
    // The stored value was just blanked behind the page's back, so it can only return if Apply
    // writes without first looking for changes.
    ASSERT_TRUE(page->ApplyPage());
    EXPECT_EQ(Stored("KEYWORDS"), "255,0,0");
}

TEST_F(CustomizeEditorPageTest, AClickedKindShowsItsOwnColour)
{
    // As the user picks kinds with the mouse: the colour box follows the kind clicked,
    // not the one selected before it.
    QListWidget* list = C<QListWidget>(Page::IDC_ELEMENTS);
    QComboBox* color = C<QComboBox>(Page::IDC_COLOR);
    // Returning to row 2 at the end shows that the box follows in both directions, not just on the
    // first change.
    const struct {
        int row;
        int paletteIndex;
    } clicks[] = {{2, 2 /* the palette's green for 0,100,0 */}, {8, 4 /* navy */}, {2, 2}};
    for (const auto& click : clicks) {
        // Mouse events of a list go to its viewport, and visualItemRect gives positions in that
        // viewport.
        const QRect rect = list->visualItemRect(list->item(click.row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        EXPECT_EQ(color->currentIndex(), click.paletteIndex) << click.row;
    }
}

TEST_F(CustomizeEditorPageTest, BoldAndItalicGoToTheSelectedKindOnly)
{
    SelectElement(3);
    C<QCheckBox>(Page::IDC_BOLD)->click();
    EXPECT_EQ(page->Record().m_styles[3].bold, 1);
    // This leaves the current row at 3 and only removes the selection, so the page has to go by
    // the selection when it decides whether a click applies.
    C<QListWidget>(Page::IDC_ELEMENTS)->clearSelection();
    // A copy taken after the bold change, so the loop below compares against a record where entry
    // 3 is already bold.
    const JSScintillaSettings before = page->Record();
    C<QCheckBox>(Page::IDC_ITALIC)->click();
    C<QCheckBox>(Page::IDC_BOLD)->click();
    ChooseColor(13);
    // Goes over all entries, including those the list does not show, so a change landing on the
    // wrong one is caught too.
    for (int i = 0; i < CScintillaSettings::kEntries; ++i) {
        EXPECT_EQ(page->Record().m_styles[i].bold, before.m_styles[i].bold) << i;
        EXPECT_EQ(page->Record().m_styles[i].italic, before.m_styles[i].italic) << i;
        EXPECT_EQ(page->Record().m_styles[i].color, before.m_styles[i].color) << i;
    }
    // Nothing reaches the program's settings before Apply.
    EXPECT_EQ(win->settings.Get().m_looks.m_styles[3].bold, 0);
    ASSERT_TRUE(page->OnManagerClose(true));
    // The first of the four numbers is bold; the italic click made without a selection left no
    // trace.
    EXPECT_EQ(Stored("STRINGS_STYLE"), "1,0,0,0");
    EXPECT_EQ(views[0]->GetCtrl().send(B::SCI_STYLEGETBOLD, 6), 1);
}

TEST_F(CustomizeEditorPageTest, ATabWidthOutsideOneToTwentyIsRefused)
{
    QLineEdit* tab = C<QLineEdit>(Page::IDC_TAB_WIDTH);
    // 0 and 21 lie just outside the range; the rest are a negative, a fraction, a word and nothing
    // at all.
    for (const char* text : {"0", "21", "-3", "4.5", "four", ""}) {
        SCOPED_TRACE(text);
        tab->setText(text);
        // Apply and closing with OK each check the field and each report it, hence two more
        // messages per text.
        const int messages = prompt.messages.size();
        EXPECT_FALSE(page->ApplyPage());
        EXPECT_FALSE(page->OnManagerClose(true));
        EXPECT_EQ(prompt.messages.size(), messages + 2);
        EXPECT_EQ(prompt.messages.last().text, "Please enter an integer between 1 and 20.");
    }
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(Stored("TABSIZE"), "4");
    // Cancel takes nothing.
    EXPECT_TRUE(page->OnManagerClose(false));
    EXPECT_EQ(applied, 0);

    // The upper limit itself is allowed, and blanks around the number are ignored.
    tab->setText(" 20 ");
    C<QCheckBox>(Page::IDC_AUTO_INDENT)->setChecked(false);
    ASSERT_TRUE(page->OnManagerClose(true));
    EXPECT_EQ(Stored("TABSIZE"), "20");
    EXPECT_EQ(Stored("AUTOINDENT"), "0");
    for (CScintillaMDIView* v : views)
        EXPECT_EQ(v->GetCtrl().send(B::SCI_GETTABWIDTH), 20);
}

TEST_F(CustomizeEditorPageTest, ColourButtonsAndTheFixedPitchFontDialog)
{
    // The handler stands in for the user: it gets the dialog, sets a colour and returns the
    // dialog's result.
    prompt.dialogHandlers["ColorDialog"] = [](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(10, 20, 30));
        return int(QDialog::Accepted);
    };
    ClickButton(*C<CBmpBtn>(Page::IDC_BACKGROUND));
    EXPECT_EQ(page->Record().m_styles[ELEM_BACKGROUND].color, RGB(10, 20, 30));
    prompt.dialogHandlers.remove("ColorDialog");
    // With no handler left the dialog brings no choice, so the caret colour must stay as it was.
    ClickButton(*C<CBmpBtn>(Page::IDC_CARET));
    EXPECT_EQ(page->Record().m_styles[ELEM_CARET].color, RGB(0, 0, 0));

    bool fixedPitchOnly = false;
    QFont chosen;
    prompt.dialogHandlers["FontDialog"] = [&](QDialog& d) {
        auto& dialog = static_cast<QFontDialog&>(d);
        fixedPitchOnly = dialog.testOption(QFontDialog::MonospacedFonts);
        dialog.setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
        // Read back from the dialog, because the font asked for may not be installed and another
        // may take its place; the checks below use what was really chosen.
        chosen = dialog.currentFont();
        return int(QDialog::Accepted);
    };
    C<QPushButton>(Page::IDC_FONT)->click();
    EXPECT_TRUE(fixedPitchOnly);
    EXPECT_EQ(page->Record().m_font.lfFaceName, chosen.family());
    EXPECT_EQ(C<QLabel>(Page::IDC_FONT_TEXT)->text(), QStringLiteral("%1, %2 pt").arg(chosen.family()).arg(chosen.pointSize()));

    ASSERT_TRUE(page->ApplyPage());
    EXPECT_EQ(Stored("BACKGROUND_COLOR"), "10,20,30");
    EXPECT_EQ(Stored("FACENAME"), chosen.family());
    EXPECT_EQ(Stored("POINTSIZE"), QString::number(chosen.pointSize()));
    // Looks at the second window, so the new background is known to reach more than the first one.
    EXPECT_EQ(views[1]->GetCtrl().send(B::SCI_STYLEGETBACK, B::STYLE_DEFAULT), long(RGB(10, 20, 30)));
}
} // namespace
