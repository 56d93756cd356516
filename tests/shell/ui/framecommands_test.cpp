#include "shell/shell_ids.h"
#include "editor/editor_ids.h"
#include "foundation/text/stringutil.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/efileslist.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/panes.h"

#include "editor/editorsettings.h"
#include "editor/completionswitches.h"
#include "editor/ui/codeprint.h"
#include "editor/ui/findreplace.h"
#include "editor/ui/findreplaceextension.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/ui/helpviewer.h"
#include "foundation/ui/htmlhelp.h"
#include "shell/ui/codeviewaccess.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "foundation/app/applink.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/output.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/foundation_ids.h"
#include "platform/afxres.h"
#include "platform/profilestore.h"
#include "platform/resourcedata.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/resourceloader.h"
#include "support/fakeprompt.h"
#include "support/smalldisk.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
class Frame : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        MainFrameHooks() = CMainFrameHooks();
        // The editor's program-wide switches start from their own defaults in every test.
        SetAutoCompleteOn(true);
        SetListUniqueOn(false);
        platform::SetDesktopOpener([this](const QString& what) {
            opened << what;
            return true;
        });
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        Stop();
        MainFrameHooks() = CMainFrameHooks();
        platform::SetDesktopOpener([](const QString&) { return true; });
        QDir(testenv::AppFolder() + "Projects").removeRecursively();
        QDir(testenv::AppFolder() + "AutoScripts").removeRecursively();
        QDir(testenv::AppFolder() + "Template").removeRecursively();
    }
    static QByteArray OnDisk() { return testenv::ReadFile(SettingsPath()); }

    // Starts and lets the one-shot start-up work run.
    void Start()
    {
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        app->GetMainFrame()->resize(1600, 1000);
        Pump(30);
    }
    void Stop()
    {
        if (!app)
            return;
        // Whatever a test left modified is dropped without questions.
        EndProgram(app);
    }
    CMainFrame* F() { return app->GetMainFrame(); }
    QList<CDocument*> Docs() { return app->GetDocTemplates().at(0)->GetDocuments(); }
    QString File(const QString& name, const QByteArray& text = "var a = 1;\n")
    {
        const QString path = files.filePath(name);
        testenv::WriteFile(path, text);
        return path;
    }
    CDocument* Open(const QString& path)
    {
        CDocument* doc = app->OpenDocumentFile(path);
        Pump(5);
        return doc;
    }
    CCmdUI Update(int id)
    {
        CCmdUI ui(id);
        F()->UpdateCommandUI(ui);
        return ui;
    }
    QString Status() { return F()->GetStatusPane(0)->text(); }
    static void Pump(int ms = 20)
    {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (t.elapsed() < ms);
    }
    // Returns once everything the program queued before the call has run: a zero
    // timer queued now fires after those queued earlier.
    static void RunQueued()
    {
        bool done = false;
        QTimer::singleShot(0, [&done] { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Sends a link message from another thread, so it travels through the socket.
    bool SendFromOutside(quint32 code, const QString& text)
    {
        std::atomic<int> result{-1};
        const LinkWindow target = F()->GetLinkWindow();
        std::thread sender([&] { result = SendAppCommand(0, target, code, text) ? 1 : 0; });
        while (result < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sender.join();
        return result == 1;
    }

    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
    QStringList opened;
};
}

TEST_F(Frame, TheFirstStartInAnEmptyProgramFolder)
{
    testenv::WriteFile(testenv::AppFolder() + "Projects/HelloWorld.js",
                       testenv::ReadFile(QUARN_SOURCE_DIR "/data/Projects/HelloWorld.js"));
    Start();
    const QByteArray ini = OnDisk();
    EXPECT_TRUE(ini.contains("FirstTime=1"));
    EXPECT_TRUE(ini.contains("ProjectDir=" + QFile::encodeName(testenv::AppFolder()) + "Projects\r\n"));
    EXPECT_TRUE(ini.contains("ProjectMask=*.*"));
    ASSERT_EQ(Docs().size(), 1);
    EXPECT_EQ(Docs()[0]->GetPathName(), testenv::AppFolder() + "Projects/HelloWorld.js");
    EXPECT_FALSE(F()->GetInfoPane()->isHidden());
    EXPECT_FALSE(F()->GetProjectPane()->isHidden());
    ASSERT_EQ(opened.size(), 1); // the welcome page
    EXPECT_TRUE(opened[0].endsWith("Bin/Welcome.htm"));
    EXPECT_TRUE(IsStartupDone());
    Stop();

    // The second start is no first start; values already stored stay.
    theSettings.RemoveAll();
    testenv::WriteFile(SettingsPath(), "[General]\nFirstTime=1\nProjectDir=/srv/web\n");
    opened.clear();
    Start();
    EXPECT_TRUE(Docs().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(OnDisk().contains("ProjectDir=/srv/web\r\n"));
    EXPECT_TRUE(OnDisk().contains("ProjectMask=*.*"));
}

TEST_F(Frame, OptionCommandsStoreTheirValueAndSaveOnlyWhereTheyShould)
{
    Start();
    const struct {
        int id;
        const char* key;
        bool saves;
        int stored; // after one flip from the defaults
        bool checkable;
    } cases[] = {
        {ID_VIEW_LINE_NUMBERS, "LineNo", true, 1, false},
        {ID_VIEW_FOLD_MARGIN, "FoldMargin", true, 1, false},
        {ID_OPT_SAVE_ON_COMPILE, "SaveOnCompile", true, 0, true},
        {ID_OPT_AUTOCOMPLETE, "Auto", true, 0, true},
        {ID_OPT_LIST_UNIQUE, "ListUnique", true, 1, true},
        {ID_OPT_AUTO_RELOAD, "AutoReload", false, 0, true},
        {ID_OPT_LOAD_WORKSPACE, "LoadWorkspace", false, 0, true},
        {ID_OPT_MAXIMIZE, "Maximize", true, 0, true},
        {ID_OPT_OPEN_EXPORTED, "OpenExported", true, 0, true},
        {ID_OPT_NO_QUICKHELP, "NoQuickHelp", false, 1, true},
        {ID_OPT_CONFIRM_TRANSFERS, "GetPut", true, 0, true},
    };
    for (const auto& c : cases) {
        const QByteArray before = OnDisk();
        if (c.checkable) {
            EXPECT_EQ(Update(c.id).m_nCheck, c.stored ? 0 : 1) << c.id;
        }
        ASSERT_TRUE(F()->SendCommand(c.id)) << c.id;
        const QByteArray line = QByteArray(c.key) + "=" + QByteArray::number(c.stored) + "\r\n";
        if (c.saves)
            EXPECT_TRUE(OnDisk().contains(line)) << c.id;
        else
            EXPECT_EQ(OnDisk(), before) << c.id;
        if (c.checkable) {
            EXPECT_EQ(Update(c.id).m_nCheck, c.stored ? 1 : 0) << c.id;
        }
    }
    EXPECT_TRUE(F()->Options().noQuickHelp);
    EXPECT_FALSE(F()->Options().autoReload);

    // The values that waited reach the file when the frame closes.
    F()->close();
    Pump();
    for (const char* line : {"AutoReload=0", "LoadWorkspace=0", "NoQuickHelp=1"})
        EXPECT_TRUE(OnDisk().contains(line)) << line;
}

TEST_F(Frame, ViewCommandsShowAndHideBarsAndPanes)
{
    Start();
    for (int id : {ID_VIEW_INFO_PANE, ID_VIEW_PROJECT_PANE, ID_VIEW_MAIN_TOOLBAR, ID_VIEW_BUILD_BAR,
                   ID_VIEW_STYLE_BAR, ID_VIEW_HTML_OBJECT_BAR}) {
        EXPECT_EQ(Update(id).m_nCheck, 1) << id;
        F()->SendCommand(id);
        EXPECT_EQ(Update(id).m_nCheck, 0) << id;
        F()->SendCommand(id);
        EXPECT_EQ(Update(id).m_nCheck, 1) << id;
    }
    F()->SendCommand(ID_VIEW_BUILD_BAR);
    EXPECT_TRUE(F()->GetToolBar(IDW_TOOLBAR_BUILD)->isHidden());

    // The page viewer: shown, then hidden again.
    QWidget viewer;
    F()->SetOwnedWindow(IDD_PAGE_VIEWER, &viewer);
    F()->SendCommand(ID_VIEW_PAGE_VIEWER);
    EXPECT_FALSE(viewer.isHidden());
    EXPECT_EQ(Update(ID_VIEW_PAGE_VIEWER).m_nCheck, 1);
    F()->SendCommand(ID_VIEW_PAGE_VIEWER);
    EXPECT_TRUE(viewer.isHidden());
}

TEST_F(Frame, OpenDialogStartsWhereTheRuleSaysAndRemembersTheFolder)
{
    Start();
    const QString a = File("one/a.js"), b = File("one/b.htm"), c = File("two/c.js");
    // No document: the program folder's Projects.
    prompt.fileAnswers << a + "\n" + b;
    F()->SendCommand(ID_FILE_OPEN_DLG);
    ASSERT_EQ(prompt.lastFolders.size(), 1);
    EXPECT_EQ(prompt.lastFolders[0], testenv::AppFolder() + "Projects");
    EXPECT_EQ(prompt.fileDialogTitles[0], "Open File");
    ASSERT_EQ(Docs().size(), 2);
    EXPECT_EQ(Docs()[0]->GetPathName(), a);
    EXPECT_EQ(Docs()[1]->GetPathName(), b);
    EXPECT_TRUE(OnDisk().contains("OpenfileDir=" + QFile::encodeName(files.filePath("one")) + "\r\n"));

    // An active document: its folder.
    Open(c);
    F()->SendCommand(ID_FILE_OPEN_ALT);
    EXPECT_EQ(prompt.lastFolders[1], files.filePath("two") + "/");

    // No document again: the remembered folder. Cancel changes nothing.
    Stop();
    Start();
    F()->SendCommand(ID_FILE_OPEN_DLG);
    EXPECT_EQ(prompt.lastFolders[2], files.filePath("one"));
    EXPECT_TRUE(Docs().isEmpty());
}

TEST_F(Frame, CloseAllAsksOncePerExistingFileAndKeepsNewDocumentsForTheFramework)
{
    const struct {
        const char* name;
        int firstAnswer;   // the button of the first Save-changes question
        bool saved;        // the two modified files were saved
        int questions;     // Save-changes questions asked
        bool freshStays;   // the new document is left for the framework's question
    } cases[] = {
        {"Yes to all", 1, true, 1, true},
        {"No to all", 0, false, 1, false}, // No to all closes even the new document
        {"Yes then ask again", 6, true, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        const QString a = File("a.js", "A"), b = File("b.js", "B"), u = File("u.js", "U");
        CDocument* da = Open(a);
        CDocument* db = Open(b);
        Open(u);
        app->OnFileNew();
        Pump(5);
        CDocument* fresh = Docs().last();
        // Changed on disk behind the documents: a save writes the documents' own text back.
        testenv::WriteFile(a, "changed");
        testenv::WriteFile(b, "changed");
        da->SetModifiedFlag(true);
        db->SetModifiedFlag(true);
        fresh->SetModifiedFlag(true);

        int asked = 0;
        prompt.dialogHandlers["144"] = [&](QDialog& d) {
            const int answer = asked++ == 0 ? c.firstAnswer : 6;
            EXPECT_TRUE(d.findChild<QLabel*>("1030")->text().startsWith("Save changes to /"));
            // The buttons by their control ids: Yes, Yes to all, No, No to all.
            const QMap<int, const char*> button{{6, "1"}, {1, "1031"}, {7, "1033"}, {0, "1032"}};
            d.findChild<QPushButton*>(button.value(answer))->click();
            return d.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        };
        prompt.messages.clear();
        prompt.answers << IDNO; // the framework's own question about the new document
        F()->SendCommand(ID_FILE_CLOSE_ALL);
        Pump(5);
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(testenv::ReadFile(a), c.saved ? "A" : "changed");
        EXPECT_EQ(testenv::ReadFile(b), c.saved ? "B" : "changed");
        if (c.freshStays) {
            ASSERT_EQ(prompt.messages.size(), 1);
            EXPECT_TRUE(prompt.messages[0].text.startsWith("Save changes to Untitled"));
            // Only the new document, declined at the framework's question, is still open.
            ASSERT_EQ(Docs().size(), 1);
            EXPECT_EQ(Docs()[0], fresh);
        } else {
            EXPECT_TRUE(prompt.messages.isEmpty());
            EXPECT_TRUE(Docs().isEmpty());
        }
        prompt.answers.clear();
        Stop();
    }
}

TEST_F(Frame, CloseAllCancelStopsTheWalk)
{
    Start();
    CDocument* da = Open(File("a.js", "A"));
    CDocument* db = Open(File("b.js", "B"));
    da->SetModifiedFlag(true);
    db->SetModifiedFlag(true);
    prompt.dialogHandlers["144"] = [](QDialog& d) {
        d.findChild<QPushButton*>("2")->click(); // Cancel
        return IDCANCEL;
    };
    F()->SendCommand(ID_FILE_CLOSE_ALL);
    EXPECT_EQ(prompt.dialogsShown, QStringList{"144"}); // asked once, and cancelled
    EXPECT_EQ(Docs().size(), 2);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(Frame, SaveAllSavesExistingFilesAndAsksAboutNewOnes)
{
    Start();
    const QString a = File("a.js", "A");
    CDocument* da = Open(a);
    app->OnFileNew();
    Pump(5);
    testenv::WriteFile(a, "changed");
    da->SetModifiedFlag(true);
    Docs().last()->SetModifiedFlag(true);
    prompt.answers << IDNO;
    F()->SendCommand(ID_FILE_SAVE_ALL);
    EXPECT_EQ(testenv::ReadFile(a), "A");
    EXPECT_FALSE(da->IsModified());
    ASSERT_EQ(prompt.messages.size(), 1); // only the new document is asked about
    EXPECT_EQ(Docs().size(), 2);
}

TEST_F(Frame, LinkCodesThroughTheSocket)
{
    Start();
    int attaches = 0, stops = 0;
    bool connected = false;
    MainFrameHooks().attachToLoadedPage = [&](CMainFrame*) { ++attaches; };
    MainFrameHooks().isDebuggerConnected = [&] { return connected; };
    MainFrameHooks().stopDebugging = [&](CMainFrame*) { ++stops; };

    // 0: open a file; an empty text opens nothing.
    const QString a = File("linked.js");
    EXPECT_TRUE(SendFromOutside(LINK_CODE_OPEN, a));
    EXPECT_TRUE(SendFromOutside(LINK_CODE_OPEN, QString()));
    RunQueued();
    ASSERT_EQ(Docs().size(), 1);
    EXPECT_EQ(Docs()[0]->GetPathName(), a);

    // 1: "path;text" opens the path; without a ';' nothing opens.
    const QString page = File("page.htm", "<a href=x>Link text</a>");
    EXPECT_TRUE(SendFromOutside(LINK_CODE_OPEN_AND_FIND, page + ";Link text"));
    EXPECT_TRUE(SendFromOutside(LINK_CODE_OPEN_AND_FIND, File("other.htm")));
    RunQueued();
    ASSERT_EQ(Docs().size(), 2);
    EXPECT_EQ(Docs()[1]->GetPathName(), page);

    // 3 twice within 100 ms: one attach, 100 ms after the second. A timer never fires
    // early, so when both messages were handled within 100 ms of the first being sent the
    // count must be one; on a loaded machine they may land further apart, and then each
    // may attach once, never more.
    QElapsedTimer sent;
    sent.start();
    EXPECT_TRUE(SendFromOutside(LINK_CODE_PAGE_LOADED, "file:///p.htm"));
    EXPECT_TRUE(F()->Timers().IsActive(TIMER_ATTACH));
    EXPECT_TRUE(SendFromOutside(LINK_CODE_PAGE_LOADED, "file:///p.htm"));
    const bool bothWithinTheDelay = sent.elapsed() < 100;
    EXPECT_TRUE(F()->Timers().IsActive(TIMER_ATTACH));
    Pump(250);
    if (bothWithinTheDelay)
        EXPECT_EQ(attaches, 1);
    else
        EXPECT_TRUE(attaches == 1 || attaches == 2) << attaches;
    EXPECT_FALSE(F()->Timers().IsActive(TIMER_ATTACH));

    // 4: stops only a connected session.
    EXPECT_TRUE(SendFromOutside(LINK_CODE_DISCONNECT, "disconnect"));
    EXPECT_EQ(stops, 0);
    connected = true;
    EXPECT_TRUE(SendFromOutside(LINK_CODE_DISCONNECT, "disconnect"));
    EXPECT_EQ(stops, 1);

    // 5 only brings the window forward.
    F()->showMinimized();
    EXPECT_TRUE(SendFromOutside(LINK_CODE_CLOSE, QString()));
    Pump();
    EXPECT_FALSE(F()->isMinimized());
    EXPECT_EQ(Docs().size(), 2);
}

TEST_F(Frame, ErrorCommandsWalkTheListAndJump)
{
    Start();
    for (int id : {ID_ERROR_FIRST, ID_ERROR_PREVIOUS, ID_ERROR_NEXT, ID_ERROR_LAST})
        EXPECT_FALSE(Update(id).m_bEnabled) << id;
    // An empty list: the commands do nothing.
    F()->GetErrHandler().Next();
    EXPECT_EQ(F()->GetErrHandler().GetCurrentIndex(), -1);

    // Writers reach the lists through the foundation's services.
    const QString a = File("a.js", "1\n2\n3\n");
    WriteOutput("Initializing...");
    WriteOutput(a + ";3;1");
    AddErrorListEntry(a, GetOutputLineCount() - 1, 3, 1);
    WriteOutput("x.js(4): error X");
    AddErrorListEntry("x.js(4): error X", -1, -1, -1);
    EXPECT_EQ(GetErrorListCount(), 2);
    for (int id : {ID_ERROR_FIRST, ID_ERROR_PREVIOUS, ID_ERROR_NEXT, ID_ERROR_LAST})
        EXPECT_TRUE(Update(id).m_bEnabled) << id;

    // F4: the first entry opens its file and selects its Output line.
    F()->SendCommand(ID_ERROR_NEXT);
    Pump(5);
    ASSERT_EQ(Docs().size(), 1);
    EXPECT_EQ(Docs()[0]->GetPathName(), a);

    // The second names no file: no document, the status says so.
    F()->SendCommand(ID_ERROR_NEXT);
    EXPECT_EQ(Status(), "No errors found");
    EXPECT_EQ(Docs().size(), 1);
    EXPECT_EQ(F()->GetOutputList()->GetSelectedIndex(), -1);
    // Wrap-around both ways.
    F()->SendCommand(ID_ERROR_NEXT);
    EXPECT_EQ(F()->GetErrHandler().GetCurrentIndex(), 0);
    F()->SendCommand(ID_ERROR_PREVIOUS);
    EXPECT_EQ(F()->GetErrHandler().GetCurrentIndex(), 1);
    F()->SendCommand(ID_ERROR_FIRST);
    EXPECT_EQ(F()->GetErrHandler().GetCurrentIndex(), 0);
    F()->SendCommand(ID_ERROR_LAST);
    EXPECT_EQ(F()->GetErrHandler().GetCurrentIndex(), 1);

    // Clearing the Output list leaves the error list.
    F()->SendCommand(ID_OUTPUT_CLEAR);
    EXPECT_EQ(F()->GetOutputList()->GetCount(), 0);
    EXPECT_EQ(GetErrorListCount(), 2);
    ClearErrorList();
    EXPECT_FALSE(Update(ID_ERROR_NEXT).m_bEnabled);
}

TEST_F(Frame, PanesHoldTheirTabsInTheRightOrderAndFont)
{
    Start();
    QTabWidget* info = F()->GetInfoPane()->GetTabs();
    QTabWidget* project = F()->GetProjectPane()->GetTabs();
    EXPECT_EQ(info->objectName(), QString::number(0xE900));
    ASSERT_EQ(info->count(), 2);
    EXPECT_EQ(info->tabText(0), "Functions");
    EXPECT_EQ(info->tabText(1), "Document Dir");
    EXPECT_EQ(info->currentIndex(), 0);
    ASSERT_EQ(project->count(), 2);
    EXPECT_EQ(project->tabText(0), "Output");
    EXPECT_EQ(project->tabText(1), "Sites");
    EXPECT_EQ(project->currentIndex(), 0);
    for (QTabWidget* tabs : {info, project})
        for (int i = 0; i < tabs->count(); ++i) {
            EXPECT_EQ(tabs->widget(i)->font().family(), "Arial");
            EXPECT_EQ(tabs->widget(i)->font().pixelSize(), 11);
        }
    EXPECT_EQ(F()->GetFunctionsListBox()->objectName(), "102");

    // A writer that shows its results brings Output to the front.
    project->setCurrentIndex(1);
    FrameRoles().toolOutput->ShowOutputTab();
    EXPECT_EQ(project->currentIndex(), 0);

    // Output keeps arrival order; Functions sorts in byte order.
    for (const char* s : {"b", "B", "a"}) {
        WriteOutput(s);
        FrameRoles().functionsList->AddString(s);
    }
    CBuildList* out = F()->GetOutputList();
    CBuildList* fn = F()->GetFunctionsListBox();
    EXPECT_EQ(out->GetAllText(), "b\r\nB\r\na\r\n");
    EXPECT_EQ(fn->GetAllText(), "B\r\na\r\nb\r\n");
}

TEST_F(Frame, ListCommandsCopyAndTheirMenusAndDoubleClicks)
{
    Start();
    CBuildList* out = F()->GetOutputList();
    CBuildList* fn = F()->GetFunctionsListBox();
    QClipboard* clip = QGuiApplication::clipboard();

    // Copy Line with nothing selected and Copy All on an empty list give an empty text.
    clip->setText("old");
    F()->SendCommand(ID_OUTPUT_COPY_LINE);
    EXPECT_EQ(clip->text(), "");
    clip->setText("old");
    F()->SendCommand(ID_OUTPUT_COPY_ALL);
    EXPECT_EQ(clip->text(), "");
    WriteOutput("one");
    WriteOutput("two");
    out->SelectLine(1);
    F()->SendCommand(ID_OUTPUT_COPY_LINE);
    EXPECT_EQ(clip->text(), "two");
    F()->SendCommand(ID_OUTPUT_COPY_ALL);
    EXPECT_EQ(clip->text(), "one\r\ntwo\r\n");

    // Functions: Copy is enabled only with a selection; a selection shows in the status bar.
    fn->AddString("g ()");
    fn->AddString("f (a, b)");
    EXPECT_FALSE(Update(ID_FUNC_COPY).m_bEnabled);
    fn->SelectLine(1);
    EXPECT_TRUE(Update(ID_FUNC_COPY).m_bEnabled);
    EXPECT_EQ(Status(), "g ()");
    F()->SendCommand(ID_FUNC_COPY);
    EXPECT_EQ(clip->text(), "g ()");
    F()->SendCommand(ID_FUNC_COPY_ALL);
    EXPECT_EQ(clip->text(), "f (a, b)\r\ng ()\r\n");
    // Call without a page viewer explains how.
    F()->SendCommand(ID_FUNC_CALL);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("Before calling a JavaScript function:\n\n1. Select View"));

    // The pop-up menus: Output (Copy Line, Copy All, Clear), Functions (Go to ... Refresh).
    auto menuTexts = [](QWidget* list) {
        QStringList texts;
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    texts << (a->isSeparator() ? "-" : a->text().section('\t', 0, 0));
                menu->close();
            }
        });
        auto* area = static_cast<QAbstractScrollArea*>(list);
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), area->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(area->viewport(), &e);
        return texts;
    };
    EXPECT_EQ(menuTexts(out), (QStringList{"Copy Line", "Copy All", "-", "Clear"}));
    EXPECT_EQ(menuTexts(fn), (QStringList{"Go to", "Call", "-", "Copy", "Copy All", "-", "Refresh"}));
    // The Document Dir list shows none while it is empty.
    EXPECT_EQ(menuTexts(F()->GetDocDirList()), QStringList());

    // A right-click does not move the selection.
    const QPoint first = out->LineRect(0).center();
    QMouseEvent press(QEvent::MouseButtonPress, first, out->viewport()->mapToGlobal(first), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(out->viewport(), &press);
    EXPECT_EQ(out->GetSelectedIndex(), 1);

    // Double-click on an Output line of the form file;line;column opens the file.
    const QString a = File("dbl.js", "x\ny\n");
    WriteOutput(a + ";2;1");
    out->SelectLine(2);
    const QPoint at = out->LineRect(2).center();
    QTest::mouseDClick(out->viewport(), Qt::LeftButton, {}, at);
    Pump(5);
    ASSERT_EQ(Docs().size(), 1);
    EXPECT_EQ(Docs()[0]->GetPathName(), a);
}

TEST_F(Frame, DocumentDirListsTheActiveDocumentsFolder)
{
    Start();
    const QString a = File("site/a.js"), b = File("site/b.htm");
    QDir().mkpath(files.filePath("site/sub"));
    CEFilesList* dir = F()->GetDocDirList();
    // Refresh before any folder: an empty list.
    F()->SendCommand(ID_DOCDIR_REFRESH);
    EXPECT_EQ(dir->GetCount(), 0);

    Open(a);
    EXPECT_EQ(F()->GetCurrentDocumentFolder(), files.filePath("site") + "/");
    dir->ShowFolder(F()->GetCurrentDocumentFolder());
    EXPECT_EQ(dir->GetAllText(), "a.js\r\nb.htm\r\n"); // files only
    const int reads = dir->ReadCount();
    dir->ShowFolder(F()->GetCurrentDocumentFolder());
    EXPECT_EQ(dir->ReadCount(), reads);
    File("site/c.css");
    F()->SendCommand(ID_DOCDIR_REFRESH);
    EXPECT_EQ(dir->GetCount(), 3);

    // Double-click opens the name through Open in Editor; Open in Native Application hands it to the desktop.
    dir->SelectLine(1);
    QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, dir->LineRect(1).center());
    Pump(5);
    ASSERT_EQ(Docs().size(), 2);
    EXPECT_EQ(Docs()[1]->GetPathName(), b);
    opened.clear();
    F()->SendCommand(ID_DOCDIR_OPEN_NATIVE);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], b);
    F()->SendCommand(ID_DOCDIR_EXPLORER);
    EXPECT_EQ(opened.last(), testenv::AppFolder() + "Projects");
}

