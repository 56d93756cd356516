// The Customize dialog of the main window: its pages, the Toolbars page and the
// state the customize manager keeps between runs.
#include "shell/shell_ids.h"
#include "foundation/settings/appsettings.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/customizedlg.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/mdibackground.h"

#include "editor/ui/scintillamdiview.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/customizeeditorpage.h"
#include "editor/ui/findreplaceextension.h"
#include "editor/ui/templatecommands.h"
#include "langtools/ui/scriptcommands.h"
#include "editor/ui/textprompt.h"
#include "platform/afxres.h"
#include "platform/profilestore.h"
#include "platform/ui/resourceloader.h"
#include "platform/ui/customizepage.h"
#include "platform/wintypes.h"
#include "support/fakeprompt.h"
#include "shelltest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QHeaderView>
#include <QTreeWidget>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {
// A page that notes what the dialog asks of it.
class CountingPage : public CCustomizePage {
public:
    int prepared = 0, applied = 0;
    // One entry for each OnManagerClose call, in order: true for OK, false for Cancel.
    QList<bool> closes;
    // While this is set, ApplyPage returns false and OK cannot close the dialog.
    bool refuse = false;
    void PreparePage() override { ++prepared; }
    bool ApplyPage() override
    {
        ++applied;
        return !refuse;
    }
    // Only notes the call; the verdict stays with the base class, so the closing runs as it does
    // for an ordinary page.
    bool OnManagerClose(bool ok) override
    {
        closes << ok;
        return CCustomizePage::OnManagerClose(ok);
    }
};

// Starts, stops and restarts the whole program within one test, so that what one run saves can be
// checked in the next. The user profile outlives Stop, but the app, its frame, dialogs and views
// do not, so pointers to them must be fetched again after Restart. A test calls Start itself,
// which lets it write stored values first. The helpers work on the controls of the real dialog and
// send keys to the real windows.
class Customize : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The document and view classes for code windows are set before a test calls Start.
        // TearDown empties the list again, so it does not carry over into other tests.
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    }
    void TearDown() override
    {
        // Stop does nothing when no program is running, so a test may end in either state.
        Stop();
        CEditMDIApp::CodeEditorClasses() = {};
    }
    void Start()
    {
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        Activate();
    }
    // Keys reach an active window only.
    void Activate()
    {
        Frame()->activateWindow();
        // activateWindow only asks the window system, while this sets Qt's own active window at
        // once; the wait below confirms the result.
        QApplication::setActiveWindow(Frame());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
        QCoreApplication::processEvents();
    }
    void Stop()
    {
        if (!app)
            return;
        // The window that has the focus goes first, as when the user closes it.
        if (CCustomizeDlg* dlg = Frame()->GetCustomizeManager()->GetDialog())
            dlg->hide();
        QCoreApplication::processEvents();
        // The workspace is saved while the frame, its bars and its windows still exist, because
        // the next Start reads this state back.
        Frame()->SaveWorkspace();
        app->CloseAllDocuments();
        app->ExitInstance();
        app.reset();
        // Windows closed late would take the activation from the next run's frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // These settings outlive the app object, so they are emptied before another run starts in
        // the same process.
        theSettings.RemoveAll();
    }
    void Restart()
    {
        Stop();
        Start();
    }
    CMainFrame* Frame() { return app->GetMainFrame(); }
    // Runs the command a user would choose, then finds the dialog by its resource id. If the
    // dialog is already up, the same one comes back with its pending edits, so Click(Open(), IDOK)
    // presses OK on it.
    CCustomizeDlg* Open()
    {
        Frame()->SendCommand(ID_OPT_CUSTOMIZE);
        return Frame()->findChild<CCustomizeDlg*>(QString::number(IDD_CUSTOMIZE));
    }
    // Without a type this finds any kind of button, which is what Click needs; other controls must
    // name their class.
    template <class T = QAbstractButton>
    T* Control(QWidget* parent, int id)
    {
        return parent->findChild<T*>(QString::number(id));
    }
    void Click(QWidget* parent, int id)
    {
        auto* button = Control(parent, id);
        // The assert leaves only this helper, not the test, and keeps a null button from being
        // clicked.
        ASSERT_TRUE(button) << id;
        button->click();
        // Handles what the click has queued, so the caller sees the finished state.
        QCoreApplication::processEvents();
    }
    void ShowPage(CCustomizeDlg* dlg, const QString& title)
    {
        auto* list = Control<QListWidget>(dlg, IDC_CUST_PAGE_LIST);
        const QList<QListWidgetItem*> found = list->findItems(title, Qt::MatchExactly);
        // The page must be listed, and under a title that no other page has.
        ASSERT_EQ(found.size(), 1) << title.toStdString();
        list->setCurrentItem(found[0]);
    }
    QToolBar* Bar(int id) { return Frame()->GetToolBar(id); }

    // The Keyboard page with the command of that id chosen.
    QWidget* KeyboardPage(int command)
    {
        CCustomizeDlg* dlg = Open();
        if (!dlg)
            return nullptr;
        ShowPage(dlg, "Keyboard");
        auto* tree = Control<QTreeWidget>(dlg, IDC_KEYS_COMMANDS);
        // A command row keeps its id under Qt::UserRole, while heading rows give 0. If several
        // rows had the same id, the last one would end up chosen.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == command)
                tree->setCurrentItem(*it);
        return dlg->GetActivePage();
    }
    void PressNewKey(QWidget* page, QKeyCombination key)
    {
        auto* edit = Control<QKeySequenceEdit>(page, IDC_KEYS_NEW);
        // The edit control records key presses itself, so the key is typed into it and not set as
        // a value.
        edit->setFocus();
        QTest::keyClick(edit, key.key(), key.keyboardModifiers());
    }
    // Reads the page's list, pending changes included, so it can differ from the action's
    // shortcuts until OK or Apply.
    QStringList CurrentKeys(QWidget* page)
    {
        QStringList keys;
        auto* list = Control<QListWidget>(page, IDC_KEYS_CURRENT);
        for (int i = 0; i < list->count(); ++i)
            keys << list->item(i)->text();
        return keys;
    }
    QString Owner(QWidget* page) { return Control<QLabel>(page, IDC_KEYS_ASSIGNED_TO)->text(); }
    QString MenuText(int id)
    {
        // The text comes with its & mark and with the key hint after the tab; it is empty when the
        // menu bar has no item for the id.
        QAction* a = platform::FindMenuAction(Frame()->menuBar(), id);
        return a ? a->text() : QString();
    }
    CScintillaMDIView* OpenCode(const QString& text)
    {
        // The counter is raised before use and Restart does not reset it, so the files are f1.js,
        // f2.js and so on, and a second text never lands in the file of the first.
        const QString path = files.filePath(QString("f%1.js").arg(++fileCount));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        f.close();
        auto* doc = qobject_cast<CScintillaMDIDoc*>(app->OpenDocumentFile(path));
        QCoreApplication::processEvents();
        auto* view = doc ? qobject_cast<CScintillaMDIView*>(doc->GetView()) : nullptr;
        if (view)
            view->GetCtrl().setFocus();
        return view;
    }
    // Selects the view's text and presses the key in it.
    QString PressInView(CScintillaMDIView* view, QKeyCombination key)
    {
        view->GetCtrl().setFocus();
        // With everything selected, a case command changes the whole text: "abc" comes back as
        // "ABC" if the key ran Change to Upper Case, and unchanged if nothing ran.
        view->GetCtrl().SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        Frame()->OnIdle(); // the commands' enabled state, as the idle tick sets it
        QTest::keyClick(view->GetCtrl().viewport(), key.key(), key.keyboardModifiers());
        // Escape closes a menu the key may have opened, so that it does not catch the next key.
        QTest::keyClick(Frame()->menuBar(), Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::processEvents();
        return QString::fromUtf8(view->GetCtrl().GetText());
    }

    // The folder lasts as long as the fixture, so files written before a Restart can still be
    // opened after it.
    QTemporaryDir files;
    int fileCount = 0;

    // Declared before the app and therefore destroyed after it, so the fake prompt is still there
    // while the program shuts down.
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};
}

