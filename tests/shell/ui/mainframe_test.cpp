/*
 * Runs the whole main frame inside the test process and checks what a user or a second process
 * would notice: menus, toolbars, status bar, options, opened files, drops, the link and the About
 * box. Each case calls Start, which creates the application object and runs InitInstance; Frame
 * and CodeDocs read that live object, so they are valid only after it. Messages and dialogs end in
 * the fixture's fake prompt, where a case reads them or answers a dialog by its id. Files are
 * written to a temporary folder, and TearDown ends the application even when an assertion has left
 * a case early.
 */
#include "shell/shell_ids.h"
#include "shell/ui/aboutdlg.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/panes.h"
#include "shell/ui/stylebar.h"
#include "shell/ui/lockkeys.h"

#include "editor/completionswitches.h"
#include "foundation/app/activeviews.h"
#include "foundation/app/applink.h"
#include "platform/afxres.h"
#include "platform/appfolder.h"
#include "platform/instancechecker.h"
#include "platform/profilestore.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/document.h"
#include "platform/ui/resourceloader.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unistd.h>

namespace {
class Shell : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override { Stop(); }

    // Returns InitInstance's result, so a case can assert on it. The application object is kept
    // even after a failure, and Stop then still calls ExitInstance on it.
    bool Start(const QStringList& args = {})
    {
        app = std::make_unique<CEditMDIApp>();
        const bool ok = app->InitInstance(args);
        // The frame is touched only after a successful start. The fixed, wide size matters to the
        // cases that compare toolbar positions and text widths.
        if (ok)
            Frame()->resize(1600, 1000);
        // Lets the pending resize and layout events run, so that geometry read right after Start
        // is current.
        QCoreApplication::processEvents();
        return ok;
    }
    // May be called more than once: the first call resets app, and later ones return at once. A
    // case can therefore end the program itself and leave TearDown nothing to do.
    void Stop()
    {
        if (!app)
            return;
        // ExitInstance needs the object alive, so it comes before the reset.
        app->ExitInstance();
        app.reset();
    }
    CMainFrame* Frame() { return app->GetMainFrame(); }
    // Template 0 is the code editor's, template 1 the designer's. The list is fetched anew on each
    // call, so a case sees documents opened since the last one.
    QList<CDocument*> CodeDocs() { return app->GetDocTemplates().at(0)->GetDocuments(); }
    QString File(const QString& name, const QByteArray& text = "var a = 1;\n")
    {
        const QString path = files.filePath(name);
        testenv::WriteFile(path, text);
        return path;
    }
    // Keeps the event loop turning until ms milliseconds have passed, even when no event is
    // waiting. A single processEvents call would return too early for timers and socket data that
    // fall due later.
    static void Pump(int ms = 50)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Members are destroyed in reverse order, so app goes before the prompt and the folder that it
    // may still use.
    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};
}

