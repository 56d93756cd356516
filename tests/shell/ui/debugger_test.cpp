// The page script debugger end to end: the program's main window in this process,
// the real companion browser started by Start Debug on a page whose script calls
// tick(n) every 200 ms, the debugging protocol on the session's loopback port.
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/debugwindows.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/app/applink.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/companionbrowser.h"
#include "foundation/ui/timedmsgdlg.h"
#include "langtools/langtools_ids.h"
#include "platform/profilestore.h"
#include "platform/ui/document.h"
#include "platform/ui/resourceloader.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QCoreApplication>
#include <QEventLoop>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QHostAddress>
#include <QLabel>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <csignal>

using namespace langtools;
using B = QsciScintillaBase;

namespace {
const QString kPavilo = QStringLiteral(QUARN_APP_DIR "/Pavilo");

constexpr char kLib[] = "var count = 0;\n"
                        "function tick(n) {\n"
                        "    count = n + 0;\n"
                        "    var next = n + 1;\n"
                        "    return next;\n"
                        "}\n"
                        "var n = 0;\n"
                        "setInterval(function () { n = tick(n); }, 200);\n";

bool WaitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

class Debugger : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kPavilo).isExecutable())
            GTEST_SKIP() << "Pavilo is not built";
        qputenv("QUARN_NO_SPLASH", "1");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
        platform::UserProfile().DeleteKey("Software/Ostrany");
        QFile::remove(testenv::AppFolder() + "Settings.ini");
        theSettings.RemoveAll();
        // Start Debug starts Pavilo from the program folder.
        QFile::remove(testenv::AppFolder() + "Pavilo");
        ASSERT_TRUE(QFile::link(kPavilo, testenv::AppFolder() + "Pavilo"));
        MainFrameHooks() = CMainFrameHooks();
        InstallDebugCommands();
        CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
        QObject::connect(F(), &CMainFrame::linkMessageReceived,
                         [this](quint32 code, const QString& text) { links << QString("%1 %2").arg(code).arg(text); });
        page = QDir(dir.path()).filePath("page.html");
        lib = QDir(dir.path()).filePath("lib.js");
        testenv::WriteFile(page, "<!DOCTYPE html><html><head><title>Debugged</title><script src=\"lib.js\"></script>"
                                 "</head><body>ticking</body></html>");
        testenv::WriteFile(lib, kLib);
    }
    void TearDown() override
    {
        if (app) {
            D().Disconnect();
            if (const qint64 pid = BrowserPid())
                ::kill(pid_t(pid), SIGKILL);
            EndProgram(app);
        }
        UninstallDebugCommands();
        CEditMDIApp::CodeEditorClasses() = {};
        MainFrameHooks() = CMainFrameHooks();
        platform::UserProfile().DeleteKey("Software/Ostrany");
    }

    CMainFrame* F() { return app->GetMainFrame(); }
    CDebugCommands& C() { return *GetDebugCommands(); }
    CJSDebugger& D() { return C().Debugger(); }
    static qint64 BrowserPid()
    {
        QString path;
        LinkWindow window = 0;
        return LookupAppLink("PVL", path, window) && IsLinkWindow(window) ? qint64(window) : 0;
    }
    CScintillaMDIView* Open(const QString& path)
    {
        CDocument* doc = app->OpenDocumentFile(path);
        return doc ? qobject_cast<CScintillaMDIView*>(doc->GetFirstView()) : nullptr;
    }
    CScintillaMDIView* Active() { return qobject_cast<CScintillaMDIView*>(F()->GetActiveView()); }
    static bool HasMarker(CScintillaMDIView* view, int line, int marker)
    {
        return (view->GetCtrl().send(B::SCI_MARKERGET, uintptr_t(line)) & (1 << marker)) != 0;
    }
    static int MarkerLine(CScintillaMDIView* view, int marker)
    {
        return int(view->GetCtrl().send(B::SCI_MARKERNEXT, 0, 1 << marker));
    }
    bool Command(int id) { return F()->SendCommand(id); }
    bool Enabled(int id)
    {
        CCmdUI ui(id);
        F()->UpdateCommandUI(ui);
        return !ui.m_bEnableSet || ui.m_bEnabled;
    }
    void SelectText(CScintillaMDIView* view, const QByteArray& text)
    {
        const long at = long(view->GetCtrl().GetText().indexOf(text));
        ASSERT_GE(at, 0);
        view->GetCtrl().send(B::SCI_SETSEL, uintptr_t(at), at + text.size());
    }
    // Starts debugging page.html with a breakpoint marker on lib.js line 3 and waits for its break.
    void DebugToTheBreakpoint()
    {
        CScintillaMDIView* libView = Open(lib);
        ASSERT_TRUE(libView);
        libView->GoToLine(2);
        ASSERT_TRUE(Command(kIdToggleBreakpoint));
        ASSERT_TRUE(HasMarker(libView, 2, kMarkerBreakpoint));
        ASSERT_TRUE(Open(page));
        ASSERT_TRUE(Command(kIdStartDebug));
        ASSERT_TRUE(WaitFor([&] { return D().IsConnected(); }, 60000)) << links.join('\n').toStdString();
        ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && !C().GetBreakPath().isEmpty(); }));
    }
    // The session's state, for failure messages.
    std::string Where()
    {
        QString title;
        int line = -1;
        if (D().IsAtBreak())
            D().GetBreakLocation(title, line);
        return QString("state %1 break %2:%3 marker path %4 messages %5")
            .arg(int(C().GetSessionState()))
            .arg(title)
            .arg(line)
            .arg(C().GetBreakPath())
            .arg(prompt.messages.isEmpty() ? QString() : prompt.messages.last().text)
            .toStdString();
    }
    QString LastOutput()
    {
        CBuildList* list = F()->GetOutputList();
        return list->GetCount() ? list->GetText(list->GetCount() - 1) : QString();
    }

    QTemporaryDir dir;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
    QStringList links;
    QString page, lib;
};
}