TEST_F(Customize, OneDialogShowsThePagesAndRunsEachPagesOperations)
{
    Start();
    CountingPage* page = nullptr;
    // The factory must be known before the dialog is first opened. The lambda keeps a pointer to
    // the page it makes, and the checks below read that page's counters.
    Frame()->GetCustomizeManager()->AddPageFactory(
        "Counting", "tip",
        [&](CMainFrame*) {
            page = new CountingPage;
            return page;
        },
        true);
    CCustomizeDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_TRUE(page);
    // The program's own page opens first and is prepared once.
    EXPECT_EQ(dlg->GetActivePage(), page);
    EXPECT_EQ(page->prepared, 1);
    EXPECT_TRUE(dlg->FindPage("Toolbars"));

    Click(dlg, IDC_CUST_APPLY);
    EXPECT_EQ(page->applied, 1);

    // A page refusing its values keeps the dialog open on OK, shown.
    ShowPage(dlg, "Toolbars");
    // Another page is showing when OK is clicked, so the check on the active page proves that the
    // dialog turned to the one that refused.
    page->refuse = true;
    Click(dlg, IDOK);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->GetActivePage(), page);
    page->refuse = false;
    Click(dlg, IDOK);
    EXPECT_FALSE(dlg->isVisible());
    // Both clicks on OK reached the page, the refused one as well as the accepted one.
    EXPECT_EQ(page->closes, (QList<bool>{true, true}));

    // Shown again: the same dialog and page, not prepared again; Cancel applies nothing.
    EXPECT_EQ(Open(), dlg);
    EXPECT_EQ(page->prepared, 1);
    // The OKs above have already raised the count, so Cancel is checked against the value just
    // before it.
    const int applied = page->applied;
    Click(dlg, IDCANCEL);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(page->applied, applied);
    EXPECT_EQ(page->closes.last(), false);
}