TEST_F(Shell, FirstStartWithoutSettingsShowsTheDefaultFrame)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    // The frame plays the main window's roles for the rest of the program.
    const CFrameRoles& roles = FrameRoles();
    // CMainFrame inherits these interfaces, and each cast gives the address of that base within
    // the frame. The functions list and the error list further down are objects the frame hands
    // out, not the frame itself.
    EXPECT_EQ(roles.activeWindow, static_cast<IActiveWindow*>(frame));
    EXPECT_EQ(roles.statusBar, static_cast<IStatusBar*>(frame));
    EXPECT_EQ(roles.styleBar, static_cast<IStyleBar*>(frame));
    EXPECT_EQ(roles.documentFolderList, static_cast<IDocumentFolderList*>(frame));
    EXPECT_EQ(roles.fileWatcher, static_cast<IFileWatcher*>(frame));
    EXPECT_EQ(roles.toolOutput, static_cast<IToolOutput*>(frame));
    EXPECT_EQ(roles.functionsList, static_cast<IFunctionsList*>(frame->GetFunctionsListBox()));
    EXPECT_EQ(roles.errorList, static_cast<IErrorList*>(&frame->GetErrHandler()));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(CodeDocs().isEmpty()); // no file named: no document

    // No settings were written before Start, so these are the values the frame uses when the
    // settings say nothing.
    const CFrameOptions& o = frame->Options();
    EXPECT_TRUE(o.autoReload && o.loadWorkspace && o.xmlAutoformat);
    EXPECT_FALSE(o.noQuickHelp || o.xmlListFatal || o.cleanupAfterVisual);
    EXPECT_EQ(o.fennic, 0);
    EXPECT_EQ(o.openExported, 1);

    // The menu bar of the code editor's menu, its popups in order.
    QStringList tops;
    // The ampersand marks the Alt key in a menu title; without it "&File" compares equal to
    // "File".
    for (QAction* a : frame->menuBar()->actions())
        tops << a->text().remove('&');
    EXPECT_EQ(tops, (QStringList{"File", "Edit", "View", "Options", "Format", "Insert", "Cleanup", "Automate", "Build",
                                 "Tools", "Functions", "Operators", "XML", "Window", "Help"}));

    // Toolbars with their ids and titles, docked at the top in the order Main, style bar, Build, HTML Object.
    const struct {
        int id;
        const char* title;
    } bars[] = {{59402, "Main Toolbar"}, {59405, "HTML Style Toolbar"}, {59403, "Build Toolbar"},
                {59404, "HTML Object Toolbar"}};
    // Starting at -1 lets the first bar sit at x = 0. Each later bar must then begin strictly to
    // the right of the one before, which proves the order.
    int lastX = -1;
    for (const auto& b : bars) {
        // A bar's object name is its id as decimal text, so 59402 is found as "59402". Panes and
        // combo boxes are looked up the same way.
        QToolBar* bar = frame->findChild<QToolBar*>(QString::number(b.id));
        ASSERT_TRUE(bar) << b.id;
        EXPECT_EQ(bar->windowTitle().toStdString(), b.title);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(frame->toolBarArea(bar), Qt::TopToolBarArea);
        EXPECT_EQ(bar->iconSize(), QSize(16, 16));
        EXPECT_GT(bar->x(), lastX) << b.title;
        lastX = bar->x();
    }
    // The panes follow, also at the top.
    auto* info = frame->findChild<QDockWidget*>("101");
    auto* project = frame->findChild<QDockWidget*>("103");
    ASSERT_TRUE(info && project);
    EXPECT_EQ(info->windowTitle(), "Info");
    EXPECT_EQ(project->windowTitle(), "Project");
    EXPECT_EQ(frame->dockWidgetArea(info), Qt::TopDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(project), Qt::TopDockWidgetArea);
    EXPECT_LT(info->x(), project->x());

    // Status bar: message pane, caret pane as wide as "0000, 000", CAP NUM SCRL.
    QLabel* caret = frame->GetStatusPane(ID_INDICATOR_CARET);
    ASSERT_TRUE(caret);
    // Measured in the label's own font, so the check holds whatever font the platform picks.
    EXPECT_GE(caret->width(), caret->fontMetrics().horizontalAdvance("0000, 000"));
    EXPECT_TRUE(frame->GetStatusPane(0));
    // Compares both directions: the panes must exist where the lock keys can be read and must be
    // missing where they cannot.
    for (int id : {59137, 59138, 59139})
        EXPECT_EQ(frame->GetStatusPane(id) != nullptr, CanReadLockKeys()) << id;
    frame->SetStatusText("Ready to go");
    EXPECT_EQ(frame->GetStatusPane(0)->text(), "Ready to go");

    // Timers: the start-up one ran once, the others keep running.
    Pump(30);
    EXPECT_FALSE(frame->Timers().IsActive(TIMER_STARTUP));
    EXPECT_TRUE(frame->Timers().IsActive(TIMER_CARET));
    EXPECT_TRUE(frame->Timers().IsActive(TIMER_SPELL));
}

