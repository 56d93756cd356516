// Options > Customize Settings, Editor page: a change made there reaches every
// open code window and Settings.ini.
#include "shell/shell_ids.h"
#include "foundation/settings/appsettings.h"
#include "shell/ui/customizedlg.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "editor/ui/customizeeditorpage.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/ui/resourceloader.h"
#include "shelltest.h"
#include "support/fakeprompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
using B = QsciScintillaBase;
using Page = COXCustomizeEditorPage;

// Runs the real application in the test's process and works the Customize Settings dialog through
// its own controls, then compares three places: the Scintilla controls of the open windows, the
// text of Settings.ini and the settings owner in the main frame. A test opens its scripts first,
// so that a change has live windows to reach, and then opens the dialog from the menu. The dialog
// is hidden on closing and used again, which keeps a page pointer valid across openings. Editor
// classes, keywords file and settings store outlive the application object, so TearDown resets
// them for the next test.
class CustomizeEditor : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(files.isValid());
        // The factories are static state, set before the application starts so that opening a
        // script can make the Scintilla document and view.
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion stopped SetUp, so app is still null if the
        // temporary folder could not be made.
        if (app) {
            // A failed assertion can leave a test with the dialog open; it is hidden before the
            // documents go.
            if (CCustomizeDlg* dlg = app->GetMainFrame()->GetCustomizeManager()->GetDialog())
                dlg->hide();
            app->CloseAllDocuments();
            app->ExitInstance();
            app.reset();
            // Windows closed late would take the activation from the next test's frame.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        CEditMDIApp::CodeEditorClasses() = {};
        // This file lies in the program folder, not in the temporary one, so it would still be
        // there when the next test starts.
        QFile::remove(testenv::AppFolder() + QLatin1String(kKeywordsFile));
        theSettings.RemoveAll();
    }
    // Returns null when the document does not open or its first view is no Scintilla view; the
    // tests assert on the result before using it.
    CScintillaMDIView* OpenScript(const QString& name, const QByteArray& text = "var a = 1;\n")
    {
        const QString path = files.filePath(name);
        testenv::WriteFile(path, text);
        CDocument* doc = app->OpenDocumentFile(path);
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetFirstView()) : nullptr;
    }
    // Options > Customize Settings from the menu, on the Editor page.
    CCustomizeDlg* OpenEditorPage()
    {
        QAction* item = platform::FindMenuAction(app->GetMainFrame()->menuBar(), ID_OPT_CUSTOMIZE);
        EXPECT_TRUE(item);
        if (!item)
            return nullptr;
        item->trigger();
        // Dialogs and controls carry their resource id in decimal as object name, which is how
        // findChild reaches them here and in Control().
        auto* dlg = app->GetMainFrame()->findChild<CCustomizeDlg*>(QString::number(IDD_CUSTOMIZE));
        if (!dlg)
            return nullptr;
        auto* list = dlg->findChild<QListWidget*>(QString::number(IDC_CUST_PAGE_LIST));
        const QList<QListWidgetItem*> found = list->findItems("Editor", Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        // Without exactly one match the dialog comes back on whatever page it shows, and the
        // caller's cast to Page catches that.
        if (found.size() == 1)
            list->setCurrentItem(found[0]);
        return dlg;
    }
    template <class T> static T* Control(QWidget* parent, int id) { return parent->findChild<T*>(QString::number(id)); }
    // The assertion leaves just this function, so a missing button fails the test without ending
    // it. Pending events are handled before returning, so the checks that follow see their
    // effects.
    static void Click(QWidget* parent, int id)
    {
        auto* button = Control<QAbstractButton>(parent, id);
        ASSERT_TRUE(button) << id;
        button->click();
        QCoreApplication::processEvents();
    }
    // Reads the file anew at each call, so a check sees what was written and not what the settings
    // store holds in memory.
    QString OnDisk() { return QString::fromLatin1(testenv::ReadFile(SettingsPath())); }

    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};
} // namespace