TEST_F(Frame, CloseIsRefusedWhileDebuggingAndACancelledCloseRunsOn)
{
    Start();
    bool connected = true, atBreak = false;
    MainFrameHooks().isDebuggerConnected = [&] { return connected; };
    MainFrameHooks().isDebuggerAtBreak = [&] { return atBreak; };
    const QString watched = File("w.js");
    F()->WatchFile(watched, true);
    ASSERT_TRUE(F()->GetFileWatcher().IsRunning());
    // The workspace's toolbar states reach the file only through a close.
    auto workspaceSaved = [] { return testenv::ReadFile(SettingsPath()).contains("TB1="); };

    EXPECT_FALSE(F()->close());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Please terminate the debugging session before closing the program");
    atBreak = true;
    EXPECT_FALSE(F()->close());
    EXPECT_EQ(prompt.messages[1].text, "Please terminate the debugging session before closing the program. Click on "
                                       "Continue (to un-block the browser), then click on Stop Debugging.");
    EXPECT_FALSE(workspaceSaved()); // a refused close saves no workspace
    EXPECT_TRUE(F()->Timers().IsActive(TIMER_CARET));
    EXPECT_TRUE(F()->GetFileWatcher().IsRunning());

    // Not debugging, a new modified document, Cancel at the framework's question.
    connected = atBreak = false;
    app->OnFileNew();
    Pump(5);
    Docs().last()->SetModifiedFlag(true);
    prompt.answers << IDCANCEL;
    EXPECT_FALSE(F()->close());
    EXPECT_TRUE(workspaceSaved());
    EXPECT_TRUE(F()->GetFileWatcher().IsRunning());
    EXPECT_TRUE(F()->GetFileWatcher().IsWatched(watched));
    EXPECT_FALSE(F()->Options().closing);
    EXPECT_TRUE(F()->Timers().IsActive(TIMER_CARET));
    EXPECT_TRUE(F()->Timers().IsActive(TIMER_SPELL));
    EXPECT_TRUE(F()->isVisible());
}