TEST_F(Debugger, ASessionFromStartDebugToStop)
{
    DebugToTheBreakpoint();
    // The page is the one application; the break shows lib.js with marker 3 on line 3.
    ASSERT_EQ(D().GetApplicationCount(), 1);
    EXPECT_EQ(D().GetApplicationName(0), QUrl::fromLocalFile(page).toString());
    EXPECT_TRUE(links.contains("3 " + QUrl::fromLocalFile(page).toString())) << links.join('\n').toStdString();
    CScintillaMDIView* libView = Active();
    ASSERT_TRUE(libView);
    EXPECT_EQ(libView->GetDocPathName(), lib);
    EXPECT_EQ(MarkerLine(libView, kMarkerCurrentLine), 2);
    EXPECT_EQ(C().GetBreakPath(), lib);
    EXPECT_FALSE(Enabled(kIdStopDebugging));
    EXPECT_TRUE(Enabled(kIdContinue));
    EXPECT_FALSE(Enabled(kIdStartDebug));

    // Inspect Variable on " n ": the trimmed expression and its value.
    SelectText(libView, " n ");
    ASSERT_TRUE(Command(kIdInspectVariable));
    EXPECT_TRUE(QRegularExpression("^n = \\d+$").match(LastOutput()).hasMatch()) << LastOutput().toStdString();

    // Step Over: marker 3 on the next line.
    ASSERT_TRUE(Command(kIdStepOver));
    ASSERT_TRUE(WaitFor([&] { return MarkerLine(libView, kMarkerCurrentLine) == 3; }, 10000)) << Where();
    EXPECT_EQ(D().GetBreakpointCount(), 1);

    // Run to Cursor: stops at the caret line and leaves no breakpoint behind.
    libView->GoToLine(4);
    ASSERT_TRUE(Command(kIdRunToCursor));
    ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && MarkerLine(libView, kMarkerCurrentLine) == 4; }, 10000));
    QString title;
    int line = -1;
    D().GetBreakLocation(title, line);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(D().GetBreakpointCount(), 1);
    EXPECT_EQ(D().FindBreakpoint(lib, 4), -1);

    // The marker's removal while connected removes the session breakpoint; Continue resumes.
    libView->GoToLine(2);
    ASSERT_TRUE(Command(kIdToggleBreakpoint));
    EXPECT_FALSE(HasMarker(libView, 2, kMarkerBreakpoint));
    EXPECT_EQ(D().GetBreakpointCount(), 0);
    ASSERT_TRUE(Command(kIdContinue));
    EXPECT_EQ(MarkerLine(libView, kMarkerCurrentLine), -1);
    WaitFor([] { return false; }, 700); // a few ticks pass
    EXPECT_EQ(C().GetSessionState(), DebugSessionState::Running);
    EXPECT_TRUE(Enabled(kIdStopDebugging));
    EXPECT_FALSE(Enabled(kIdContinue));

    // Add to Watch while running: a watch without a value.
    SelectText(libView, "count");
    ASSERT_TRUE(Command(kIdAddToWatch));
    ASSERT_EQ(C().Watches().GetCount(), 1);
    EXPECT_EQ(C().Watches().GetWatch(0).expression, "count");
    EXPECT_EQ(C().Watches().GetWatch(0).value, "");

    // Break pauses within a tick; the watch gets its value.
    ASSERT_TRUE(Command(kIdBreak));
    ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && !C().GetBreakPath().isEmpty(); }, 2000));
    EXPECT_TRUE(QRegularExpression("^\\d+$").match(C().Watches().GetWatch(0).value).hasMatch());
    ASSERT_TRUE(Command(kIdContinue));
    ASSERT_TRUE(WaitFor([&] { return !D().IsAtBreak(); }, 5000));

    // Closing the program while connected is refused.
    prompt.messages.clear();
    EXPECT_FALSE(F()->close());
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Please terminate the debugging session before closing the program");

    // Stop sends code 5; Pavilo answers with code 4 and ends.
    const qint64 pid = BrowserPid();
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(Command(kIdStopDebugging));
    EXPECT_FALSE(D().IsConnected());
    ASSERT_TRUE(WaitFor([&] { return links.contains("4 disconnect"); }, 10000)) << links.join('\n').toStdString();
    EXPECT_TRUE(WaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000));
    EXPECT_TRUE(prompt.messages.size() == 1);
}