TEST_F(Shell, StyleBarCombosStartEmptyAndReportTheirChoice)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    CStyleBar* bar = frame->GetStyleBar();
    ASSERT_TRUE(bar);
    auto* block = bar->findChild<QComboBox*>("33227");
    auto* font = bar->findChild<QComboBox*>("32917");
    auto* size = bar->findChild<QComboBox*>("32926");
    ASSERT_TRUE(block && font && size);
    EXPECT_EQ(block->width(), 80);
    EXPECT_EQ(font->width(), 150);
    EXPECT_EQ(size->width(), 50);
    EXPECT_TRUE(block->isEditable());
    EXPECT_TRUE(font->isEditable());
    EXPECT_FALSE(size->isEditable());
    QStringList blockItems, sizeItems;
    for (int i = 0; i < block->count(); ++i)
        blockItems << block->itemText(i);
    for (int i = 0; i < size->count(); ++i)
        sizeItems << size->itemText(i);
    EXPECT_EQ(blockItems, (QStringList{"Normal", "Heading 1", "Heading 2", "Heading 3", "Heading 4", "Heading 5",
                                       "Heading 6", "Formatted", "Address"}));
    EXPECT_EQ(sizeItems, (QStringList{"8", "10", "12", "14", "18", "24", "36"}));
    EXPECT_GT(font->count(), 0);

    // Nothing is chosen yet: size 0, index -1 and empty names tell a caller that there is no
    // choice, which differs from choosing the first item.
    EXPECT_EQ(frame->GetStyleBarFontSize(), 0);
    EXPECT_EQ(frame->GetStyleBarBlockFormatIndex(), -1);
    EXPECT_EQ(frame->GetStyleBarBlockFormat(), "");
    EXPECT_EQ(frame->GetStyleBarFontName(), "");
    // The size reported is the item's position plus one, not its text: item 0 ("8") gives 1 and
    // item 6 ("36") gives 7. That leaves 0 free for no choice.
    size->setCurrentIndex(0);
    EXPECT_EQ(frame->GetStyleBarFontSize(), 1);
    size->setCurrentIndex(6);
    EXPECT_EQ(frame->GetStyleBarFontSize(), 7);
    block->setCurrentIndex(2);
    EXPECT_EQ(frame->GetStyleBarBlockFormatIndex(), 2);
    EXPECT_EQ(frame->GetStyleBarBlockFormat(), "Heading 2");
    // The installed fonts differ between machines, so the name is compared with the combo's own
    // first item.
    font->setCurrentIndex(0);
    EXPECT_EQ(frame->GetStyleBarFontName(), font->itemText(0));
}

TEST_F(Shell, SettingsTurnOptionsOff)
{
    // Written before Start, because the frame takes its options while starting. Not every nonzero
    // number means on: LoadWorkspace=-1 must read as off, while XMLListFatal=2 must read as on.
    // Fennic keeps its number.
    testenv::WriteFile(SettingsPath(),
                       "[General]\r\nAutoReload=0\r\nLoadWorkspace=-1\r\nNoQuickHelp=1\r\nFennic=3\r\n"
                       "CleanupAfterVisual=0\r\nXMLAutoformat=0\r\nXMLListFatal=2\r\nOpenExported=0\r\n"
                       "[Intellisense]\r\nAuto=1\r\nListUnique=0\r\nScanlines=40\r\n");
    ASSERT_TRUE(Start());
    const CFrameOptions& o = Frame()->Options();
    EXPECT_FALSE(o.autoReload);
    EXPECT_FALSE(o.loadWorkspace);
    EXPECT_TRUE(o.noQuickHelp);
    EXPECT_EQ(o.fennic, 3);
    EXPECT_FALSE(o.cleanupAfterVisual);
    EXPECT_FALSE(o.xmlAutoformat);
    EXPECT_TRUE(o.xmlListFatal);
    EXPECT_EQ(o.openExported, 0);
    // The Intellisense section does not land in the frame's options; it is read back through the
    // editor's completion switches.
    EXPECT_TRUE(IsAutoCompleteOn());
    EXPECT_FALSE(IsListUniqueOn());
    EXPECT_EQ(GetCompletionScanLines(), 40);
}