TEST_F(Customize, ToolbarsPageHidesABarOnOkKeepsItHiddenAfterARestartAndResetShowsAll)
{
    Start();
    CCustomizeDlg* dlg = Open();
    ShowPage(dlg, "Toolbars");
    auto* bars = Control<QListWidget>(dlg, IDC_BARS_LIST);
    ASSERT_TRUE(bars);
    // The rows are addressed by number below, so their count is fixed first: row 1 is the Build
    // Toolbar and row 3 the last one.
    ASSERT_EQ(bars->count(), 4);
    EXPECT_EQ(bars->item(1)->text(), "Build Toolbar");
    for (int i = 0; i < bars->count(); ++i)
        EXPECT_EQ(bars->item(i)->checkState(), Qt::Checked);

    bars->item(1)->setCheckState(Qt::Unchecked);
    // isVisibleTo asks whether the bar would show along with its frame, so the answer does not
    // depend on the frame being on screen.
    EXPECT_TRUE(Bar(IDW_TOOLBAR_BUILD)->isVisibleTo(Frame())); // nothing before OK
    Click(dlg, IDOK);
    EXPECT_FALSE(Bar(IDW_TOOLBAR_BUILD)->isVisibleTo(Frame()));
    EXPECT_TRUE(Bar(IDW_TOOLBAR_MAIN)->isVisibleTo(Frame()));

    Restart();
    EXPECT_FALSE(Bar(IDW_TOOLBAR_BUILD)->isVisibleTo(Frame()));
    EXPECT_TRUE(Bar(IDW_STYLE_BAR)->isVisibleTo(Frame()));

    dlg = Open();
    ShowPage(dlg, "Toolbars");
    // The earlier list went away with the first program, so the pointer is taken from the new
    // dialog.
    bars = Control<QListWidget>(dlg, IDC_BARS_LIST);
    EXPECT_EQ(bars->item(1)->checkState(), Qt::Unchecked);
    // Reset gets three things to undo: the Build Toolbar hidden since the last run, row 3
    // unchecked but not applied, and the main bar moved.
    bars->item(3)->setCheckState(Qt::Unchecked);
    // removeToolBar takes the bar out of the layout and hides it; adding it on the left then gives
    // it a wrong place as well.
    Frame()->removeToolBar(Bar(IDW_TOOLBAR_MAIN));
    Frame()->addToolBar(Qt::LeftToolBarArea, Bar(IDW_TOOLBAR_MAIN));
    Click(dlg, IDC_BARS_RESET);
    Click(dlg, IDC_CUST_APPLY);
    for (int id : CCustomizeManager::BarIds()) {
        EXPECT_TRUE(Bar(id)->isVisibleTo(Frame())) << id;
        EXPECT_EQ(Frame()->toolBarArea(Bar(id)), Qt::TopToolBarArea) << id;
    }
}

// The page and the geometry are kept even though the dialog is cancelled, because they are the
// dialog's own state and not values of a page.
TEST_F(Customize, TheDialogsLastPageAndPlaceComeBackWithTheWorkspace)
{
    Start();
    CCustomizeDlg* dlg = Open();
    ShowPage(dlg, "Toolbars");
    // Only the size is compared after the restart, since a window system may place the window
    // somewhere else.
    dlg->setGeometry(120, 90, 700, 500);
    Click(dlg, IDCANCEL);
    Restart();
    dlg = Open();
    EXPECT_EQ(dlg->GetPageTitle(dlg->GetActivePage()), "Toolbars");
    EXPECT_EQ(dlg->size(), QSize(700, 500));

    // A damaged state is ignored.
    Stop();
    const QString key = CCustomizeManager::ProfileKey(kProfileWorkspaceState);
    // Written between two runs, because the saving in Stop could overwrite anything written
    // earlier.
    platform::UserProfile().WriteDword(key, "Page", 7);
    platform::UserProfile().WriteString(key, "Geometry", "garbage");
    Start();
    dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
}

namespace {
// The key named beside each id is the one the command has as long as the profile holds no other.
constexpr int kUpperCase = 32788;  // Edit > Change to Upper Case, Ctrl+Shift+U
constexpr int kLowerCase = 32789;  // Ctrl+Shift+L
constexpr int kGoToLine = 33103;   // Ctrl+G
constexpr int kFind = 57636;       // Ctrl+F
}