TEST_F(Debugger, ABrowserKilledAtABreakEndsTheSessionCleanly)
{
    DebugToTheBreakpoint();
    CScintillaMDIView* libView = Active();
    ASSERT_TRUE(libView);
    // A page-load report of the page under debugging (the browser reloaded it) leaves
    // the session as it is, without a word.
    C().AttachToLoadedPage();
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(D().IsAtBreak());
    prompt.messages.clear();

    const qint64 pid = BrowserPid();
    ASSERT_NE(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return !D().IsConnected(); }, 15000));
    ASSERT_TRUE(WaitFor([&] { return MarkerLine(libView, kMarkerCurrentLine) == -1; }, 5000));
    EXPECT_EQ(C().GetSessionState(), DebugSessionState::NotConnected);
    EXPECT_TRUE(LastOutput().contains("closed the debugging connection")) << LastOutput().toStdString();
    EXPECT_TRUE(prompt.messages.isEmpty());
    // The breakpoint marker stays; the program closes again.
    EXPECT_TRUE(HasMarker(libView, 2, kMarkerBreakpoint));
    EXPECT_TRUE(Enabled(kIdStartDebug));
}

TEST_F(Debugger, WithoutABrowserAndOnAScriptFileNothingStarts)
{
    // No browser on the port: an empty list and no message, also for the attach.
    D().SetPort(FreeLoopbackPort());
    D().SetTargetPath(page);
    EXPECT_TRUE(D().RefreshApplications());
    EXPECT_EQ(D().GetApplicationCount(), 0);
    int offered = -1;
    prompt.dialogHandlers["130"] = [&](QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>("1001");
        offered = tree ? tree->topLevelItemCount() : -1;
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(Enabled(kIdConnectDebugger));
    EXPECT_FALSE(Enabled(kIdBreak));
    ASSERT_TRUE(Command(kIdConnectDebugger));
    EXPECT_EQ(offered, 0);
    C().AttachToLoadedPage();
    EXPECT_FALSE(D().IsConnected());
    EXPECT_TRUE(prompt.messages.isEmpty());

    // Start Debug on a script file.
    ASSERT_TRUE(Open(lib));
    ASSERT_TRUE(Command(kIdStartDebug));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "The browser cannot view .js files");
    EXPECT_FALSE(WaitFor([] { return BrowserPid() != 0; }, 1500));
}

TEST_F(Debugger, ConnectDebuggerAttachesToTheChosenPage)
{
    // The browser runs on the session's port, without Start Debug's target.
    const quint16 port = FreeLoopbackPort();
    D().SetPort(port);
    ASSERT_TRUE(StartCompanionBrowser(page, port));
    const QString url = QUrl::fromLocalFile(page).toString();
    ASSERT_TRUE(WaitFor([&] { return links.contains("3 " + url); }, 60000));
    WaitFor([] { return false; }, 300); // the attach after the report finds no target
    EXPECT_FALSE(D().IsConnected());
    QStringList offered;
    bool rootDisablesOk = false;
    prompt.dialogHandlers["130"] = [&](QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>("1001");
        auto* ok = dialog.findChild<QPushButton*>("1");
        if (!tree || !ok || tree->topLevelItemCount() == 0)
            return int(QDialog::Rejected);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            offered << tree->topLevelItem(i)->text(0);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        tree->setCurrentItem(root);
        rootDisablesOk = !ok->isEnabled();
        if (root->childCount() == 0)
            return int(QDialog::Rejected);
        tree->setCurrentItem(root->child(0));
        EXPECT_EQ(root->child(0)->text(0), url);
        ok->click();
        return dialog.result();
    };
    ASSERT_TRUE(Command(kIdConnectDebugger));
    EXPECT_EQ(offered, QStringList{url});
    EXPECT_TRUE(rootDisablesOk);
    EXPECT_TRUE(D().IsConnected());
    EXPECT_FALSE(Enabled(kIdConnectDebugger));
    EXPECT_TRUE(Enabled(kIdBreak));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

namespace {
// tick(n) with an object, a self-referencing object and a caller; the breakpoint line stays line 3.
constexpr char kObjectLib[] = "var count = 0;\n"
                              "function tick(n) { var obj = {x: 1, s: \"a\", inner: {y: 2}}; var me = {}; me.self = me;\n"
                              "    count = n + obj.x;\n"
                              "    var next = n + 1;\n"
                              "    return next;\n"
                              "}\n"
                              "function outer(n) { return tick(n); }\n"
                              "var n = 0;\n"
                              "setInterval(function () { n = outer(n); }, 200);\n";

QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    return nullptr;
}

QTreeWidgetItem* Root(QTreeWidget* tree, const QString& name)
{
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name)
            return tree->topLevelItem(i);
    return nullptr;
}