TEST_F(Shell, TheLinkValuesNameTheRunningFrameUntilItEnds)
{
    ASSERT_TRUE(Start());
    QString path, handle;
    ASSERT_TRUE(platform::UserProfile().ReadString("Software/Ostrany", "QUARN", path));
    ASSERT_TRUE(platform::UserProfile().ReadString("Software/Ostrany", "QUARNh", handle));
    EXPECT_EQ(path, testenv::AppFolder() + "Quarn");
    // The process id is padded with zeros to at least four digits: 57 becomes "0057", 12345 stays
    // "12345". The frame runs in this process, so getpid gives the same id.
    EXPECT_EQ(handle, QString::asprintf("%04u", unsigned(::getpid())));
    EXPECT_EQ(Frame()->GetLinkWindow(), LinkWindow(::getpid()));
    EXPECT_TRUE(IsLinkWindow(Frame()->GetLinkWindow()));
    // Ends the program in mid-case, since the values must disappear with the frame. ReadString
    // returning false means the value is gone, not merely empty.
    Stop();
    EXPECT_FALSE(platform::UserProfile().ReadString("Software/Ostrany", "QUARN", path));
    EXPECT_FALSE(platform::UserProfile().ReadString("Software/Ostrany", "QUARNh", handle));
}

TEST_F(Shell, TheFileNamedOnTheCommandLineOpensInOneCodeWindow)
{
    const QString a = File("a.js");
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process. It is changed only around Start and put
    // back before the result is asserted, so a failed start cannot leave later cases in a folder
    // that gets deleted.
    QDir::setCurrent(files.path());
    // The switch must not be taken for a file name: one document and no message are expected.
    const bool started = Start({"-style", "a.js"}); // relative to this copy's folder
    QDir::setCurrent(previous);
    ASSERT_TRUE(started);
    ASSERT_EQ(CodeDocs().size(), 1);
    EXPECT_EQ(CodeDocs()[0]->GetPathName(), QFileInfo(a).absoluteFilePath());
    EXPECT_EQ(Frame()->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(app->m_strLastPath, QFileInfo(a).absoluteFilePath());
    // The same file by another spelling of its path is the same document.
    EXPECT_EQ(app->OpenDocumentFile(files.path() + "/./a.js"), CodeDocs()[0]);
    EXPECT_EQ(CodeDocs().size(), 1);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(Shell, AMissingFileIsReportedAndStartUpGoesOn)
{
    // Start must still return true: a file that cannot be found costs a message, not the program.
    ASSERT_TRUE(Start({files.filePath("gone.js")}));
    EXPECT_TRUE(CodeDocs().isEmpty());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains("gone.js"));
    EXPECT_TRUE(Frame()->isVisible());
}

TEST_F(Shell, NewDocumentsAndTheTwoTemplates)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->activateWindow();
    EXPECT_TRUE(frame->ExecuteCommand(afx::ID_FILE_NEW));
    ASSERT_EQ(CodeDocs().size(), 1);
    EXPECT_EQ(CodeDocs()[0]->GetTitle(), "Untitled1");
    // A new document has no path yet, so the last path stays empty.
    EXPECT_EQ(app->m_strLastPath, "");
    // Takes the keyboard route to the same command, and the title counter goes on to 2.
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(CodeDocs().size(), 2);
    EXPECT_EQ(CodeDocs()[1]->GetTitle(), "Untitled2");
    // What the rest of the program sees as the active document.
    EXPECT_EQ(GetActiveMdiDocument(), CodeDocs()[1]);

    const QString page = File("page.htm", "<html></html>");
    CDocument* design = app->OpenWithTemplate("Zolt", page);
    ASSERT_TRUE(design);
    EXPECT_EQ(design->GetDocTemplate(), app->GetDocTemplates().at(1));
    EXPECT_EQ(app->OpenWithTemplate("Zolt", page), design); // activated, not opened twice
    EXPECT_EQ(app->GetDocTemplates().at(1)->GetDocuments().size(), 1);
    EXPECT_EQ(app->OpenWithTemplate("zolt", page), nullptr); // names are exact
    // The page is already open in the designer, yet naming the other template opens it there;
    // documents are matched within the template asked for.
    EXPECT_EQ(app->OpenWithTemplate("Untitled", page)->GetDocTemplate(), app->GetDocTemplates().at(0));
    // Every file that reaches the program goes to the code editor, whatever its extension.
    const QString asp = File("Default.ASPX", "<% %>");
    EXPECT_EQ(app->OpenDocumentFile(asp)->GetDocTemplate(), app->GetDocTemplates().at(0));
    // The flag follows the file opened last, and the extension's case does not matter:
    // Default.ASPX sets it to 1, then b.js sets it back to 0.
    EXPECT_EQ(app->m_bAspFile, 1);
    app->OpenDocumentFile(File("b.js"));
    EXPECT_EQ(app->m_bAspFile, 0);
}

