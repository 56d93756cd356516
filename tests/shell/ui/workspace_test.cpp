// The workspace across runs of the main window: documents, toolbars, placement,
// recent files in the File menu.
#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/workspace.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"

#include "foundation/settings/appsettings.h"
#include "foundation/settings/historylist.h"
#include "platform/afxres.h"
#include "platform/appfolder.h"
#include "platform/profilestore.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/resourceloader.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
// Plays several runs of the program one after another in one process and checks what a run leaves
// for the next. Start builds an application object and reopens the stored workspace; Stop saves
// the workspace, closes the documents and destroys the object. What passes between runs is the
// settings file and the user profile, so the tests also read and write those directly. The globals
// theMruHistory and theSettings outlive the application object, which is why Start empties the one
// and Stop the other. Tests that name a file at start-up build the application by hand, because
// Start passes InitInstance an empty list.
const QString kProgramKey = QStringLiteral("Software/Ostrany/Velquor Tolvane");

class WorkspaceRun : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        theMruHistory.clear();
        ASSERT_TRUE(files.isValid());
    }
    // A failed ASSERT leaves a test early with the application still alive. Stop ends it here, and
    // does nothing when the test has already stopped.
    void TearDown() override { Stop(); }

    // One run of the program up to its start-up timer's workspace step.
    void Start(bool reopen = true)
    {
        theMruHistory.clear();
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        QCoreApplication::processEvents();
        if (reopen)
            Frame()->OpenLastWorkspace();
    }
    // The close: the workspace is saved, the documents closed, the frame destroyed.
    void Stop()
    {
        if (!app)
            return;
        // Must come before CloseAllDocuments: the list is taken from the open documents, so saving
        // afterwards would store an empty one.
        Frame()->SaveWorkspace();
        app->CloseAllDocuments();
        app->ExitInstance();
        app.reset();
        // Drops the settings held in memory, so the next run has to get its values from the file,
        // as a new process would.
        theSettings.RemoveAll();
    }
    CMainFrame* Frame() { return app->GetMainFrame(); }
    QList<CDocument*> CodeDocs() { return app->GetDocTemplates().at(0)->GetDocuments(); }
    QStringList OpenPaths()
    {
        QStringList paths;
        for (CDocument* d : CodeDocs())
            paths << d->GetPathName();
        return paths;
    }
    QString File(const QString& name)
    {
        const QString path = files.filePath(name);
        testenv::WriteFile(path, "var a = 1;\n");
        return path;
    }
    // The menu is found as the parent of the action with the first recent-file id. With no such
    // action, or a parent that is not a QMenu, the result is empty.
    QStringList RecentMenuTexts()
    {
        QStringList texts;
        QAction* first = platform::FindMenuAction(Frame()->menuBar(), afx::ID_FILE_MRU_FILE1);
        auto* menu = first ? qobject_cast<QMenu*>(first->parent()) : nullptr;
        if (!menu)
            return texts;
        emit menu->aboutToShow(); // update handlers, as when the user opens the menu
        for (QAction* a : menu->actions()) {
            const int id = CMDIFrameWnd::CommandIdOf(a);
            // The ids are a block of 16, up to ID_FILE_MRU_FILE1 + 15. A disabled entry is
            // skipped, since the user could not choose it.
            if (id >= afx::ID_FILE_MRU_FILE1 && id < afx::ID_FILE_MRU_FILE1 + 16 && a->isEnabled())
                texts << a->text();
        }
        return texts;
    }

    QTemporaryDir files;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};

TEST_F(WorkspaceRun, FiveSavedDocumentsThenTwoReopenExactlyTwo)
{
    QStringList five;
    for (int i = 0; i < 5; ++i)
        five << File(QStringLiteral("doc%1.js").arg(i));
    Start();
    for (const QString& f : five)
        ASSERT_TRUE(app->OpenDocumentFile(f));
    Stop();

    Start();
    EXPECT_EQ(five, OpenPaths());
    // Start has just reopened the five. They are closed so that the next save sees the two files
    // opened below and no others.
    app->CloseAllDocuments();
    app->OpenDocumentFile(five[4]);
    app->OpenDocumentFile(five[2]);
    Stop();

    Start();
    EXPECT_EQ(QStringList({five[4], five[2]}), OpenPaths());
}