TEST_F(Frame, NewAutoScriptCopiesTheTemplate)
{
    Start();
    testenv::WriteFile(testenv::AppFolder() + "Template/AutoScript.js", "// template\n");
    QStringList names{"Test", "test.JS", "Test"};
    prompt.dialogHandlers["153"] = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "AutoScript name");
        auto* edit = d.findChild<QLineEdit*>("1028");
        EXPECT_EQ(edit->text(), "Untitled");
        edit->setText(names.takeFirst());
        d.accept();
        return IDOK;
    };
    const QString folder = testenv::AppFolder() + "AutoScripts/";
    F()->SendCommand(ID_NEW_AUTOSCRIPT);
    EXPECT_EQ(testenv::ReadFile(folder + "Test.js"), "// template\n");
    F()->SendCommand(ID_NEW_AUTOSCRIPT);
    EXPECT_TRUE(QFile::exists(folder + "test.JS"));
    EXPECT_FALSE(QFile::exists(folder + "test.JS.js"));
    ASSERT_EQ(Docs().size(), 2);
    EXPECT_EQ(Docs()[0]->GetPathName(), folder + "Test.js");

    // An existing name asks before it overwrites; Cancel keeps the file.
    testenv::WriteFile(folder + "Test.js", "mine");
    prompt.answers << IDCANCEL;
    F()->SendCommand(ID_NEW_AUTOSCRIPT);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Script already exists. Overwrite?");
    EXPECT_EQ(testenv::ReadFile(folder + "Test.js"), "mine");

    // Without the template: the script is not made.
    QFile::remove(testenv::AppFolder() + "Template/AutoScript.js");
    names = QStringList{"Other"};
    F()->SendCommand(ID_NEW_AUTOSCRIPT);
    EXPECT_EQ(prompt.messages.last().text, "AutoScript creation failed");
    EXPECT_FALSE(QFile::exists(folder + "Other.js"));

    // Run AutoScript is enabled only while a script is chosen.
    EXPECT_FALSE(Update(ID_RUN_AUTOSCRIPT).m_bEnabled);
    F()->AutoScripts().SetPath(folder + "Test.js");
    EXPECT_TRUE(Update(ID_RUN_AUTOSCRIPT).m_bEnabled);
}