QStringList TimedMessages(QWidget* over)
{
    QStringList texts;
    for (CTimedMsgDlg* notice : over->findChildren<CTimedMsgDlg*>())
        texts << notice->Text();
    return texts;
}

void Click(QWidget* window, int id)
{
    auto* button = window->findChild<QPushButton*>(QString::number(id));
    ASSERT_TRUE(button) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}
}

TEST_F(Debugger, TheWindowsShowTheBreakAndTheWatches)
{
    testenv::WriteFile(lib, kObjectLib);
    // Watches before the break: the expression stays empty; a second add is refused.
    ASSERT_TRUE(Command(kIdWatch));
    CWatchDlg* watch = C().WatchWindow(false);
    ASSERT_TRUE(watch && watch->isVisible());
    C().AddWatch("obj.x + 1");
    C().AddWatch("obj.x + 1");
    ASSERT_EQ(watch->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(watch->Tree()->topLevelItem(0)->text(1), "");
    EXPECT_EQ(TimedMessages(watch), QStringList{"obj.x + 1 is already in the watch list"});

    DebugToTheBreakpoint();
    ASSERT_EQ(watch->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(watch->Tree()->topLevelItem(0)->text(1), "2");

    // Variables: the locals of tick; an object's members are read as its item opens.
    ASSERT_TRUE(Command(kIdViewLocals));
    CVariablesDialog* vars = C().VariablesWindow(false);
    ASSERT_TRUE(vars && vars->isVisible());
    QTreeWidget* tree = vars->Tree();
    ASSERT_TRUE(Root(tree, "n")) << Where();
    QTreeWidgetItem* obj = Root(tree, "obj");
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->childCount(), 0);
    EXPECT_EQ(obj->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    obj->setExpanded(true);
    EXPECT_EQ(Child(obj, "x") ? Child(obj, "x")->text(1) : "-", "1");
    EXPECT_EQ(Child(obj, "s") ? Child(obj, "s")->text(1) : "-", "\"a\"");
    ASSERT_TRUE(Child(obj, "inner"));
    EXPECT_EQ(Child(obj, "inner")->childCount(), 0);
    Child(obj, "inner")->setExpanded(true);
    EXPECT_EQ(Child(Child(obj, "inner"), "y") ? Child(Child(obj, "inner"), "y")->text(1) : "-", "2");
    Root(tree, "me")->setExpanded(true);
    // The cycle opens level by level as the user opens it.
    QTreeWidgetItem* self = Child(Root(tree, "me"), "self");
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(self) << level;
        self->setExpanded(true);
        self = Child(self, "self");
    }
    EXPECT_TRUE(self);
    // Add to Watch of a member item adds the member's name.
    tree->setCurrentItem(Child(obj, "inner"));
    Click(vars, 1124);
    EXPECT_TRUE(Root(watch->Tree(), "inner"));

    // Stack Frames: tick's frame and its caller; Show me! blinks marker 3 on the caller's line.
    ASSERT_TRUE(Command(kIdViewStackFrames));
    CStackFramesDialog* stacks = C().StackFramesWindow(false);
    ASSERT_TRUE(stacks && stacks->isVisible());
    auto* frames = stacks->findChild<QComboBox*>("1005");
    ASSERT_TRUE(frames);
    ASSERT_GE(frames->count(), 2);
    const QString libUrl = QUrl::fromLocalFile(lib).toString();
    EXPECT_EQ(frames->itemText(0), libUrl + " [3]");
    EXPECT_EQ(frames->itemText(1), libUrl + " [7]");
    EXPECT_TRUE(Root(stacks->Tree(), "obj"));
    frames->setCurrentIndex(1);
    EXPECT_FALSE(Root(stacks->Tree(), "obj"));
    EXPECT_TRUE(Root(stacks->Tree(), "n"));
    Click(stacks, 1127);
    CScintillaMDIView* libView = FindEditorView(lib);
    ASSERT_TRUE(libView);
    EXPECT_TRUE(HasMarker(libView, 6, kMarkerCurrentLine));
    EXPECT_FALSE(HasMarker(libView, 2, kMarkerCurrentLine));

    // Remove All drops every watch.
    Click(watch, 1107);
    EXPECT_EQ(watch->Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(C().Watches().GetCount(), 0);
}

TEST_F(Debugger, TheBreakpointsDialogAppliesItsListAtABreak)
{
    DebugToTheBreakpoint();
    CScintillaMDIView* libView = FindEditorView(lib);
    ASSERT_TRUE(libView);
    ASSERT_EQ(D().GetBreakpointCount(), 1);
    QStringList listed;
    prompt.dialogHandlers["207"] = [&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("1104");
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? " on" : " off");
        Click(&dialog, 1108);
        Click(&dialog, 1);
        return dialog.result();
    };
    ASSERT_TRUE(Command(kIdBreakpoints));
    EXPECT_EQ(listed, QStringList{lib + " [3] on"});
    EXPECT_TRUE(HasMarker(libView, 2, kMarkerDisabledBreakpoint));
    EXPECT_FALSE(HasMarker(libView, 2, kMarkerBreakpoint));
    EXPECT_EQ(D().GetBreakpointCount(), 0);

    // Enable all, then Cancel: nothing changes.
    listed.clear();
    prompt.dialogHandlers["207"] = [&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("1104");
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? " on" : " off");
        Click(&dialog, 1106);
        Click(&dialog, 2);
        return dialog.result();
    };
    ASSERT_TRUE(Command(kIdBreakpoints));
    EXPECT_EQ(listed, QStringList{lib + " [3] off"});
    EXPECT_TRUE(HasMarker(libView, 2, kMarkerDisabledBreakpoint));

    // Enable all + OK brings the session breakpoint back; Remove all + OK leaves none.
    prompt.dialogHandlers["207"] = [&](QDialog& dialog) {
        Click(&dialog, 1106);
        Click(&dialog, 1);
        return dialog.result();
    };
    ASSERT_TRUE(Command(kIdBreakpoints));
    EXPECT_TRUE(HasMarker(libView, 2, kMarkerBreakpoint));
    EXPECT_EQ(D().GetBreakpointCount(), 1);
    prompt.dialogHandlers["207"] = [&](QDialog& dialog) {
        Click(&dialog, 1107);
        auto* remove = dialog.findChild<QPushButton*>("1103");
        EXPECT_FALSE(remove && remove->isEnabled());
        Click(&dialog, 1);
        return dialog.result();
    };
    ASSERT_TRUE(Command(kIdBreakpoints));
    EXPECT_EQ(MarkerLine(libView, kMarkerBreakpoint), -1);
    EXPECT_EQ(MarkerLine(libView, kMarkerDisabledBreakpoint), -1);
    EXPECT_EQ(D().GetBreakpointCount(), 0);
}