// A key pressed in the code view can be taken by the frame's shortcut or by the editing component.
// Each change is therefore tried by typing in the view, and not only read from the menu.
TEST_F(Customize, AKeyAssignedOnTheKeyboardPageRunsItsCommandInTheCodeViewAndAfterARestart)
{
    Start();
    QWidget* page = KeyboardPage(kUpperCase);
    ASSERT_TRUE(page);
    EXPECT_EQ(CurrentKeys(page), QStringList{"Ctrl+Shift+U"});
    // Ctrl+D is the editing component's own key (it doubles the line).
    PressNewKey(page, Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(Owner(page), "Currently unassigned");
    Click(page, IDC_KEYS_ASSIGN);
    // The old key goes: the component's binding of it must not come back either.
    Control<QListWidget>(page, IDC_KEYS_CURRENT)->setCurrentRow(0);
    // Remove acts on the chosen row. Row 0 is Ctrl+Shift+U, as the key just assigned was added
    // after it.
    Click(page, IDC_KEYS_REMOVE);
    EXPECT_EQ(CurrentKeys(page), QStringList{"Ctrl+D"});
    CScintillaMDIView* view = OpenCode("abc");
    ASSERT_TRUE(view);
    EXPECT_NE(PressInView(view, Qt::CTRL | Qt::Key_D), "ABC"); // nothing before OK
    // The key press above went to the editing component, which may have changed the text, so the
    // next try starts from a known one.
    view->GetCtrl().SetText("abc");
    // The page's changes wait for OK, which is why the dialog stayed open while the code window
    // was opened and tried.
    Click(Open(), IDOK);
    // After the dialog closes the frame may not be active, and its shortcuts work only in the
    // active window.
    Activate();

    EXPECT_EQ(MenuText(kUpperCase), "Change to &Upper Case\tCtrl+D");
    EXPECT_EQ(PressInView(view, Qt::CTRL | Qt::Key_D), "ABC");
    view->GetCtrl().SetText("abc");
    // Unchanged text shows that neither the frame nor the component still acts on the removed key.
    EXPECT_EQ(PressInView(view, Qt::CTRL | Qt::SHIFT | Qt::Key_U), "abc");
    // Unchanged commands keep their keys and hints.
    EXPECT_EQ(MenuText(kLowerCase), "Change to &Lower Case\tCtrl+Shift+L");
    view->GetCtrl().SetText("ABC");
    EXPECT_EQ(PressInView(view, Qt::CTRL | Qt::SHIFT | Qt::Key_L), "abc");

    // With the modified flag cleared, closing the document in Restart has no changes to ask about.
    view->GetDocument()->SetModifiedFlag(false);
    Restart();
    EXPECT_EQ(MenuText(kUpperCase), "Change to &Upper Case\tCtrl+D");
    view = OpenCode("xyz");
    ASSERT_TRUE(view);
    EXPECT_EQ(PressInView(view, Qt::CTRL | Qt::Key_D), "XYZ");
    view->GetCtrl().SetText("xyz");
    EXPECT_EQ(PressInView(view, Qt::CTRL | Qt::SHIFT | Qt::Key_U), "xyz");
    view->GetDocument()->SetModifiedFlag(false);
}

TEST_F(Customize, AKeyOfAnotherCommandIsShownAndTakenOnlyWhenTheUserSaysSo)
{
    Start();
    QWidget* page = KeyboardPage(kFind);
    PressNewKey(page, Qt::CTRL | Qt::Key_G);
    EXPECT_EQ(Owner(page), "Currently assigned to: Go to Line");

    // The answer is queued before the click, because the click raises the question and takes its
    // answer at once.
    prompt.answers.enqueue(IDNO);
    Click(page, IDC_KEYS_ASSIGN);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Ctrl+G is assigned to \"Go to Line\".\nAssign it to \"Find\" instead?");
    // After No the key is not added, and Ctrl+F stays the only one.
    EXPECT_EQ(CurrentKeys(page), QStringList{"Ctrl+F"});

    prompt.answers.enqueue(IDYES);
    Click(page, IDC_KEYS_ASSIGN);
    EXPECT_EQ(CurrentKeys(page), QStringList({"Ctrl+F", "Ctrl+G"}));
    // Apply puts the change into force but leaves the dialog open, so the same page can be used
    // further down.
    Click(Open(), IDC_CUST_APPLY);
    EXPECT_EQ(Frame()->GetCommandAction(kFind)->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+F"), QKeySequence("Ctrl+G")}));
    // A key belongs to one command at a time: what Find gains, Go to Line loses, and the hint in
    // its menu text goes too.
    EXPECT_TRUE(Frame()->GetCommandAction(kGoToLine)->shortcuts().isEmpty());
    EXPECT_EQ(MenuText(kGoToLine), "&Go to Line...");

    // A key needed for typing is refused.
    PressNewKey(page, Qt::SHIFT | Qt::Key_A);
    EXPECT_EQ(Owner(page), "This key is used for typing; choose one with Ctrl or Alt, or a function key.");
    Click(page, IDC_KEYS_ASSIGN);
    // The two questions about Ctrl+G are still in the list, so the newest message is the one to
    // look at.
    EXPECT_TRUE(prompt.messages.last().text.startsWith("Shift+A is used for typing"));
    EXPECT_EQ(CurrentKeys(page), QStringList({"Ctrl+F", "Ctrl+G"}));

    // Reset brings back the program's first keys, Ctrl+G for Go to Line among them.
    Click(page, IDC_KEYS_RESET);
    Click(Open(), IDOK);
    EXPECT_EQ(Frame()->GetCommandAction(kGoToLine)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+G")});
    EXPECT_EQ(MenuText(kGoToLine), "&Go to Line...\tCtrl+G");
    // The Ctrl+G applied for Find before the reset must not come back from the profile either.
    Restart();
    EXPECT_EQ(Frame()->GetCommandAction(kGoToLine)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+G")});
    EXPECT_EQ(Frame()->GetCommandAction(kFind)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+F")});
}

TEST_F(Customize, ADamagedStoredKeyTableGivesTheProgramsKeys)
{
    const QString key = CCustomizeManager::ProfileKey(kProfileShortkeys);
    // The entries are written before Start, because the stored keys take effect while the program
    // starts.
    platform::CProfileStore& profile = platform::UserProfile();
    // No such key exists, so Go to Line keeps Ctrl+G.
    profile.WriteString(key, QString::number(kGoToLine), "Ctrl+Nowhere");
    // A number stands where the text of a key is expected, so Find keeps Ctrl+F.
    profile.WriteDword(key, QString::number(kFind), 12);
    // Neither this name nor the next one leads to a command, so they do not take Ctrl+J away from
    // the last entry.
    profile.WriteString(key, "garbage", "Ctrl+J");
    profile.WriteString(key, "999999", "Ctrl+J");
    // Keys are separated by tabs and a repeated one counts once, so this entry gives two keys,
    // Ctrl+J and F12.
    profile.WriteString(key, QString::number(kLowerCase), "Ctrl+J\tCtrl+J\tF12");
    Start();
    EXPECT_EQ(Frame()->GetCommandAction(kGoToLine)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+G")});
    EXPECT_EQ(Frame()->GetCommandAction(kFind)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+F")});
    EXPECT_EQ(Frame()->GetCommandAction(kLowerCase)->shortcuts(),
              QList<QKeySequence>({QKeySequence("Ctrl+J"), QKeySequence("F12")}));
    QWidget* page = KeyboardPage(kGoToLine);
    ASSERT_TRUE(page);
    // The page must list the same key as the action, so the damaged entry shows up in neither.
    EXPECT_EQ(CurrentKeys(page), QStringList{"Ctrl+G"});
}

TEST_F(Customize, AStoredKeyOfADesignerMenuItemHoldsFromTheStart)
{
    const int insertRow = 33272; // Table > Insert Row, only in the designer's menu bar
    platform::UserProfile().WriteString(CCustomizeManager::ProfileKey(kProfileShortkeys), QString::number(insertRow),
                                        "Ctrl+Shift+F11");
    Start();
    // No document is open, so the designer's menu bar is not the one shown; the action must have
    // its stored key all the same.
    EXPECT_EQ(Frame()->GetCommandAction(insertRow)->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Shift+F11")});
}

TEST_F(Customize, TheBackgroundPictureIsTheProgramsOrTheChosenOneAndStays)
{
    Start();
    QMdiArea* area = Frame()->GetMdiArea();
    CMdiBackground* background = Frame()->GetCustomizeManager()->GetBackground();
    // Two things are checked throughout: the picture the background object holds, and the texture
    // of the brush the MDI area paints with.
    EXPECT_EQ(background->Picture().size(), QImage(CMdiBackground::BuiltInPicture()).size());
    EXPECT_FALSE(area->background().texture().isNull());

    const QString bad = files.filePath("bad.png");
    QFile f(bad);
    f.open(QIODevice::WriteOnly);
    // The name says PNG but the content does not, so finding the file is not enough and reading it
    // must fail.
    f.write("not a picture");
    f.close();
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString good = files.filePath("red.png");
    ASSERT_TRUE(red.save(good));

    CCustomizeDlg* dlg = Open();
    ShowPage(dlg, "Background");
    Control<QLineEdit>(dlg, IDC_BACK_PICTURE)->setText(bad);
    Click(dlg, IDOK);
    // An unreadable picture makes the page refuse the OK, so the dialog stays open.
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().text, "The picture \"" + bad + "\" cannot be read.");

    // Browse takes its file from this queue, so the path must be there before the click.
    prompt.fileAnswers.enqueue(good);
    Click(dlg, IDC_BACK_BROWSE);
    Control<QComboBox>(dlg, IDC_BACK_LAYOUT)->setCurrentIndex(CBackgroundSettings::Tile);
    Click(dlg, IDOK);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(background->Picture().size(), QSize(10, 10));
    // When tiled, the brush holds the picture itself, 10 by 10, and repeats it. When centred, the
    // texture is a canvas as large as the area.
    EXPECT_EQ(area->background().texture().size(), QSize(10, 10));

    Restart();
    background = Frame()->GetCustomizeManager()->GetBackground();
    EXPECT_EQ(background->Settings().picture, good);
    EXPECT_EQ(background->Settings().layout, CBackgroundSettings::Tile);
    dlg = Open();
    ShowPage(dlg, "Background");
    Control<QCheckBox>(dlg, IDC_BACK_SHOW)->setChecked(false);
    Click(dlg, IDC_CUST_APPLY);
    // A background that is not shown has a null picture and leaves the area's brush without a
    // texture.
    EXPECT_TRUE(background->Picture().isNull());
    EXPECT_TRUE(Frame()->GetMdiArea()->background().texture().isNull());

    // A picture gone since and damaged values give the program's picture, centred.
    Stop();
    const QString key = CCustomizeManager::ProfileKey(kProfileBackground);
    // The last run ended with the background hidden, tiled and set to the red picture. Shown,
    // centred and the built-in picture can therefore only come from the defaults.
    platform::UserProfile().WriteString(key, "Show", "yes");
    platform::UserProfile().WriteDword(key, "Layout", 9);
    platform::UserProfile().WriteString(key, "Picture", files.filePath("gone.png"));
    Start();
    background = Frame()->GetCustomizeManager()->GetBackground();
    EXPECT_TRUE(background->Settings().shown);
    EXPECT_EQ(background->Settings().layout, CBackgroundSettings::Centre);
    EXPECT_EQ(background->Picture().size(), QImage(CMdiBackground::BuiltInPicture()).size());
}

// Behind a maximised document window the picture is not seen; once the window no
// longer covers the area (restored, or closed) the area shows the picture centred
// on a canvas of its own size.
TEST_F(Customize, TheBackgroundFitsTheAreaOnceNoDocumentWindowCoversIt)
{
    Start();
    QMdiArea* area = Frame()->GetMdiArea();
    testenv::WriteFile(files.filePath("a.js"), "var a;\n");
    ASSERT_TRUE(app->OpenDocumentFile(files.filePath("a.js")));
    QMdiSubWindow* window = area->currentSubWindow();
    ASSERT_TRUE(window);
    // The test rests on this: only a maximised window hides the whole area while the frame changes
    // its size.
    ASSERT_TRUE(window->isMaximized());
    // The main window grows while the document covers the area.
    Frame()->resize(Frame()->size() + QSize(40, 30));
    // Gives the resize time to reach the area while the document still covers it.
    QTest::qWait(50);
    const QSize wide = area->viewport()->size();

    // Polls for up to two seconds, because the canvas may be redrawn later than the window
    // changes. A failed assert in here leaves only the lambda.
    const auto expectCanvas = [&](const char* when) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->background().texture().size() == area->viewport()->size(); }, 2000))
            << when << ": " << area->background().texture().width() << "x" << area->background().texture().height();
        // The program's picture in the middle, the area's colour around it.
        const QImage canvas = area->background().texture().toImage();
        const QColor base = area->palette().color(QPalette::Dark);
        EXPECT_EQ(canvas.pixel(0, 0), base.rgb()) << when;
        const QImage picture(CMdiBackground::BuiltInPicture());
        // The place of the picture's top left corner on the canvas. A canvas of 400 by 300 has its
        // centre at (199, 149) and a picture of 100 by 100 at (49, 49), which gives (150, 100).
        const QPoint middle = canvas.rect().center() - picture.rect().center();
        // Where the picture is most opaque the canvas is not the area's colour.
        QPoint mark;
        // The search starts from the pixel at (0, 0) and moves on only for a strictly higher
        // alpha, so the first of several equal pixels is kept.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) > qAlpha(picture.pixel(mark)))
                    mark = QPoint(x, y);
        // A fully transparent picture would leave the canvas in the area's colour, and the
        // comparison below would say nothing about its place.
        ASSERT_GT(qAlpha(picture.pixel(mark)), 0);
        EXPECT_NE(canvas.pixel(middle + mark), base.rgb()) << when;
    };
    window->showNormal();
    expectCanvas("restored");
    // Restoring the document window does not resize the area, so the canvas just checked has the
    // size the area got while it was covered.
    EXPECT_EQ(area->viewport()->size(), wide);

    window->showMaximized();
    // The area changes its size again under the maximised window, so the earlier canvas no longer
    // fits and a new one is needed.
    Frame()->resize(Frame()->size() - QSize(40, 30));
    QTest::qWait(50);
    app->CloseAllDocuments();
    expectCanvas("closed");
}

TEST_F(Customize, OpensOnItsFirstPageTheEditorPageAndShowsNoLiteralAmpersand)
{
    Start();
    CCustomizeDlg* dlg = Open();
    ASSERT_TRUE(dlg);
    auto* list = Control<QListWidget>(dlg, IDC_CUST_PAGE_LIST);
    // No page has been stored yet in this test, so the dialog starts on row 0.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(dlg->GetPageTitle(dlg->GetActivePage()), COXCustomizeEditorPage::GetTitle());
    // Every page as the user walks through them: a label's "&" marks the key of the
    // control after it, it is never shown.
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        QCoreApplication::processEvents();
        // Shown again with this page current, the dialog must be at least as large as its contents
        // ask for.
        dlg->hide();
        dlg->show();
        for (QLabel* label : dlg->findChildren<QLabel*>()) {
            // A double & is how Qt writes an & that is meant to be seen, so those labels are left
            // out. A single & needs a buddy, because a QLabel without one shows the character as
            // it is.
            if (label->isVisibleTo(dlg) && label->text().contains('&') && !label->text().contains("&&")) {
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
            }
        }
        EXPECT_GE(dlg->width(), dlg->minimumSizeHint().width());
        EXPECT_GE(dlg->height(), dlg->minimumSizeHint().height());
    }
}

TEST_F(Customize, TheGoToLineDialogShowsItsWholeTitle)
{
    Start();
    ASSERT_TRUE(testenv::WriteFile(files.filePath("a.js"), "a\nb\n"));
    ASSERT_TRUE(app->OpenDocumentFile(files.filePath("a.js")));
    // Filled in by the handler below; if titleRoom is still 0 after the key press, the dialog
    // never came up.
    int titleRoom = 0, width = 0;
    // The fake prompt calls this in place of running the dialog, so it must be set before the key
    // is pressed. Showing the dialog gives it its real width, and IDCANCEL then ends it without a
    // jump.
    prompt.dialogHandlers[kTextPromptName] = [&](QDialog& d) {
        d.show();
        titleRoom = d.fontMetrics().horizontalAdvance(d.windowTitle());
        width = d.width();
        return IDCANCEL;
    };
    Activate();
    // The key goes to the widget with the focus, as from a keyboard, or to the frame when nothing
    // has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Frame(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_GT(titleRoom, 0);
    EXPECT_GT(width, titleRoom);
}

TEST_F(Customize, TabsTurnIntoFreeWindowsThatCascadeAndTheChoiceStays)
{
    Start();
    QMdiArea* area = Frame()->GetMdiArea();
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    // Two documents are needed, because a single window could not show whether windows overlap or
    // cascade.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));

    CCustomizeDlg* dlg = Open();
    ShowPage(dlg, "Tabbed Documents");
    auto* tabbed = Control<QCheckBox>(dlg, IDC_TABBED_ON);
    EXPECT_TRUE(tabbed->isChecked());
    tabbed->setChecked(false);
    Click(dlg, IDOK);
    EXPECT_EQ(area->viewMode(), QMdiArea::SubWindowView);
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    for (QMdiSubWindow* w : windows) {
        // A window that is still maximised would pass the size checks below without being free.
        EXPECT_FALSE(w->isMaximized());
        // Each free window shows its text, not just its title bar.
        EXPECT_GE(w->height(), area->viewport()->height() / 2) << w->windowTitle().toStdString();
        EXPECT_GE(w->width(), area->viewport()->width() / 2) << w->windowTitle().toStdString();
    }
    // The Window menu's commands lay the free windows out; each can be minimised.
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_WINDOW_TILE_HORZ));
    QCoreApplication::processEvents();
    // Tiled windows must not overlap at all, while cascaded ones may and only have to differ in
    // position.
    EXPECT_FALSE(windows[0]->geometry().intersects(windows[1]->geometry()));
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_WINDOW_CASCADE));
    QCoreApplication::processEvents();
    EXPECT_NE(windows[0]->pos(), windows[1]->pos());
    windows[0]->showMinimized();
    EXPECT_TRUE(windows[0]->isMinimized());

    Restart();
    EXPECT_EQ(Frame()->GetMdiArea()->viewMode(), QMdiArea::SubWindowView);
    dlg = Open();
    ShowPage(dlg, "Tabbed Documents");
    tabbed = Control<QCheckBox>(dlg, IDC_TABBED_ON);
    EXPECT_FALSE(tabbed->isChecked());
    tabbed->setChecked(true);
    Click(dlg, IDOK);
    EXPECT_EQ(Frame()->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
    // The second restart shows that switching back replaced the stored choice, and not just the
    // current view.
    Restart();
    EXPECT_EQ(Frame()->GetMdiArea()->viewMode(), QMdiArea::TabbedView);
}