TEST_F(Frame, AutoScriptsListEditsAndMakesScripts)
{
    Start();
    const QString folder = testenv::AppFolder() + "AutoScripts/";
    testenv::WriteFile(folder + "b.js", "b");
    testenv::WriteFile(folder + "a.js", "a");
    testenv::WriteFile(folder + "notes.txt", "n");
    QStringList listed;
    prompt.dialogHandlers["147"] = [&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>("1034");
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setCurrentRow(1);
        d.findChild<QPushButton*>("1035")->click(); // Edit
        return d.result();
    };
    F()->SendCommand(ID_AUTOSCRIPTS);
    EXPECT_EQ(listed, (QStringList{"a.js", "b.js"}));
    ASSERT_EQ(Docs().size(), 1);
    EXPECT_EQ(Docs()[0]->GetPathName(), folder + "b.js");
    EXPECT_TRUE(F()->AutoScripts().GetPath().isEmpty());
}

TEST_F(Frame, HelpAndMakerPagesOpenOnTheDesktop)
{
    Start();
    opened.clear();
    F()->SendCommand(ID_HELP_DOM2);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], testenv::AppFolder() + "Bin/DOM2-Core.txt");
    F()->SendCommand(ID_WEB_FORUM);
    EXPECT_TRUE(opened.last().startsWith("https://"));
    // Without a browser Help > DOM2 says so instead of doing nothing.
    platform::SetDesktopOpener([](const QString&) { return false; });
    prompt.messages.clear();
    F()->SendCommand(ID_HELP_DOM2);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith("No web browser was found to show " + testenv::AppFolder() +
                                                   "Bin/DOM2-Core.txt."))
        << prompt.messages[0].text.toStdString();
    platform::SetDesktopOpener([this](const QString& what) {
        opened << what;
        return true;
    });
    theSettings.SetString("WebLinks", "Forum", "https://forum.example.org/");
    F()->SendCommand(ID_WEB_FORUM);
    EXPECT_EQ(opened.last(), "https://forum.example.org/");

    // The help books of the program folder: the manual at its start page, the PHP
    // manual at "PHP Manual" when no word is at a caret.
    for (const char* book : {"jsmanual", "php_manual_en"}) {
        testenv::WriteFile(testenv::AppFolder() + "Bin/Manual/" + book + "/index.html", "<p>start</p>");
        testenv::WriteFile(testenv::AppFolder() + "Bin/Manual/" + book + "/keywords.txt", "PHP Manual\tindex.html\n");
    }
    F()->SendCommand(ID_HELP_MANUAL);
    ASSERT_TRUE(GetHelpViewer());
    EXPECT_TRUE(GetHelpViewer()->GetBookFolder().contains("Manual/jsmanual"));
    EXPECT_TRUE(GetHelpViewer()->CurrentPage().toString().endsWith("index.html"));
    F()->SendCommand(ID_HELP_PHP_MANUAL);
    EXPECT_TRUE(GetHelpViewer()->GetBookFolder().contains("Manual/php_manual_en"));
    EXPECT_FALSE(GetHelpViewer()->IsIndexShown());
    QDir(testenv::AppFolder() + "Bin/Manual").removeRecursively();
}

TEST_F(Frame, CommandsOfOtherWindowsGoToTheirOwners)
{
    Start();
    QList<int> handled;
    MainFrameHooks().command = [&](CMainFrame*, int id) {
        handled << id;
        return id == ID_FILE_NEW_FROM_TEMPLATE; // the template chooser answers OK
    };
    for (int id : {ID_MANAGE_WEBSITES, ID_LOCAL_SERVER, ID_VERIFY_LINKS, ID_INSTALL_COMPONENTS,
                   ID_DOWNLOAD_COMPONENTS, ID_FILE_NEW_FROM_TEMPLATE})
        F()->SendCommand(id);
    EXPECT_EQ(handled, (QList<int>{ID_MANAGE_WEBSITES, ID_LOCAL_SERVER, ID_VERIFY_LINKS,
                                   ID_INSTALL_COMPONENTS, ID_DOWNLOAD_COMPONENTS, ID_FILE_NEW_FROM_TEMPLATE}));
    Pump(5);
    EXPECT_EQ(Docs().size(), 1); // the new document of New from Template

    // The Insert Solution window is the frame's own: shown and given the focus.
    QWidget solution(F(), Qt::Tool);
    F()->SetOwnedWindow(IDD_INSERT_SOLUTION, &solution);
    F()->SendCommand(ID_INSERT_SOLUTION);
    EXPECT_TRUE(solution.isVisible());
    EXPECT_EQ(handled.size(), 6);

    // The ASCII chart is the frame's own modal dialog, opening on codes 0 to 127.
    QString asciiButton;
    prompt.dialogHandlers["29001"] = [&](QDialog& dialog) {
        auto* button = dialog.findChild<QAbstractButton*>("1079");
        asciiButton = dialog.windowTitle() + "|" + (button ? button->text() : QString());
        return int(IDOK);
    };
    F()->SendCommand(ID_HELP_ASCII);
    EXPECT_EQ(asciiButton, "ASCII Character Codes|128 to 255");
    EXPECT_EQ(handled.size(), 6);

    // No QuickHelp hides the popup when it is up.
    QWidget quick(F(), Qt::Tool);
    quick.show();
    F()->SetOwnedWindow(IDD_QUICK_HELP, &quick);
    F()->SendCommand(ID_OPT_NO_QUICKHELP);
    EXPECT_FALSE(quick.isVisible());
}