TEST_F(Debugger, WindowPlacementsAreKeptAndVariablesNeedABreak)
{
    ASSERT_TRUE(Command(kIdViewLocals));
    CVariablesDialog* vars = C().VariablesWindow(false);
    ASSERT_TRUE(vars);
    // Running or not connected: Update empties the tree and says why.
    vars->findChild<QCheckBox*>("1126")->setChecked(false);
    Click(vars, 1099);
    EXPECT_EQ(vars->Tree()->topLevelItemCount(), 0);
    ASSERT_EQ(TimedMessages(vars).size(), 1);
    EXPECT_TRUE(TimedMessages(vars)[0].contains("before variables can be updated"));

    for (int id : {kIdViewLocals, kIdViewStackFrames, kIdWatch}) {
        if (id != kIdViewLocals) {
            ASSERT_TRUE(Command(id));
        }
        QWidget* window = id == kIdViewLocals       ? static_cast<QWidget*>(C().VariablesWindow(false))
                          : id == kIdViewStackFrames ? static_cast<QWidget*>(C().StackFramesWindow(false))
                                                     : static_cast<QWidget*>(C().WatchWindow(false));
        ASSERT_TRUE(window && window->isVisible());
        window->setGeometry(120 + id % 7, 140, 433, 322);
        WaitFor([] { return false; }, 50);
        delete window;
    }
    for (const char* section : {"Vars", "Stacks", "Watch"}) {
        CRect rect;
        EXPECT_TRUE(theSettings.GetRect(section, "Placement", rect)) << section;
        EXPECT_EQ(rect.Width(), 433) << section;
    }
    // A window made again (as after a restart) takes its stored place.
    ASSERT_TRUE(Command(kIdWatch));
    EXPECT_EQ(C().WatchWindow(false)->geometry(), QRect(120 + kIdWatch % 7, 140, 433, 322));
}