TEST_F(Shell, DroppedFilesOpen)
{
    ASSERT_TRUE(Start());
    const QString a = File("d1.js"), b = File("d2.css", "p{}");
    QMimeData data;
    // Only the two local files can be opened. The web address among them must be passed over
    // without stopping the others, hence two documents in the order of the list.
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl("https://example.com/x.js")});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so acceptance can be read on the next line. Both events only
    // point to data, which must outlive them.
    QCoreApplication::sendEvent(Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &drop);
    ASSERT_EQ(CodeDocs().size(), 2);
    EXPECT_EQ(CodeDocs()[0]->GetPathName(), a);
    EXPECT_EQ(CodeDocs()[1]->GetPathName(), b);
}

TEST_F(Shell, ASecondStartsFileArrivesThroughTheLink)
{
    ASSERT_TRUE(Start());
    const QString a = File("sent.js");
    // Another program (a thread here) sends code 0 over the socket, as a second start does.
    std::atomic<int> result{-1};
    std::thread second([&] {
        platform::CInstanceChecker checker(kInstanceName);
        // The file name travels as encoded bytes with a closing zero byte.
        result = checker.PreviousInstanceRunning() && checker.ActivatePreviousInstance(QFile::encodeName(a) + '\0', 0) ? 1 : 0;
    });
    // The frame receives through this thread's event loop. Joining straight away would stop that
    // loop while the sender may be waiting for it.
    while (result < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    second.join();
    EXPECT_EQ(result, 1);
    // Sending can finish before the document is opened, so the loop runs a little longer.
    Pump();
    ASSERT_EQ(CodeDocs().size(), 1);
    EXPECT_EQ(CodeDocs()[0]->GetPathName(), a);

    // Code 0 without a text only brings the window forward; unknown codes never arrive.
    Frame()->showMinimized();
    EXPECT_TRUE(SendAppCommand(0, Frame()->GetLinkWindow(), 0, QString()));
    Pump();
    EXPECT_FALSE(Frame()->isMinimized());
    EXPECT_EQ(CodeDocs().size(), 1);
    EXPECT_FALSE(SendAppCommand(0, Frame()->GetLinkWindow(), 2, "x"));
}

TEST_F(Shell, AboutBoxFromTheHelpMenu)
{
    ASSERT_TRUE(Start());
    QAction* about = platform::FindMenuAction(Frame()->menuBar(), afx::ID_APP_ABOUT);
    ASSERT_TRUE(about);
    QStringList opened;
    // Records the targets instead of starting a browser or mail program; returning true reports
    // success.
    platform::SetDesktopOpener([&opened](const QString& target) {
        opened << target;
        return true;
    });
    // Runs in place of the modal dialog with id 100, and its return value becomes the dialog's
    // result.
    prompt.dialogHandlers["100"] = [&](QDialog& d) {
        for (const char* id : {"1040", "1041"}) {
            auto* link = d.findChild<QLabel*>(id);
            EXPECT_TRUE(link->font().underline());
            // Gives the label a known size, so that the click at (5, 5) surely hits it.
            link->resize(200, 20);
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        }
        return IDOK;
    };
    about->trigger();
    // The recording opener holds a reference to the local list, so it is replaced before that list
    // goes out of scope.
    platform::SetDesktopOpener([](const QString&) { return true; });
    EXPECT_EQ(prompt.dialogsShown, QStringList{"100"});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].startsWith("https://"));
    EXPECT_TRUE(opened[1].startsWith("mailto:"));
}