TEST_F(Frame, EachNewOutputLineIsInView)
{
    Start();
    CBuildList* out = F()->GetOutputList();
    F()->GetProjectPane()->show();
    for (int i = 0; i < 300; ++i)
        WriteOutput(QStringLiteral("line %1").arg(i));
    // Lines are brought into view once a frame: the next frame shows the last.
    QTest::qWait(40);
    const QRect last = out->LineRect(out->GetCount() - 1);
    EXPECT_TRUE(out->viewport()->rect().intersects(last));
    EXPECT_NE(out->verticalScrollBar()->value(), 0);
    // A run that blocks the event loop still shows its lines as a frame passes.
    QThread::msleep(20);
    WriteOutput(QStringLiteral("after a pause"));
    EXPECT_TRUE(out->viewport()->rect().intersects(out->LineRect(out->GetCount() - 1)));
    // Lines written before the frame existed are kept too: nothing is lost at start-up.
    EXPECT_EQ(out->GetCount(), 301);
}

// The same frame with the real code editor in its windows.
class CodeFrame : public Frame {
protected:
    void SetUp() override
    {
        Frame::SetUp();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        codeview::InstallScriptEditors();
    }
    void TearDown() override
    {
        Frame::TearDown();
        CEditMDIApp::CodeEditorClasses() = {};
    }
    CScintillaMDIView* View(CDocument* doc) { return qobject_cast<CScintillaMDIView*>(doc->GetFirstView()); }
    long Line(CScintillaMDIView* v) { return v->GetCtrl().LineFromPosition(v->GetCtrl().GetCurrentPos()); }
    QByteArray Selection(CScintillaMDIView* v) { return v->GetSelectedText(); }
};

TEST_F(CodeFrame, AnErrorEntryPutsTheCaretOnItsLine)
{
    Start();
    QByteArray text;
    for (int i = 1; i <= 20; ++i)
        text += "var line" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    const QString a = File("a.js", text);
    WriteOutput("Checking...");
    WriteOutput("a.js(12): error");
    AddErrorListEntry(a, 1, 12, 5);
    AddErrorListEntry(files.filePath("gone.js"), -1, 3, 1);
    F()->SendCommand(ID_ERROR_NEXT);
    Pump(5);
    ASSERT_EQ(Docs().size(), 1);
    CScintillaMDIView* v = View(Docs()[0]);
    ASSERT_TRUE(v);
    EXPECT_EQ(Line(v), 11); // line 12, counted from 1
    EXPECT_EQ(F()->GetOutputList()->GetSelectedIndex(), 1);

    // An entry whose file is gone moves no caret; its Output line (none here) is selected.
    v->GoToLine(2);
    F()->SendCommand(ID_ERROR_NEXT);
    EXPECT_EQ(Line(v), 2);
    EXPECT_EQ(Status(), "No errors found");
    EXPECT_EQ(F()->GetOutputList()->GetSelectedIndex(), -1);
    EXPECT_EQ(Docs().size(), 1);

    // The Output list's go-to command finds the entry by the line that reported it.
    F()->GetOutputList()->SelectLine(1);
    v->GoToLine(0);
    F()->SendCommand(ID_OUTPUT_GOTO_ERROR);
    EXPECT_EQ(Line(v), 11);
    EXPECT_EQ(F()->GetErrHandler().GetCurrentIndex(), 0);
}

TEST_F(CodeFrame, FunctionsListGoesToTheDefinition)
{
    Start();
    CDocument* doc = Open(File("f.js", "// top\n\nfunction f(a, b) {\n}\nfunction g() {}\n"));
    CScintillaMDIView* v = View(doc);
    ASSERT_TRUE(v);
    F()->SendCommand(ID_FUNC_REFRESH);
    CBuildList* fn = F()->GetFunctionsListBox();
    ASSERT_EQ(fn->GetAllText(), "f (a, b)\r\ng ()\r\n");
    fn->SelectLine(0);
    QTest::mouseDClick(fn->viewport(), Qt::LeftButton, {}, fn->LineRect(0).center());
    Pump(5);
    EXPECT_EQ(Line(v), 2);
    // The caret on the name's first character, nothing selected.
    EXPECT_EQ(Selection(v), "");
    EXPECT_EQ(v->GetCtrl().send(QsciScintillaBase::SCI_GETCURRENTPOS), 17);
    EXPECT_FALSE(F()->GoToFunction("missing ()"));
}

// A file with a line of megabytes (a minified script) is not read again for the
// Functions list as the user types in it; the user's Refresh still lists it; the
// status bar says so. Other files follow typing as before.
TEST_F(CodeFrame, TheFunctionsListDoesNotFollowTypingInAFileWithAVeryLongLine)
{
    Start();
    QByteArray minified = "function first(a){return a}";
    while (minified.size() <= (1 << 20))
        minified += "var v" + QByteArray::number(minified.size()) + "=[1,2,3].map(function(x){return x*2});";
    const struct {
        const char* name;
        QByteArray text;
        bool follows;
    } cases[] = {{"min.js", minified + "\n", false}, {"plain.js", "function first(a) {\n}\n", true}};
    for (const auto& c : cases) {
        const QString path = File(c.name, c.text);
        CScintillaMDIView* v = View(Open(path));
        ASSERT_TRUE(v) << c.name;
        EXPECT_EQ(Status().contains("longer than 1 MB"), !c.follows) << c.name << ": " << Status().toStdString();
        F()->SendCommand(ID_FUNC_REFRESH);
        CBuildList* fn = F()->GetFunctionsListBox();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fn->GetAllText().contains("first (a)"); }, 20000)) << c.name;
        // A function typed at the start of the long line, as the user types.
        v->GetCtrl().setFocus();
        v->GetCtrl().send(QsciScintillaBase::SCI_GOTOPOS, 0);
        QTest::keyClicks(v->GetCtrl().viewport(), "function added(b){}");
        Pump(1600); // two looks at the caret line
        EXPECT_EQ(fn->GetAllText().contains("added (b)"), c.follows) << c.name;
        F()->SendCommand(ID_FUNC_REFRESH);
        EXPECT_TRUE(QTest::qWaitFor([&] { return fn->GetAllText().contains("added (b)"); }, 20000)) << c.name;
        // Unchanged bytes on disk until the user saves.
        EXPECT_TRUE(testenv::ReadFile(path) == c.text) << c.name;
        v->GetDocument()->SetModifiedFlag(false);
    }
}

TEST_F(CodeFrame, LinkCodeOneSelectsTheText)
{
    Start();
    const QString page = File("page.htm", "<p>link text</p>\n<a href=x>Link text</a>\n");
    EXPECT_TRUE(SendFromOutside(LINK_CODE_OPEN_AND_FIND, page + ";Link text"));
    RunQueued();
    ASSERT_EQ(Docs().size(), 1);
    EXPECT_EQ(Selection(View(Docs()[0])), "Link text");
    EXPECT_EQ(Line(View(Docs()[0])), 1);
    // Text that is not there: the page is open with nothing selected.
    EXPECT_TRUE(SendFromOutside(LINK_CODE_OPEN_AND_FIND, page + ";LINK TEXT"));
    RunQueued();
    EXPECT_EQ(Docs().size(), 1);
}