TEST_F(WorkspaceRun, UntitledDocumentIsNotStoredAndLoadWorkspaceOffOpensNothing)
{
    const QString saved = File("saved.js");
    Start();
    app->OnFileNew();
    app->OpenDocumentFile(saved);
    ASSERT_EQ(2, CodeDocs().size());
    Stop();

    CIniFile stored;
    stored.Load(SettingsPath());
    EXPECT_EQ(QStringList({saved}), CWorkspace::LoadDocuments(stored));

    // With the option off the list is kept but nothing reopens.
    stored.SetString("General", "LoadWorkspace", "0");
    // Saved before Start, while no application exists, so the next run reads the option and no
    // close overwrites it in between.
    stored.Save();
    Start();
    EXPECT_TRUE(CodeDocs().isEmpty());
}

TEST_F(WorkspaceRun, BuildBarHiddenByTB2StartsHidden)
{
    CIniFile settings;
    settings.Load(SettingsPath());
    settings.SetString("General", "TB2", "0");
    settings.Save();
    Start();
    // isVisible is true for a bar only when the window around it is shown too, so the checks below
    // need Start to leave the frame on screen. The three bars with nothing stored count as shown.
    EXPECT_FALSE(Frame()->GetToolBar(IDW_TOOLBAR_BUILD)->isVisible());
    EXPECT_TRUE(Frame()->GetToolBar(IDW_TOOLBAR_MAIN)->isVisible());
    EXPECT_TRUE(Frame()->GetToolBar(IDW_TOOLBAR_HTML_OBJECT)->isVisible());
    EXPECT_TRUE(Frame()->GetToolBar(IDW_STYLE_BAR)->isVisible());

    // The close stores what is shown.
    Frame()->GetToolBar(IDW_STYLE_BAR)->hide();
    // The build bar now goes the other way: the close has to replace the TB2 value of 0 written
    // above, or the bar would start hidden again.
    Frame()->GetToolBar(IDW_TOOLBAR_BUILD)->show();
    Stop();
    Start();
    EXPECT_TRUE(Frame()->GetToolBar(IDW_TOOLBAR_BUILD)->isVisible());
    EXPECT_FALSE(Frame()->GetToolBar(IDW_STYLE_BAR)->isVisible());
}

TEST_F(WorkspaceRun, PlacementOfFortyFourBytesIsRestoredAndAFortyByteOneIgnored)
{
    CWindowPlacement p;
    p.rcNormalPosition = CRect(30, 40, 30 + 700, 40 + 500);
    // Four bytes short of the full 44, so the value must be ignored as a whole, although its
    // rectangle asks for 700 by 500.
    ASSERT_TRUE(platform::UserProfile().WriteBinary(kProgramKey + "/Settings", "Wnd", p.ToBytes().left(40)));
    Start();
    const QSize builtIn = Frame()->size();
    EXPECT_NE(QSize(700, 500), builtIn);
    // Ended by hand instead of by Stop, so SaveWorkspace is not called for this run.
    app->ExitInstance();
    app.reset();

    ASSERT_TRUE(platform::UserProfile().WriteBinary(kProgramKey + "/Settings", "Wnd", p.ToBytes()));
    Start();
    EXPECT_EQ(QSize(700, 500), Frame()->normalGeometry().size());

    // What the close writes is what the next start restores.
    Frame()->resize(640, 480);
    Stop();
    QByteArray raw;
    ASSERT_TRUE(platform::UserProfile().ReadBinary(kProgramKey + "/Settings", "Wnd", raw));
    EXPECT_EQ(44, raw.size());
    EXPECT_FALSE(CWorkspace::LoadState(platform::UserProfile(), "Velquor Tolvane", "Bars").isEmpty());
    Start();
    EXPECT_EQ(QSize(640, 480), Frame()->normalGeometry().size());
}