TEST_F(Debugger, ClearAllEndsTheBreaksAndTheBrowserClosingMidSessionLeavesTheProgramAnswering)
{
    DebugToTheBreakpoint();
    CScintillaMDIView* libView = Active();
    ASSERT_TRUE(libView);
    ASSERT_EQ(libView->GetDocPathName(), lib);
    // Clear All Breakpoints at the break: the markers go, and so do the page's breakpoints.
    ASSERT_TRUE(Command(kIdClearAllBreakpoints));
    EXPECT_EQ(MarkerLine(libView, kMarkerBreakpoint), -1);
    EXPECT_EQ(D().GetBreakpointCount(), 0);
    ASSERT_TRUE(Command(kIdContinue));
    WaitFor([] { return false; }, 1000); // five ticks pass the old line
    EXPECT_EQ(C().GetSessionState(), DebugSessionState::Running) << Where();
    EXPECT_TRUE(Enabled(kIdStopDebugging));

    // The browser's window closes while the page runs: it reports "disconnect" and waits
    // for the answer. A menu command chosen right then runs at once.
    QAction* watch = platform::FindMenuAction(F()->menuBar(), kIdWatch);
    ASSERT_TRUE(watch);
    QElapsedTimer clock;
    qint64 reported = -1, answered = -1;
    QObject::connect(F(), &CMainFrame::linkMessageReceived, F(), [&](quint32 code, const QString&) {
        if (code != LINK_CODE_DISCONNECT || reported >= 0)
            return;
        reported = clock.elapsed();
        QTimer::singleShot(0, F(), [&] {
            watch->trigger();
            answered = clock.elapsed();
        });
    });
    const qint64 pid = BrowserPid();
    ASSERT_NE(pid, 0);
    QString path;
    LinkWindow browser = 0;
    ASSERT_TRUE(LookupAppLink("PVL", path, browser));
    clock.start();
    // The browser's close request, as its close box gives it.
    EXPECT_TRUE(SendAppCommand(F()->GetLinkWindow(), browser, LINK_CODE_CLOSE, "close"));
    ASSERT_TRUE(WaitFor([&] { return answered >= 0; }, 40000)) << links.join('\n').toStdString();
    EXPECT_LT(answered - reported, 1000) << "the program did not answer the menu for " << answered - reported << " ms";
    EXPECT_TRUE(C().WatchWindow(false) && C().WatchWindow(false)->isVisible());
    ASSERT_TRUE(WaitFor([&] { return !D().IsConnected(); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 10000));
    EXPECT_TRUE(Enabled(kIdStartDebug));
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.value(0).text.toStdString();
}

namespace {
// A page whose script runs at its top level and in its onload handler; line 4 is blank,
// line 8 lies in a catch block, and a timer throws an error nobody catches on line 10.
constexpr char kLoadPage[] = "<!DOCTYPE html><html><head><title>Loaded</title><script src=\"app.js\"></script>"
                             "</head><body onload=\"start()\">loading</body></html>";
constexpr char kLoadScript[] = "var started = 0;\n"
                               "function start() {\n"
                               "    var local1 = 5;\n"
                               "    started = 1;\n"
                               "\n"
                               "    started = 2;\n"
                               "    try { throw new Error(\"inner\"); } catch (caught) {\n"
                               "        let inBlock = caught.message + local1;\n"
                               "        started = 3;\n"
                               "    }\n"
                               "    setTimeout(function () { started.boom(); }, 0);\n"
                               "}\n";

int RootIndex(QTreeWidget* tree, const QString& name)
{
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name)
            return i;
    return -1;
}
}