TEST_F(CustomizeEditor, OkColoursEveryOpenWindowAndWritesSettings)
{
    CScintillaMDIView* a = OpenScript("a.js");
    CScintillaMDIView* b = OpenScript("b.js");
    ASSERT_TRUE(a && b);
    CCustomizeDlg* dlg = OpenEditorPage();
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(qobject_cast<Page*>(dlg->GetActivePage()));
    QWidget* page = dlg->GetActivePage();

    Control<QListWidget>(page, Page::IDC_ELEMENTS)->setCurrentRow(1);
    QComboBox* color = Control<QComboBox>(page, Page::IDC_COLOR);
    color->setCurrentIndex(13);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    emit color->activated(13);
    // A width of 21 is refused while the colour beside it is valid; the checks below show that the
    // colour is held back too.
    Control<QLineEdit>(page, Page::IDC_TAB_WIDTH)->setText("21");

    // Refused: the dialog stays open and nothing is taken.
    Click(dlg, IDOK);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_FALSE(OnDisk().contains("KEYWORDS="));
    // RGB keeps red in the low byte, as Scintilla does: this blue is 0xFF0000, and the red
    // expected after Apply is 0x0000FF.
    EXPECT_EQ(a->GetCtrl().send(B::SCI_STYLEGETFORE, 5), long(RGB(0, 0, 255)));

    // Apply takes the values at once and leaves the dialog open.
    Control<QLineEdit>(page, Page::IDC_TAB_WIDTH)->setText("8");
    Click(dlg, IDC_CUST_APPLY);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(b->GetCtrl().send(B::SCI_STYLEGETFORE, 5), long(RGB(255, 0, 0)));
    EXPECT_TRUE(OnDisk().contains("KEYWORDS=255,0,0"));
    Click(dlg, IDOK);
    EXPECT_FALSE(dlg->isVisible());
    for (CScintillaMDIView* v : {a, b}) {
        EXPECT_EQ(v->GetCtrl().send(B::SCI_STYLEGETFORE, 5), long(RGB(255, 0, 0)));
        EXPECT_EQ(v->GetCtrl().send(B::SCI_GETTABWIDTH), 8);
    }
    EXPECT_TRUE(OnDisk().contains("KEYWORDS=255,0,0")) << OnDisk().toStdString();
    EXPECT_TRUE(OnDisk().contains("TABSIZE=8"));

    // A window opened later takes the same settings.
    CScintillaMDIView* c = OpenScript("c.js");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetCtrl().send(B::SCI_STYLEGETFORE, 5), long(RGB(255, 0, 0)));

    // Opened again the page keeps its values; Cancel takes nothing.
    ASSERT_EQ(OpenEditorPage(), dlg);
    EXPECT_EQ(Control<QLineEdit>(page, Page::IDC_TAB_WIDTH)->text(), "8");
    Control<QLineEdit>(page, Page::IDC_TAB_WIDTH)->setText("2");
    Click(dlg, IDCANCEL);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(c->GetCtrl().send(B::SCI_GETTABWIDTH), 8);
    EXPECT_TRUE(OnDisk().contains("TABSIZE=8"));
}

TEST_F(CustomizeEditor, ApplyAndOkReachBothWindowsFromTheDialogAloneAndCancelChangesNothing)
{
    CScintillaMDIView* a = OpenScript("a.js", "Math.max(1);\n");
    CScintillaMDIView* b = OpenScript("b.js", "Math.min(2);\n");
    ASSERT_TRUE(a && b);
    CEditorSettingsOwner* settings = app->GetMainFrame()->EditorSettings();
    ASSERT_TRUE(settings);
    int changes = 0;
    // Counts signals, not windows: one accepted change must give one Changed, although two windows
    // take it.
    QObject::connect(settings, &CEditorSettingsOwner::Changed, [&changes] { ++changes; });
    const auto tabs = [&] {
        return QList<long>{a->GetCtrl().send(B::SCI_GETTABWIDTH), b->GetCtrl().send(B::SCI_GETTABWIDTH)};
    };
    const auto typeTabWidth = [](QWidget* page, const char* width) {
        QLineEdit* edit = Control<QLineEdit>(page, Page::IDC_TAB_WIDTH);
        // With the old text selected the typed digits replace it; otherwise "6" would be added to
        // the "4" already there.
        edit->selectAll();
        QTest::keyClicks(edit, width);
    };
    ASSERT_EQ(tabs(), QList<long>({4, 4}));
    // Written behind the dialog's back after start-up: taking the dialog's values
    // must not read them in.
    theSettings.SetInt(QStringLiteral("General"), QStringLiteral("LineNo"), 1);
    // Both scripts begin with "Math", so reading this file in would show in the style of their
    // first character.
    ASSERT_TRUE(testenv::WriteFile(testenv::AppFolder() + QLatin1String(kKeywordsFile), "[Keywords]\r\n0=Math\r\n"));

    CCustomizeDlg* dlg = OpenEditorPage();
    ASSERT_TRUE(dlg);
    QWidget* page = dlg->GetActivePage();
    ASSERT_TRUE(qobject_cast<Page*>(page));
    typeTabWidth(page, "6");
    Click(dlg, IDC_CUST_APPLY);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(tabs(), QList<long>({6, 6}));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(OnDisk().contains("TABSIZE=6"));

    typeTabWidth(page, "3");
    Click(dlg, IDOK);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(tabs(), QList<long>({3, 3}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(settings->Get().m_looks.m_tabWidth, 3);

    ASSERT_EQ(OpenEditorPage(), dlg);
    // Typed but cancelled: the widths stay 3, and the signal count stays at the 2 from Apply and
    // OK.
    typeTabWidth(page, "11");
    Click(dlg, IDCANCEL);
    EXPECT_EQ(tabs(), QList<long>({3, 3}));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(OnDisk().contains("TABSIZE=3"));

    // Nothing was read back: no line numbers, and "Math" is no keyword in either window.
    EXPECT_FALSE(settings->Get().m_lineNumbers);
    CScintillaMDIView* c = OpenScript("c.js");
    ASSERT_TRUE(c);
    // A new window builds its margin from the current settings, so a LineNo of 1 read in by
    // mistake would give margin 0 a width.
    EXPECT_EQ(c->GetCtrl().send(B::SCI_GETMARGINWIDTHN, 0), 0);
    EXPECT_EQ(c->GetCtrl().send(B::SCI_GETTABWIDTH), 3);
    for (CScintillaMDIView* v : {a, b})
        EXPECT_EQ(v->GetCtrl().send(B::SCI_GETSTYLEAT, 0), 11); // an identifier, not a keyword (5)
}