TEST_F(CodeFrame, LineNumbersAndFoldMarginToggleEveryCodeWindow)
{
    Start();
    CScintillaMDIView* a = View(Open(File("a.js")));
    CScintillaMDIView* b = View(Open(File("b.js")));
    auto width = [](CScintillaMDIView* v, int margin) {
        return v->GetCtrl().send(QsciScintillaBase::SCI_GETMARGINWIDTHN, uintptr_t(margin));
    };
    EXPECT_EQ(width(a, 0), 0);
    F()->SendCommand(ID_VIEW_LINE_NUMBERS);
    EXPECT_GT(width(a, 0), 0);
    EXPECT_GT(width(b, 0), 0);
    EXPECT_TRUE(F()->EditorSettings()->Get().m_lineNumbers);
    // A window opened afterwards shows the margin too.
    EXPECT_GT(width(View(Open(File("c.js"))), 0), 0);
    F()->SendCommand(ID_VIEW_FOLD_MARGIN);
    EXPECT_GT(width(a, 2), 0);
    EXPECT_TRUE(F()->EditorSettings()->Get().m_foldMargin);
    F()->SendCommand(ID_OPT_AUTOCOMPLETE);
    EXPECT_FALSE(IsAutoCompleteOn());
}

TEST_F(CodeFrame, RunAutoScriptRunsTheChosenScriptOnTheActiveWindow)
{
    Start();
    const QString folder = testenv::AppFolder() + "AutoScripts/";
    testenv::WriteFile(folder + "Shout.js", "QuarnexSetText(QuarnexGetText().toUpperCase());\nwrite('shouted');\n");
    CScintillaMDIView* v = View(Open(File("t.js", "abc\n")));
    prompt.dialogHandlers["147"] = [&](QDialog& d) {
        d.findChild<QListWidget*>("1034")->setCurrentRow(0);
        d.findChild<QPushButton*>("1")->click(); // Run
        return d.result();
    };
    F()->SendCommand(ID_AUTOSCRIPTS);
    Pump(5);
    EXPECT_EQ(F()->AutoScripts().GetPath(), folder + "Shout.js");
    EXPECT_EQ(v->GetCtrl().GetText(), "ABC\n") << Status().toStdString();
    EXPECT_TRUE(F()->GetOutputList()->GetAllText().contains("shouted"));
    EXPECT_EQ(Update(ID_RUN_AUTOSCRIPT).m_strText, "Run AutoScript: Shout");

    // F11 runs it again; a script that has gone is reported and forgotten.
    QFile::remove(folder + "Shout.js");
    F()->SendCommand(ID_RUN_AUTOSCRIPT);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_EQ(prompt.messages.last().text, "AutoScript " + folder + "Shout.js not found");
    EXPECT_TRUE(F()->AutoScripts().GetPath().isEmpty());
}

// The framework's own commands (File, Edit, Window, View, Help) through the real frame.
class FrameworkCommands : public CodeFrame {
protected:
    void SetUp() override
    {
        CodeFrame::SetUp();
        InstallFindReplace();
        InstallCodePrinting();
        theFindState = CFindState();
    }
    void TearDown() override
    {
        if (theFindState.dialog)
            delete theFindState.dialog.data();
        theFindState = CFindState();
        CodeFrame::TearDown();
    }
    CMDIChildWnd* ActiveFrame() { return F()->MDIGetActive(); }
    CScintillaMDIView* ActiveView() { return qobject_cast<CScintillaMDIView*>(F()->GetActiveView()); }
    QStringList Titles()
    {
        QStringList titles;
        for (CMDIChildWnd* f : F()->GetChildFrames())
            titles << f->windowTitle();
        return titles;
    }
    // What the Window menu lists after it opened.
    QList<QAction*> WindowList()
    {
        QMenu* menu = F()->GetWindowMenu();
        EXPECT_TRUE(menu);
        if (!menu)
            return {};
        emit menu->aboutToShow();
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (a->objectName().toInt() >= afx::AFX_IDM_FIRST_MDICHILD)
                items << a;
        return items;
    }
    bool Checked(int id)
    {
        QAction* item = platform::FindMenuAction(F()->menuBar(), id);
        EXPECT_TRUE(item) << id;
        if (!item)
            return false;
        F()->UpdateActions({item});
        return item->isChecked();
    }
    static QByteArray TextOf(CScintillaMDIView* v) { return v ? v->GetCtrl().GetText() : QByteArray("<no view>"); }
};