TEST_F(Debugger, TheFirstLoadBreaksAndTheBreaksShowWhatTheEngineSees)
{
    const QString loadPage = QDir(dir.path()).filePath("load.html");
    const QString app_js = QDir(dir.path()).filePath("app.js");
    testenv::WriteFile(loadPage, kLoadPage);
    testenv::WriteFile(app_js, kLoadScript);
    CScintillaMDIView* appView = Open(app_js);
    ASSERT_TRUE(appView);
    for (int line : {0, 3, 4, 8}) {
        appView->GoToLine(line);
        ASSERT_TRUE(Command(kIdToggleBreakpoint));
    }
    ASSERT_TRUE(Open(loadPage));
    ASSERT_TRUE(Command(kIdStartDebug));
    const auto breakLine = [&] {
        QString title;
        int line = -1;
        if (D().IsAtBreak() && !C().GetBreakPath().isEmpty())
            D().GetBreakLocation(title, line);
        return line;
    };
    const auto continueTo = [&](int line) {
        ASSERT_TRUE(Command(kIdContinue)) << line;
        ASSERT_TRUE(WaitFor([&] { return breakLine() == line; }, 10000)) << line << ": " << Where();
    };

    // Top-level code and the onload handler break on the first load.
    ASSERT_TRUE(WaitFor([&] { return breakLine() == 0; }, 60000)) << Where() << links.join('\n').toStdString();
    EXPECT_EQ(C().GetBreakPath(), app_js);
    // The breakpoint on the blank line sits where the engine put it: the next line with code.
    EXPECT_TRUE(WaitFor([&] { return HasMarker(appView, 5, kMarkerBreakpoint); }, 5000));
    EXPECT_FALSE(HasMarker(appView, 4, kMarkerBreakpoint));
    continueTo(3);
    continueTo(5);
    EXPECT_EQ(MarkerLine(appView, kMarkerCurrentLine), 5);

    // In the catch block: the block's and the catch's variables come first, then the function's.
    continueTo(8);
    ASSERT_TRUE(Command(kIdViewLocals));
    CVariablesDialog* vars = C().VariablesWindow(false);
    ASSERT_TRUE(vars);
    vars->Refresh(false);
    const int inBlock = RootIndex(vars->Tree(), "inBlock"), caught = RootIndex(vars->Tree(), "caught"),
              local = RootIndex(vars->Tree(), "local1");
    EXPECT_GE(inBlock, 0);
    EXPECT_GT(caught, inBlock);
    EXPECT_GT(local, caught);
    QTreeWidgetItem* blockItem = vars->Tree()->topLevelItem(inBlock);
    EXPECT_EQ(blockItem ? blockItem->text(1) : QString(), "\"inner5\"");
    ASSERT_TRUE(Command(kIdViewStackFrames));
    CStackFramesDialog* stacks = C().StackFramesWindow(false);
    ASSERT_TRUE(stacks);
    EXPECT_GE(RootIndex(stacks->Tree(), "caught"), 0);

    // A watch whose expression throws shows the error's one-line message.
    C().AddWatch("nosuch.x");
    CWatchDlg* watch = C().WatchWindow(false);
    ASSERT_TRUE(watch);
    QTreeWidgetItem* item = watch->Tree()->topLevelItem(RootIndex(watch->Tree(), "nosuch.x"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(1), "ReferenceError: nosuch is not defined");

    // An error nobody catches stops the page on the line that threw it, and says what it was.
    ASSERT_TRUE(Command(kIdContinue));
    ASSERT_TRUE(WaitFor([&] { return breakLine() == 10; }, 10000)) << Where();
    EXPECT_EQ(MarkerLine(appView, kMarkerCurrentLine), 10);
    EXPECT_TRUE(LastOutput().contains("TypeError")) << LastOutput().toStdString();
    EXPECT_TRUE(LastOutput().contains("app.js(11)")) << LastOutput().toStdString();
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.value(0).text.toStdString();
    // The error's Output line jumps like a tool's error line: F4 (next error) from another window.
    ASSERT_TRUE(Open(loadPage));
    ASSERT_TRUE(Command(ID_ERROR_NEXT));
    ASSERT_TRUE(Active());
    EXPECT_EQ(Active()->GetDocPathName(), app_js);
    EXPECT_EQ(Active()->GetCaretLine(), 10);
    // And a double-click on the line itself.
    Active()->GoToLine(0);
    ASSERT_TRUE(Open(loadPage));
    CBuildList* out = F()->GetOutputList();
    const int last = out->GetCount() - 1;
    out->SelectLine(last);
    QTest::mouseDClick(out->viewport(), Qt::LeftButton, {}, out->LineRect(last).center());
    WaitFor([] { return false; }, 50);
    ASSERT_TRUE(Active());
    EXPECT_EQ(Active()->GetDocPathName(), app_js);
    EXPECT_EQ(Active()->GetCaretLine(), 10);
}

namespace {
// kLib with a line without code (line 4) before the return.
constexpr char kBlankLineLib[] = "var count = 0;\n"
                                 "function tick(n) {\n"
                                 "    count = n + 0;\n"
                                 "    var next = n + 1;\n"
                                 "\n"
                                 "    return next;\n"
                                 "}\n"
                                 "var n = 0;\n"
                                 "setInterval(function () { n = tick(n); }, 200);\n";

bool Listening(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    return s.waitForConnected(1000);
}
}

TEST_F(Debugger, WatchingTheWindowLeavesTheProgramAnsweringAtEveryStep)
{
    ASSERT_TRUE(Command(kIdWatch));
    C().AddWatch("window");
    C().AddWatch("this");
    ASSERT_TRUE(Command(kIdViewLocals));
    DebugToTheBreakpoint();
    CWatchDlg* watch = C().WatchWindow(false);
    ASSERT_TRUE(watch);
    QTreeWidgetItem* win = Root(watch->Tree(), "window");
    ASSERT_TRUE(win);
    EXPECT_EQ(win->text(1), "Window");
    EXPECT_EQ(Root(watch->Tree(), "this") ? Root(watch->Tree(), "this")->text(1) : QString(), "Window");
    // Nothing of the window is read before its item opens.
    EXPECT_EQ(win->childCount(), 0);
    CScintillaMDIView* libView = Active();
    ASSERT_TRUE(libView);

    // A timer runs through each step: the event loop keeps turning while the browser
    // steps and the windows fill again (before, every step stood still for seconds).
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    for (int step = 0; step < 2; ++step) {
        const int from = MarkerLine(libView, kMarkerCurrentLine);
        clock.start();
        last = 0;
        longest = 0;
        ticker.start();
        ASSERT_TRUE(Command(kIdStepOver));
        ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && MarkerLine(libView, kMarkerCurrentLine) == from + 1; },
                            10000))
            << Where();
        WaitFor([] { return false; }, 50);
        ticker.stop();
        RecordProperty("longest_pause_ms_step_" + std::to_string(step), int(longest));
        // Generous for a loaded machine; the measured pause is recorded above.
        EXPECT_LT(longest, 1000) << "the event loop stood still for " << longest << " ms";
        EXPECT_TRUE(Enabled(kIdStepOver));
    }
    // Opened by the user: the window's own members, one level at a time.
    win = Root(watch->Tree(), "window");
    ASSERT_TRUE(win);
    win->setExpanded(true);
    QTreeWidgetItem* document = Child(win, "document");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->childCount(), 0);
    document->setExpanded(true);
    EXPECT_TRUE(Child(document, "location") || document->childCount() > 0);
}