TEST_F(WorkspaceRun, RecentFilesAfterOpeningSixShowTheNewestFourFirst)
{
    QStringList six;
    for (int i = 1; i <= 6; ++i)
        six << File(QStringLiteral("r%1.js").arg(i));
    Start();
    EXPECT_TRUE(RecentMenuTexts().isEmpty());
    for (const QString& f : six)
        ASSERT_TRUE(app->OpenDocumentFile(f));
    // The ampersand makes the digit the entry's access key. Numbering starts at the newest: six[5]
    // gets 1 and six[2] gets 4, while six[0] and six[1] have dropped out.
    const QStringList expected = {"&1 " + six[5], "&2 " + six[4], "&3 " + six[3], "&4 " + six[2]};
    EXPECT_EQ(expected, RecentMenuTexts());
    // With nothing open at the close, the next run reopens no document, so the path checked at the
    // end can come only from the menu command.
    app->CloseAllDocuments();
    Stop();

    CIniFile stored;
    stored.Load(SettingsPath());
    QString newest;
    int items = 0;
    stored.GetInt("MRU", "Items", items);
    stored.GetString("MRU", "0", newest);
    EXPECT_EQ(4, items);
    EXPECT_EQ(six[5], newest);

    Start();
    EXPECT_EQ(expected, RecentMenuTexts());
    // Choosing an entry opens it.
    Frame()->ExecuteCommand(afx::ID_FILE_MRU_FILE1 + 2);
    EXPECT_EQ(QStringList({six[3]}), OpenPaths());
}

// The file named at the start was open at the last close too: reopening it from
// the workspace brings the main window forward, which leaves Qt with no current
// document window; the document's window must stay the active one, or no command
// reaches its view.
TEST_F(WorkspaceRun, FileNamedAtStartAndInTheWorkspaceKeepsItsWindowActive)
{
    // The two functions make the document and the view of a code window. They are held outside the
    // application object, so they would stay for later tests if the end of this one did not empty
    // them.
    CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    const QString named = File("page.htm");
    Start();
    app->OpenDocumentFile(named);
    Stop();

    app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({named}));
    QCoreApplication::processEvents();
    Frame()->OpenLastWorkspace();
    QCoreApplication::processEvents();
    // One path, not two: the stored entry for a file that is already open must not make a second
    // document.
    ASSERT_EQ(OpenPaths(), QStringList{named});
    CView* active = Frame()->GetActiveView();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetDocument()->GetPathName(), named);
    Stop();
    CEditMDIApp::CodeEditorClasses() = {};
}

// At the first start the sample script opens beside the file named on the command
// line; the window is first drawn with the named file in front, not the sample.
TEST_F(WorkspaceRun, TheFirstStartDrawsTheNamedFileFirstNotTheSample)
{
    CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    const QString sample = testenv::AppFolder() + QLatin1String(kHelloWorldFile);
    QDir().mkpath(QFileInfo(sample).path());
    // Remembers whether the sample was already there, so that the end of the test deletes it only
    // if the test wrote it.
    const bool ownSample = !QFileInfo::exists(sample);
    if (ownSample)
        testenv::WriteFile(sample, "function hello() {}\n");
    const QString named = File("named.js");

    // The document of each code window as it is drawn, in order.
    struct CPaints : QObject {
        QStringList docs;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            // A paint event goes to whichever child widget is drawn, so the parents are climbed
            // until a code view is met. Paints outside a code view are not recorded.
            if (e->type() == QEvent::Paint)
                for (QObject* o = watched; o; o = o->parent())
                    if (auto* view = qobject_cast<CScintillaMDIView*>(o)) {
                        // Repeats in a row are folded: named, named gives one entry, while named,
                        // sample, named gives three.
                        if (CDocument* doc = view->GetDocument(); doc && (docs.isEmpty() || docs.last() != doc->GetPathName()))
                            docs << doc->GetPathName();
                        break;
                    }
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({named}));
    Frame()->show();
    bool finished = false;
    // A signal sent before this connection would be missed, and the wait would then run its full
    // ten seconds and fail.
    QObject::connect(Frame(), &CMainFrame::startupFinished, [&finished] { finished = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 10000));
    QTest::qWait(50);
    // Removed before Stop, so that drawing during the close is not recorded, and before paints
    // goes out of scope.
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(OpenPaths().size(), 2);
    EXPECT_TRUE(OpenPaths().contains(sample));
    ASSERT_FALSE(paints.docs.isEmpty());
    // The joined text equals the bare path only when there is a single entry, so a drawing of the
    // sample fails the test even if it comes after the named file.
    EXPECT_EQ(paints.docs.join(QStringLiteral(", ")).toStdString(), named.toStdString());
    ASSERT_TRUE(Frame()->GetActiveView());
    EXPECT_EQ(Frame()->GetActiveView()->GetDocument()->GetPathName(), named);
    Stop();
    if (ownSample)
        QFile::remove(sample);
    CEditMDIApp::CodeEditorClasses() = {};
}