TEST_F(FrameworkCommands, EveryFrameworkCommandOfTheMenusBarsAndKeysDoesWhatTheFrameworkDid)
{
    // Every id of the framework's range that a menu, a toolbar or a key carries.
    QSet<int> used;
    for (const QString& name : QDir(":/menus").entryList()) {
        const int id = name.section('_', 1).section('.', 0, 0).toInt();
        // The file tree's own menu: its items run on the tree, not the frame.
        if (name.startsWith("menu_") && id == 114)
            continue;
        QList<platform::MenuItemData> menu;
        QList<platform::AccelData> keys;
        QList<platform::ToolbarButtonData> buttons;
        if (name.startsWith("menu_") && platform::LoadMenuResource(id, menu))
            for (int c : platform::MenuCommandIds(menu))
                used << c;
        if (name.startsWith("accel_") && platform::LoadAccelResource(id, keys))
            for (const auto& k : keys)
                used << k.id;
        if (name.startsWith("toolbar_") && platform::LoadToolbarResource(id, buttons))
            for (const auto& b : buttons)
                used << b.id;
    }
    for (auto it = used.begin(); it != used.end();)
        it = *it >= 0xE000 ? std::next(it) : used.erase(it);
    ASSERT_TRUE(used.contains(afx::ID_APP_EXIT));

    Start();
    const QString a = File("a.js", "alpha needle\n");
    const QString b = File("b.js", "beta\n");
    CDocument* docA = Open(a);
    ASSERT_TRUE(docA && ActiveView());
    auto run = [&](int id) {
        EXPECT_TRUE(F()->SendCommand(id)) << id;
        Pump(5);
    };
    auto select = [&](long from, long to) { ActiveView()->GetCtrl().SendScintilla(QsciScintillaBase::SCI_SETSEL, from, to); };

    const QMap<int, std::function<void(int)>> rows = {
        {afx::ID_FILE_NEW, [&](int id) {
             const int before = Docs().size();
             run(id);
             EXPECT_EQ(Docs().size(), before + 1);
             EXPECT_TRUE(Titles().last().startsWith("Untitled"));
         }},
        {afx::ID_FILE_CLOSE, [&](int id) {
             const int before = Docs().size();
             run(id);
             EXPECT_EQ(Docs().size(), before - 1);
         }},
        {ID_FILE_OPEN_ALT, [&](int id) {
             prompt.fileAnswers.enqueue(b);
             run(id);
             EXPECT_EQ(TextOf(ActiveView()), "beta\n");
         }},
        {afx::ID_FILE_MRU_FILE1, [&](int id) {
             // The newest recent file comes back after it was closed.
             run(afx::ID_FILE_CLOSE);
             run(id);
             EXPECT_EQ(TextOf(ActiveView()), "beta\n");
         }},
        {afx::ID_FILE_SAVE, [&](int id) {
             select(0, 0);
             QTest::keyClicks(&ActiveView()->GetCtrl(), "s");
             run(id);
             EXPECT_EQ(testenv::ReadFile(b), "sbeta\n");
         }},
        {afx::ID_FILE_SAVE_AS, [&](int id) {
             prompt.fileAnswers.enqueue(files.filePath("copy.js"));
             run(id);
             EXPECT_EQ(testenv::ReadFile(files.filePath("copy.js")), "sbeta\n");
             EXPECT_EQ(ActiveFrame()->windowTitle(), "copy.js");
         }},
        {afx::ID_EDIT_COPY, [&](int id) {
             select(1, 5);
             run(id);
             EXPECT_EQ(QApplication::clipboard()->text(), "beta");
         }},
        {afx::ID_EDIT_CUT, [&](int id) {
             select(0, 1);
             run(id);
             EXPECT_EQ(QApplication::clipboard()->text(), "s");
             EXPECT_EQ(TextOf(ActiveView()), "beta\n");
         }},
        {afx::ID_EDIT_PASTE, [&](int id) {
             select(4, 4);
             run(id);
             EXPECT_EQ(TextOf(ActiveView()), "betas\n");
         }},
        {afx::ID_EDIT_UNDO, [&](int id) {
             run(id);
             EXPECT_EQ(TextOf(ActiveView()), "beta\n");
         }},
        {afx::ID_EDIT_REDO, [&](int id) {
             run(id);
             EXPECT_EQ(TextOf(ActiveView()), "betas\n");
         }},
        {afx::ID_EDIT_FIND, [&](int id) {
             run(id);
             ASSERT_TRUE(theFindState.dialog);
             EXPECT_TRUE(theFindState.dialog->isVisible());
             EXPECT_TRUE(theFindState.dialog->IsFindOnly());
             theFindState.dialog->close();
         }},
        {afx::ID_EDIT_REPLACE, [&](int id) {
             run(id);
             ASSERT_TRUE(theFindState.dialog);
             EXPECT_TRUE(theFindState.dialog->isVisible());
             EXPECT_FALSE(theFindState.dialog->IsFindOnly());
             theFindState.dialog->close();
         }},
        {afx::ID_EDIT_REPEAT, [&](int id) {
             app->OpenDocumentFile(a);
             Pump(5);
             theFindState.findText = "needle";
             select(0, 0);
             run(id);
             EXPECT_EQ(ActiveView()->GetSelectedText(), "needle");
         }},
        {afx::ID_WINDOW_NEW, [&](int id) {
             run(id);
             EXPECT_EQ(docA->GetFrames().size(), 2);
             EXPECT_TRUE(Titles().contains("a.js:1") && Titles().contains("a.js:2")) << Titles().join('|').toStdString();
         }},
        {afx::ID_WINDOW_CASCADE, [&](int id) {
             CMDIChildWnd* active = F()->MDIGetActive();
             run(id);
             const QList<CMDIChildWnd*> frames = F()->GetChildFrames();
             ASSERT_GE(frames.size(), 2);
             const QRect area = F()->GetMdiArea()->viewport()->rect();
             QList<QPoint> corners;
             for (CMDIChildWnd* f : frames) {
                 EXPECT_FALSE(f->isMaximized());
                 // Large windows, not title bars.
                 EXPECT_GE(f->width(), area.width() / 2);
                 EXPECT_GE(f->height(), area.height() / 2);
                 EXPECT_TRUE(area.contains(f->geometry()));
                 corners << f->pos();
             }
             EXPECT_EQ(F()->MDIGetActive(), active);
             // One step right and down from window to window.
             std::sort(corners.begin(), corners.end(), [](QPoint p, QPoint q) { return p.x() < q.x(); });
             for (int i = 1; i < corners.size(); ++i) {
                 EXPECT_GT(corners[i].x(), corners[i - 1].x());
                 EXPECT_GT(corners[i].y(), corners[i - 1].y());
             }
         }},
        {afx::ID_WINDOW_TILE_HORZ, [&](int id) {
             run(id);
             const QList<CMDIChildWnd*> frames = F()->GetChildFrames();
             const QRect area = F()->GetMdiArea()->viewport()->rect();
             for (int i = 0; i < frames.size(); ++i) {
                 EXPECT_TRUE(area.contains(frames[i]->geometry())) << i;
                 for (int j = i + 1; j < frames.size(); ++j)
                     EXPECT_FALSE(frames[i]->geometry().intersects(frames[j]->geometry())) << i << "," << j;
             }
         }},
        {afx::ID_WINDOW_ARRANGE, [&](int id) {
             const QList<CMDIChildWnd*> frames = F()->GetChildFrames();
             for (CMDIChildWnd* f : frames) {
                 f->showMinimized();
                 f->move(200, 100);
             }
             run(id);
             const QRect area = F()->GetMdiArea()->viewport()->rect();
             QSet<int> lefts;
             for (CMDIChildWnd* f : frames) {
                 EXPECT_EQ(f->geometry().bottom(), area.bottom());
                 lefts << f->x();
             }
             EXPECT_EQ(lefts.size(), frames.size());
             EXPECT_TRUE(lefts.contains(0));
             for (CMDIChildWnd* f : frames)
                 f->showNormal();
         }},
        {afx::ID_VIEW_STATUS_BAR, [&](int id) {
             QStatusBar* bar = F()->statusBar();
             EXPECT_TRUE(bar->isVisible());
             run(id);
             EXPECT_FALSE(bar->isVisible());
             run(id);
             EXPECT_TRUE(bar->isVisible());
         }},
        // The printing dialogs, each on the active code window (or the program's
        // printer for Print Setup); cancelled.
        {afx::ID_FILE_PRINT, [&](int id) {
             run(id);
             EXPECT_EQ(prompt.dialogsShown.count(QString::number(id)), 1);
         }},
        {afx::ID_FILE_PRINT_PREVIEW, [&](int id) {
             run(id);
             EXPECT_EQ(prompt.dialogsShown.count(QString::number(id)), 1);
         }},
        {afx::ID_FILE_PAGE_SETUP, [&](int id) {
             run(id);
             EXPECT_EQ(prompt.dialogsShown.count(QString::number(id)), 1);
         }},
        {afx::ID_FILE_PRINT_SETUP, [&](int id) {
             run(id);
             EXPECT_EQ(prompt.dialogsShown.count(QString::number(id)), 1);
         }},
        {afx::ID_APP_ABOUT, [&](int id) {
             prompt.dialogHandlers["100"] = [](QDialog&) { return int(IDOK); };
             run(id);
             EXPECT_EQ(prompt.dialogsShown.count("100"), 1);
         }},
        {afx::ID_APP_EXIT, [&](int id) {
             for (CDocument* d : Docs())
                 d->SetModifiedFlag(false);
             run(id);
             Pump(20);
             EXPECT_FALSE(F()->isVisible());
             EXPECT_TRUE(Docs().isEmpty());
         }},
    };
    for (int id : used)
        EXPECT_TRUE(rows.contains(id)) << "framework command " << id << " has no case";
    // In this order, Exit last.
    const int order[] = {afx::ID_FILE_NEW, afx::ID_FILE_CLOSE, ID_FILE_OPEN_ALT, afx::ID_FILE_MRU_FILE1,
                         afx::ID_FILE_SAVE, afx::ID_FILE_SAVE_AS, afx::ID_EDIT_COPY, afx::ID_EDIT_CUT,
                         afx::ID_EDIT_PASTE, afx::ID_EDIT_UNDO, afx::ID_EDIT_REDO, afx::ID_EDIT_FIND,
                         afx::ID_EDIT_REPLACE, afx::ID_EDIT_REPEAT, afx::ID_WINDOW_NEW, afx::ID_WINDOW_CASCADE,
                         afx::ID_WINDOW_TILE_HORZ, afx::ID_WINDOW_ARRANGE, afx::ID_VIEW_STATUS_BAR,
                         afx::ID_FILE_PRINT, afx::ID_FILE_PRINT_PREVIEW, afx::ID_FILE_PAGE_SETUP,
                         afx::ID_FILE_PRINT_SETUP, afx::ID_APP_ABOUT, afx::ID_APP_EXIT};
    ASSERT_EQ(int(std::size(order)), rows.size());
    for (int id : order) {
        SCOPED_TRACE(id);
        rows[id](id);
    }
}

TEST_F(FrameworkCommands, ASecondWindowShowsTheSameTextAndNumbersTheTitles)
{
    Start();
    const QString path = File("page.js", "one\n");
    CDocument* doc = Open(path);
    ASSERT_TRUE(doc);
    CScintillaMDIView* first = ActiveView();
    QAction* item = platform::FindMenuAction(F()->menuBar(), afx::ID_WINDOW_NEW);
    ASSERT_TRUE(item);
    item->trigger();
    Pump(5);
    CScintillaMDIView* second = ActiveView();
    ASSERT_NE(first, second);
    EXPECT_EQ(TextOf(second), "one\n");
    EXPECT_EQ(Titles(), (QStringList{"page.js:1", "page.js:2"}));

    // Typing in either window changes the one text; the modified mark stays last.
    second->GetCtrl().SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 0L);
    QTest::keyClicks(&second->GetCtrl(), "x");
    Pump(5);
    EXPECT_EQ(TextOf(first), "xone\n");
    EXPECT_EQ(Titles(), (QStringList{"page.js:1 *", "page.js:2 *"}));

    // A third window, then closing windows renumbers and finally drops the number.
    F()->SendCommand(afx::ID_WINDOW_NEW);
    Pump(5);
    EXPECT_EQ(Titles(), (QStringList{"page.js:1 *", "page.js:2 *", "page.js:3 *"}));
    second->GetParentFrame()->close();
    Pump(5);
    EXPECT_EQ(Titles(), (QStringList{"page.js:1 *", "page.js:2 *"}));
    EXPECT_TRUE(prompt.messages.isEmpty()); // no save question while another window shows the text
    ActiveFrame()->close();
    Pump(5);
    EXPECT_EQ(Titles(), QStringList{"page.js *"});
    F()->SendCommand(afx::ID_FILE_SAVE);
    EXPECT_EQ(Titles(), QStringList{"page.js"});
    EXPECT_EQ(testenv::ReadFile(path), "xone\n");

    // The last window of a modified document still asks before it goes.
    QTest::keyClicks(&first->GetCtrl(), "y");
    prompt.answers.enqueue(IDCANCEL);
    ActiveFrame()->close();
    Pump(5);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(Titles(), QStringList{"page.js *"});
}