TEST_F(Debugger, AnEditedScriptBreaksWhereItsCodeNowStands)
{
    DebugToTheBreakpoint();
    CScintillaMDIView* libView = Active();
    ASSERT_TRUE(libView);
    // A line added at the top, not saved: the browser still runs the text it loaded.
    libView->GetCtrl().send(B::SCI_INSERTTEXT, 0, "// added\n");
    EXPECT_TRUE(HasMarker(libView, 3, kMarkerBreakpoint));
    ASSERT_TRUE(Command(kIdStepOver));
    ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && MarkerLine(libView, kMarkerCurrentLine) == 4; }, 10000))
        << Where();
    QString title;
    int line = -1;
    D().GetBreakLocation(title, line);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(libView->GetCaretLine(), 4);

    // A breakpoint on "return next;" (now editor line 6) is the browser's line 5.
    libView->GoToLine(5);
    ASSERT_TRUE(Command(kIdToggleBreakpoint));
    EXPECT_TRUE(HasMarker(libView, 5, kMarkerBreakpoint));
    EXPECT_GE(D().FindBreakpoint(lib, 4), 0);
    ASSERT_TRUE(Command(kIdContinue));
    ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && MarkerLine(libView, kMarkerCurrentLine) == 5; }, 10000))
        << Where();
    // The next tick stops at the first breakpoint, shown where its line now stands.
    ASSERT_TRUE(Command(kIdContinue));
    ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && MarkerLine(libView, kMarkerCurrentLine) == 3; }, 10000))
        << Where();

    // The added line is no line of the page's script: no breakpoint, no marker, and the status bar says why.
    libView->GoToLine(0);
    ASSERT_TRUE(Command(kIdToggleBreakpoint));
    EXPECT_FALSE(HasMarker(libView, 0, kMarkerBreakpoint));
    EXPECT_EQ(D().GetBreakpointCount(), 2);
    EXPECT_EQ(F()->GetStatusPane(0)->text(), "The script changed since the page loaded");

    // The line the browser stops at changed: the arrow stands where it was, and the status bar says so.
    const long start = long(libView->GetCtrl().PositionFromLine(3));
    const long end = long(libView->GetCtrl().send(B::SCI_GETLINEENDPOSITION, 3));
    libView->GetCtrl().send(B::SCI_SETSEL, uintptr_t(start), end);
    libView->GetCtrl().send(B::SCI_REPLACESEL, 0, "    count = n + 2;");
    ASSERT_TRUE(Command(kIdContinue));
    ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && MarkerLine(libView, kMarkerCurrentLine) == 5; }, 10000))
        << Where();
    F()->SetStatusText(QString());
    ASSERT_TRUE(Command(kIdContinue));
    ASSERT_TRUE(WaitFor([&] { return D().IsAtBreak() && MarkerLine(libView, kMarkerCurrentLine) == 3; }, 10000))
        << Where();
    D().GetBreakLocation(title, line);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(F()->GetStatusPane(0)->text(), "The script changed since the page loaded");
}

TEST_F(Debugger, ABlankLineToggledAgainLeavesNoMarkerWithoutABreakpoint)
{
    testenv::WriteFile(lib, kBlankLineLib);
    DebugToTheBreakpoint();
    CScintillaMDIView* libView = Active();
    ASSERT_TRUE(libView);
    ASSERT_EQ(D().GetBreakpointCount(), 1);
    // Every marker stands for a breakpoint of the session.
    const auto markersMatchTheSession = [&] { return CollectBreakpointEntries().size() == D().GetBreakpointCount(); };
    for (int round = 0; round < 2; ++round) {
        // On the blank line: the marker goes where the browser put the breakpoint.
        libView->GoToLine(4);
        ASSERT_TRUE(Command(kIdToggleBreakpoint)) << round;
        ASSERT_TRUE(WaitFor([&] { return HasMarker(libView, 5, kMarkerBreakpoint); }, 5000)) << round;
        EXPECT_FALSE(HasMarker(libView, 4, kMarkerBreakpoint)) << round;
        EXPECT_EQ(D().GetBreakpointCount(), 2) << round;
        EXPECT_TRUE(markersMatchTheSession()) << round;
        // The same line again: that breakpoint and its marker go.
        libView->GoToLine(4);
        ASSERT_TRUE(Command(kIdToggleBreakpoint)) << round;
        EXPECT_FALSE(HasMarker(libView, 4, kMarkerBreakpoint)) << round;
        EXPECT_FALSE(HasMarker(libView, 5, kMarkerBreakpoint)) << round;
        EXPECT_EQ(D().GetBreakpointCount(), 1) << round;
        EXPECT_TRUE(markersMatchTheSession()) << round;
    }
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.value(0).text.toStdString();
}

TEST_F(Debugger, EndingTheProgramMidSessionLeavesNoBrowserPortOrSocket)
{
    DebugToTheBreakpoint();
    const qint64 pid = BrowserPid();
    ASSERT_NE(pid, 0);
    const quint16 port = D().GetPort();
    const QString relay = CompanionDebugRelayPath(port);
    const QString link = LinkEndpointPath(LinkWindow(pid));
    ASSERT_TRUE(QFileInfo::exists(relay));
    ASSERT_TRUE(QFileInfo::exists(link));
    // SIGTERM, as a logout or a kill sends it.
    app->InstallSessionHandlers();
    ::raise(SIGTERM);
    ASSERT_TRUE(WaitFor([&] { return ::kill(pid_t(pid), 0) != 0; }, 20000));
    EXPECT_FALSE(QFileInfo::exists(relay));
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_FALSE(Listening(port));
}