TEST_F(WorkspaceRun, FileNamedAtStartStaysInTheRecentFiles)
{
    const QString older = File("older.js");
    const QString named = File("named.js");
    Start();
    app->OpenDocumentFile(older);
    Stop();

    theMruHistory.clear();
    app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({named}));
    // This reopens older.js after named.js was opened, yet the named file has to stay first in the
    // list.
    Frame()->OpenLastWorkspace();
    EXPECT_EQ(QStringList({"&1 " + named, "&2 " + older}), RecentMenuTexts());
    Stop();
    CIniFile stored;
    stored.Load(SettingsPath());
    QString newest;
    stored.GetString("MRU", "0", newest);
    EXPECT_EQ(named, newest);
}

} // namespace

namespace {
TEST_F(WorkspaceRun, WatchFileFollowsTheDocumentsAndStopsForGoodWhileClosing)
{
    const QString a = File("a.js");
    const QString b = File("b.js");
    Start();
    CMainFrame* frame = Frame();
    frame->WatchFile(a, true);
    frame->WatchFile(b, true);
    EXPECT_TRUE(frame->GetFileWatcher().IsWatched(a));
    EXPECT_TRUE(frame->GetFileWatcher().IsRunning());
    frame->WatchFile(a, false);
    EXPECT_FALSE(frame->GetFileWatcher().IsWatched(a));
    EXPECT_TRUE(frame->GetFileWatcher().IsWatched(b));

    // From here a request to watch is refused, and it also stops the watcher, although b.js was
    // still being watched.
    frame->Options().closing = true;
    frame->WatchFile(a, true);
    EXPECT_FALSE(frame->GetFileWatcher().IsWatched(a));
    EXPECT_FALSE(frame->GetFileWatcher().IsRunning());
    frame->Options().closing = false;
}
} // namespace

TEST_F(WorkspaceRun, AFileThatCannotBeOpenedAtStartSaysWhy)
{
    const QString folder = files.filePath("site");
    QDir().mkpath(folder);
    const QString missing = files.filePath("gone.js");
    const QString pipe = files.filePath("pipe");
    // Opening a named pipe for reading can wait without end for a writer, so the program has to
    // tell what it is before it tries to read it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        QString path;
        QString text;
    } cases[] = {
        {folder, folder + " is a folder, not a file."},
        {missing, missing + " was not found."},
        {pipe, pipe + " is not a file that can be edited."},
    };
    for (const auto& c : cases) {
        prompt.messages.clear();
        theMruHistory.clear();
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({c.path}));
        ASSERT_EQ(prompt.messages.size(), 1) << c.path.toStdString();
        EXPECT_EQ(prompt.messages[0].text, c.text);
        EXPECT_TRUE(CodeDocs().isEmpty());
        // A path that failed to open must not take a place among the recent files.
        EXPECT_FALSE(theMruHistory.contains(c.path));
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(WorkspaceRun, TheFirstStartUsesMostOfTheScreen)
{
    Start();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = Frame()->geometry();
    EXPECT_TRUE(area.contains(window));
    // Whole-number division rounds the limit down: for a width of 1366, 1366 * 85 / 100 is 1161.
    EXPECT_GE(window.width(), area.width() * 85 / 100);
    EXPECT_GE(window.height(), area.height() * 85 / 100);
}