TEST_F(FrameworkCommands, TheWindowMenuListsTheWindowsAndActivatesTheChosenOne)
{
    Start();
    EXPECT_TRUE(WindowList().isEmpty());
    CDocument* a = Open(File("a & b.js"));
    Open(File("c.js"));
    QList<QAction*> items = WindowList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "&1 a && b.js");
    EXPECT_EQ(items[1]->text(), "&2 c.js");
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    items[0]->trigger();
    Pump(5);
    EXPECT_EQ(F()->MDIGetActive()->GetActiveDocument(), a);
    // Opened again, the menu lists each window once, the new active one checked.
    items = WindowList();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    // A minimised window comes back when chosen.
    F()->MDIGetActive()->showMinimized();
    items[0]->trigger();
    Pump(5);
    EXPECT_FALSE(F()->MDIGetActive()->isMinimized());
    // Opened maximised, a restored window is a window, not a title bar.
    const QSize area = F()->GetMdiArea()->viewport()->size();
    EXPECT_GE(F()->MDIGetActive()->width(), area.width() / 2);
    EXPECT_GE(F()->MDIGetActive()->height(), area.height() / 2);
    F()->SendCommand(ID_FILE_CLOSE_ALL);
    Pump(5);
    EXPECT_TRUE(WindowList().isEmpty());
}

TEST_F(FrameworkCommands, BarTogglesKeepTheirCheckMarksWhateverHidesTheBar)
{
    Start();
    EXPECT_TRUE(Checked(afx::ID_VIEW_STATUS_BAR));
    platform::FindMenuAction(F()->menuBar(), afx::ID_VIEW_STATUS_BAR)->trigger();
    EXPECT_TRUE(F()->statusBar()->isHidden());
    EXPECT_FALSE(Checked(afx::ID_VIEW_STATUS_BAR));
    F()->statusBar()->show();
    EXPECT_TRUE(Checked(afx::ID_VIEW_STATUS_BAR));

    // The bars' own close box or context menu hides them without the View menu.
    const struct {
        int command;
        QWidget* bar;
    } bars[] = {
        {ID_VIEW_MAIN_TOOLBAR, F()->GetToolBar(IDW_TOOLBAR_MAIN)},
        {ID_VIEW_BUILD_BAR, F()->GetToolBar(IDW_TOOLBAR_BUILD)},
        {ID_VIEW_HTML_OBJECT_BAR, F()->GetToolBar(IDW_TOOLBAR_HTML_OBJECT)},
        {ID_VIEW_STYLE_BAR, F()->GetToolBar(IDW_STYLE_BAR)},
        {ID_VIEW_INFO_PANE, F()->GetInfoPane()},
        {ID_VIEW_PROJECT_PANE, F()->GetProjectPane()},
    };
    for (const auto& b : bars) {
        ASSERT_TRUE(b.bar);
        b.bar->show();
        EXPECT_TRUE(Checked(b.command)) << b.command;
        if (auto* tool = qobject_cast<QToolBar*>(b.bar))
            tool->toggleViewAction()->trigger();
        else
            b.bar->close();
        EXPECT_FALSE(Checked(b.command)) << b.command;
        F()->SendCommand(b.command);
        EXPECT_TRUE(Checked(b.command)) << b.command;
        EXPECT_TRUE(b.bar->isVisible()) << b.command;
    }
}

TEST_F(FrameworkCommands, TheStyleBarHasNoDropDownButtons)
{
    Start();
    QSet<int> ids;
    for (QAction* a : F()->GetToolBar(IDW_STYLE_BAR)->actions())
        ids << CMDIFrameWnd::CommandIdOf(a);
    EXPECT_TRUE(ids.contains(33235)); // Font Color stays the last button
    for (QToolBar* bar : F()->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            EXPECT_TRUE(CMDIFrameWnd::CommandIdOf(a) != 33125 && CMDIFrameWnd::CommandIdOf(a) != 33128)
                << bar->objectName().toStdString();
}

TEST_F(FrameworkCommands, ExitClosesAsTheCloseBoxDoesAndEndsWithCodeZero)
{
    Start();
    const QString kept = File("kept.js");
    Open(kept);
    F()->SendCommand(afx::ID_FILE_NEW);
    Pump(5);
    QTest::keyClicks(&ActiveView()->GetCtrl(), "unsaved");

    // Refused while a debugging session is connected.
    MainFrameHooks().isDebuggerConnected = [] { return true; };
    F()->SendCommand(afx::ID_APP_EXIT);
    Pump(10);
    EXPECT_TRUE(F()->isVisible());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Please terminate the debugging session before closing the program");
    MainFrameHooks().isDebuggerConnected = nullptr;

    // Cancel at the save question keeps the program.
    prompt.answers.enqueue(IDCANCEL);
    F()->SendCommand(afx::ID_APP_EXIT);
    Pump(10);
    EXPECT_TRUE(F()->isVisible());
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[1].text.startsWith("Save changes to Untitled"));

    // No: the program ends with exit code 0 and the workspace is stored.
    prompt.answers.enqueue(IDNO);
    QTimer::singleShot(0, F(), [this] { F()->SendCommand(afx::ID_APP_EXIT); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    guard.stop();
    EXPECT_FALSE(F()->isVisible());
    EXPECT_TRUE(Docs().isEmpty());
    QString stored;
    theSettings.GetString("Workspace", "0", stored);
    EXPECT_EQ(QFileInfo(stored).fileName(), "kept.js");
    EXPECT_TRUE(OnDisk().contains("[Workspace]"));
}

TEST_F(FrameworkCommands, ExitOnAFullDiskSaysTheSettingsCouldNotBeSavedAndWhy)
{
    CSmallDisk disk("size=256k");
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    Start();
    Open(File("kept.js"));
    // The settings file and the profile on a disk that is then filled.
    const QString settingsPath = disk.Path("Settings.ini");
    ASSERT_TRUE(theSettings.SaveAs(settingsPath)) << theSettings.LastError().toStdString();
    const QByteArray oldSettings = testenv::ReadFile(settingsPath);
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.Path("config")));
    platform::ResetUserProfile();
    ASSERT_TRUE(platform::UserProfile().WriteString("Software/Ostrany/Quarn", "Seen", "1"));
    const QByteArray oldProfile = testenv::ReadFile(platform::UserProfile().FilePath());
    disk.Fill();
    theSettings.SetString("General", "ChangedOption", "1");

    QTimer::singleShot(0, F(), [this] { F()->SendCommand(afx::ID_APP_EXIT); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    guard.stop();
    const QString profilePath = platform::UserProfile().FilePath();
    qputenv("XDG_CONFIG_HOME", oldConfig);
    platform::ResetUserProfile();

    EXPECT_FALSE(F()->isVisible());
    ASSERT_EQ(prompt.messages.size(), 1);
    const QString text = prompt.messages[0].text;
    EXPECT_TRUE(text.startsWith("The settings could not be saved: the changed options and the workspace are lost.\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(settingsPath + ": No space left on device")) << text.toStdString();
    EXPECT_TRUE(text.contains(profilePath + ": No space left on device")) << text.toStdString();
    // The old files stay whole.
    EXPECT_EQ(testenv::ReadFile(settingsPath), oldSettings);
    EXPECT_EQ(testenv::ReadFile(profilePath), oldProfile);
}

// The sorted list orders its lines as the bytes of their UTF-8 forms, filled at
// once or a line at a time: after U+FFFF comes a character written with two
// UTF-16 units, which UTF-16 order would put before U+FF21.
TEST(BuildList, SortsInUtf8ByteOrderFilledAtOnceOrLineByLine)
{
    const QStringList texts = {"b", QString::fromUtf8("\xF0\x9F\x98\x80 ()"), "B", QString::fromUtf8("\xEF\xBC\xA1"),
                               QString::fromUtf8("\xC3\xA9"), "z", "a (x)", "a"};
    const QStringList want = {"B", "a", "a (x)", "b", "z", QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xEF\xBC\xA1"),
                              QString::fromUtf8("\xF0\x9F\x98\x80 ()")};
    CBuildList atOnce(IDC_FUNCTIONS_LIST, true);
    atOnce.ResetContentTo(texts);
    CBuildList lineByLine(IDC_FUNCTIONS_LIST, true);
    for (const QString& text : texts)
        lineByLine.AddString(text);
    // Sorted away from the list (by the threads listing a large script).
    QStringList sortedElsewhere = texts;
    SortInUtf8Order(sortedElsewhere);
    CBuildList presorted(IDC_FUNCTIONS_LIST, true);
    presorted.ResetContentToSorted(texts, sortedElsewhere);
    // Without surrogates the quick comparison gives the same order.
    QStringList plain;
    for (const QString& text : texts)
        if (!text.startsWith(QChar::highSurrogate(0x1F600)))
            plain << text;
    ASSERT_EQ(plain.size(), texts.size() - 1);
    SortInUtf8Order(plain);
    QStringList plainWant = want;
    plainWant.removeLast();
    EXPECT_EQ(plain, plainWant);
    for (CBuildList* list : {&atOnce, &lineByLine, &presorted}) {
        QStringList lines;
        for (int i = 0; i < list->GetCount(); ++i)
            lines << list->GetText(i);
        EXPECT_EQ(lines, want);
    }
    // A line added to a filled list goes after its equals.
    EXPECT_EQ(atOnce.AddString("b"), 4);
}