namespace {
// The rows of the Keyboard page's tree: "Top > ... > Command" and the keys shown.
QMap<QString, QString> KeyboardRows(QWidget* page)
{
    QMap<QString, QString> rows;
    auto* tree = page->findChild<QTreeWidget*>(QString::number(IDC_KEYS_COMMANDS));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Heading rows have no command id and are left out; their texts appear only in the paths.
        if (!(*it)->data(0, Qt::UserRole).toInt())
            continue;
        QString path = (*it)->text(0);
        // The path is built upwards from the command, with each parent put in front: "Syntax
        // Check" becomes "Build > Syntax Check".
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            path = p->text(0) + " > " + path;
        // Two rows with the same path would become one entry here, so the caller looks for
        // duplicates in the tree itself.
        rows.insert(path, (*it)->text(1));
    }
    return rows;
}
}

TEST_F(Customize, CommandsWithoutAMenuItemAreListedUnderKeysOnlyAndTakeANewKey)
{
    // The code view's commands, registered as the program does at start-up.
    InstallFindReplace();
    InstallTemplateCommands();
    InstallScriptCommands();
    // Comes after the three calls above, so the commands are already registered when the frame is
    // made.
    Start();
    // The user opens the dialog from its menu item.
    QAction* item = platform::FindMenuAction(Frame()->menuBar(), ID_OPT_CUSTOMIZE);
    ASSERT_TRUE(item);
    // Triggers the menu item's own action, where Open sends the command by its id.
    item->trigger();
    CCustomizeDlg* dlg = Frame()->findChild<CCustomizeDlg*>(QString::number(IDD_CUSTOMIZE));
    ASSERT_TRUE(dlg);
    ShowPage(dlg, "Keyboard");
    QWidget* page = dlg->GetActivePage();
    const QMap<QString, QString> rows = KeyboardRows(page);
    // Each row gives a path and the exact text of its key column: several keys are joined with a
    // comma, and an empty text means the command is listed but has no key.
    const struct {
        const char* path;
        const char* keys;
    } expected[] = {
        {"Keys only > Go to Error of Output Line", "Ctrl+Alt+Shift+F12"},
        {"Keys only > PHP Syntax Check", "Ctrl+Shift+F8"},
        {"Keys only > Find Word at Caret Forward", "Ctrl+F3"},
        {"Keys only > Expand Code Template", "Ctrl+Space"},
        {"Keys only > Help on Word at Caret", "F1"},
        {"Keys only > Open (second key)", "Ctrl+Shift+O"},
        {"Keys only > Set Bookmark", ""},                 // a toolbar button's command
        {"Keys only > Output list: Clear", ""},           // a pane list's pop-up item
        {"Build > Syntax Check", "Ctrl+F8, Shift+F8"},  // the Shift+F8 twin beside its menu key
        {"Build > Inspect Variable (HTML)", "Ctrl+Shift+V"}, // the debugger's keys
        {"Build > Watch", "Ctrl+Alt+W"},
        {"Build > Step Into", ""},
    };
    for (const auto& e : expected) {
        // value gives an empty string for an unknown path, which would match the entries without a
        // key, so the row's presence is asserted first.
        ASSERT_TRUE(rows.contains(e.path)) << e.path;
        EXPECT_EQ(rows.value(e.path), e.keys) << e.path;
    }
    // No command is listed twice, and no row is a bare number.
    QMap<int, int> seen;
    auto* tree = Control<QTreeWidget>(page, IDC_KEYS_COMMANDS);
    // Every name is shown whole: the command column is as wide as the longest one shown.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "Keys only")
            (*it)->setExpanded(true);
    // The column follows the rows that are shown, so the group is expanded and the events are
    // handled before anything is measured.
    QCoreApplication::processEvents();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->parent() && (*it)->parent()->text(0) == "Keys only") {
            // The cell's left edge is the row's indent, and the indent plus the width of the text
            // must fit into the column.
            const QRect cell = tree->visualItemRect(*it);
            EXPECT_LE(cell.left() + tree->fontMetrics().horizontalAdvance((*it)->text(0)),
                      tree->header()->sectionSize(0))
                << (*it)->text(0).toStdString();
        }
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (const int id = (*it)->data(0, Qt::UserRole).toInt(); id && (*it)->parent() &&
                                                                  (*it)->parent()->text(0) == "Keys only") {
            // A new id starts at 0 in the map, so its first row gives 1 and a second row would
            // give 2.
            EXPECT_EQ(++seen[id], 1) << (*it)->text(0).toStdString();
            // A command with a menu item is listed under that menu and must not appear in this
            // group as well.
            EXPECT_FALSE(platform::FindMenuAction(Frame()->menuBar(), id)) << id;
        }

    // Ctrl+Alt+J instead of Ctrl+Alt+Shift+F12 for the Output list's jump.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "Go to Error of Output Line")
            tree->setCurrentItem(*it);
    EXPECT_EQ(CurrentKeys(page), QStringList{"Ctrl+Alt+Shift+F12"});
    PressNewKey(page, Qt::CTRL | Qt::ALT | Qt::Key_J);
    EXPECT_EQ(Owner(page), "Currently unassigned");
    Click(page, IDC_KEYS_ASSIGN);
    // Row 0 is the old key and the new one follows it; without the removal both would run the
    // command.
    Control<QListWidget>(page, IDC_KEYS_CURRENT)->setCurrentRow(0);
    Click(page, IDC_KEYS_REMOVE);
    EXPECT_EQ(CurrentKeys(page), QStringList{"Ctrl+Alt+J"});
    Click(dlg, IDOK);
    Activate();

    // An Output line naming a file and line: the new key jumps there, the old does nothing.
    CScintillaMDIView* view = OpenCode("one\ntwo\nthree\nfour\n");
    ASSERT_TRUE(view);
    const QString path = view->GetDocument()->GetPathName();
    Frame()->GetOutputList()->AddLine(path + ";3;1");
    // The line just added is the last one, whatever the list held before.
    Frame()->GetOutputList()->SelectLine(Frame()->GetOutputList()->GetCount() - 1);
    // The keys are pressed in the code view, so the command must work from there on the line
    // chosen in the Output list.
    view->GetCtrl().setFocus();
    QTest::keyClick(view->GetCtrl().viewport(), Qt::Key_F12, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetCaretLine(), 0);
    QTest::keyClick(view->GetCtrl().viewport(), Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->GetCaretLine(), 2);

    // The key stays after a restart.
    view->GetDocument()->SetModifiedFlag(false);
    Restart();
    // The new key comes back alone, so the removal of the old one was stored too.
    EXPECT_EQ(Frame()->GetCommandAction(ID_OUTPUT_GOTO_ERROR)->shortcuts(),
              QList<QKeySequence>{QKeySequence("Ctrl+Alt+J")});
}