TEST_F(Shell, SaveIsAToolbarButtonAndAKey)
{
    ASSERT_TRUE(Start());
    QAction* tool = Frame()->FindCommandAction(57603);
    ASSERT_TRUE(tool); // Save: a Main toolbar button and Ctrl+S
    EXPECT_EQ(tool->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_FALSE(tool->icon().isNull());
}

TEST_F(Shell, TheStatusBarTellsWhatIsTrueInOneLine)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->show();
    QCoreApplication::processEvents();
    // The lock-key panes only where the keyboard's state can be read (not offscreen).
    for (int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})
        EXPECT_EQ(frame->GetStatusPane(id) != nullptr, CanReadLockKeys()) << id;

    // A text of several lines (a syntax error) is one line; the bar keeps its height.
    frame->SetStatusText("Ready");
    QCoreApplication::processEvents();
    // Height under a one-line text, the measure for the text with line breaks below.
    const int height = frame->statusBar()->height();
    frame->SetStatusText("SyntaxError: missing ;\r\nbefore statement\nline 3");
    QCoreApplication::processEvents();
    // Each line break becomes one space, and the pair "\r\n" counts as a single break.
    EXPECT_EQ(frame->GetStatusPane(0)->text(), "SyntaxError: missing ; before statement line 3");
    EXPECT_EQ(frame->statusBar()->height(), height);

    // A text longer than the pane (an error on a minified line) is cut to the pane's
    // width; the window keeps its width, the pane's tool tip holds the whole text.
    const int width = frame->width();
    const QString longText = "SyntaxError: missing ; See: " + QString(5000, QLatin1Char('x'));
    frame->SetStatusText(longText);
    QCoreApplication::processEvents();
    QLabel* pane = frame->GetStatusPane(0);
    EXPECT_EQ(frame->width(), width);
    EXPECT_TRUE(pane->text().startsWith("SyntaxError: missing ;"));
    // contentsRect leaves out the label's margins, so this compares the text with the room really
    // available to it.
    EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width());
    EXPECT_EQ(pane->toolTip(), longText);
    // A text that fits needs no tool tip, so the long one must not linger.
    frame->SetStatusText("Ready");
    EXPECT_EQ(pane->toolTip(), "");

    // The next command the user gives clears it.
    QAction* newDoc = platform::FindMenuAction(frame->menuBar(), afx::ID_FILE_NEW);
    ASSERT_TRUE(newDoc);
    newDoc->trigger();
    EXPECT_EQ(frame->GetStatusPane(0)->text(), "");
}

TEST_F(Shell, UndoAndRedoButtonsShowTheirOwnArrows)
{
    ASSERT_TRUE(Start());
    QToolBar* bar = Frame()->GetToolBar(IDW_TOOLBAR_MAIN);
    ASSERT_TRUE(bar);
    // The arrow's head: lower left for Undo (turning back), lower right for Redo.
    const auto headSide = [bar](int id) {
        for (QAction* a : bar->actions())
            if (CMDIFrameWnd::CommandIdOf(a) == id) {
                // Counts clearly visible pixels in the lower half only. In a 16 by 16 image these
                // are rows 8 to 15, with columns 0 to 7 left and 8 to 15 right; 10 against 4 gives
                // -1. The halves come from the image's real size, which can be larger on a
                // high-resolution screen.
                const QImage image = a->icon().pixmap(16, 16).toImage();
                int left = 0, right = 0;
                for (int y = image.height() / 2; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (qAlpha(image.pixel(x, y)) > 128)
                            (x < image.width() / 2 ? left : right)++;
                return left > right ? -1 : (right > left ? 1 : 0);
            }
        return 0;
    };
    EXPECT_EQ(headSide(afx::ID_EDIT_UNDO), -1);
    EXPECT_EQ(headSide(afx::ID_EDIT_REDO), 1);
}
