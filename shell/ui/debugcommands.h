#pragma once
// The page script debugger's commands: Start Debug, Connect, Break, Continue, the
// steps, Run to Cursor, Stop, the breakpoint markers, Inspect Variable and Add to
// Watch, the attach after the companion browser has loaded the page, and the
// reaction to a break (the file opened at the line, marker 3 on it). Installed into
// the main frame and every code view at start-up.
#include "editor/ui/codeviewextension.h"
#include "langtools/debugcommandstate.h"
#include "langtools/debugwatchlist.h"
#include "langtools/jsdebugger.h"
#include "langtools/linemap.h"
#include "shell/ui/debugwindows.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class CMainFrame;
class CScintillaMDIView;
class IDebugEndpoint;
class QTimer;

class CDebugCommands : public QObject, public ICodeViewExtension {
    Q_OBJECT
public:
    explicit CDebugCommands(std::unique_ptr<IDebugEndpoint> endpoint);
    ~CDebugCommands() override;

    CJSDebugger& Debugger() { return *m_debugger; }
    CDebugWatchList& Watches() { return m_watches; }
    DebugSessionState GetSessionState() const;
    // The file whose view carries the current-line marker; empty when none.
    const QString& GetBreakPath() const { return m_breakPath; }
    // ICodeViewExtension: Start Debug, Toggle and Clear All Breakpoints, Run to
    // Cursor, Inspect Variable, Add to Watch.
    QList<int> CommandIds() const override;
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override;
    // The main frame's debug commands and the debugger's help.
    bool OnFrameCommand(int id, CCmdTarget::Kind kind, CCmdUI* ui);

    void OnStartDebug(CScintillaMDIView& view);
    void OnToggleBreakpoint(CScintillaMDIView& view);
    void OnClearAllBreakpoints(CScintillaMDIView& view);
    void OnRunToCursor(CScintillaMDIView& view);
    void OnInspectVariable(CScintillaMDIView& view);
    void OnAddToWatch(CScintillaMDIView& view);
    void OnConnectDebugger();
    void OnBreak();
    void OnDebugContinue();
    void OnStep(int id);
    void OnDebugStop();
    // The companion browser reports that it closes: the session ends, nothing is sent back.
    void OnBrowserClosing();
    // Runs to the line of the file as the editor shows it now.
    void RunToLocation(const QString& path, int editorLine);

    // Timer 281: attaches to the application showing the target page.
    void AttachToLoadedPage();
    void AttachDebugApplication(int index);
    // Every enabled-breakpoint marker of the open code documents becomes a session breakpoint.
    void SetBreakpointsInDebugger();
    void ClearCurrentLineMarker();
    // Add to Watch of the code view and of the windows: the Watch window shows it.
    void AddWatch(const QString& name);
    // The file of a document address (the local server's addresses below its root).
    QString DocumentPathOf(const QString& url);
    // The windows, created on first use (nullptr without a main window).
    CStackFramesDialog* StackFramesWindow(bool create = true);
    CVariablesDialog* VariablesWindow(bool create = true);
    CWatchDlg* WatchWindow(bool create = true);

signals:
    // The break reaction has shown the break line (or found nothing to show).
    void breakShown();
    // The watch list changed (a watch added, values of a break).
    void watchesChanged();

private:
    void OnDebuggerBreak();
    void OnSessionEnded(const QString& reason);
    void OnBreakpointMoved(const QString& url, int fromLine, int toLine);
    // Start Debug: attaches to the browser's empty page, sets the breakpoints, then opens the page.
    void PollStartedBrowser();
    void StopStartPoll();
    // Makes the session's breakpoint at the place match the marker there; false when
    // a wanted breakpoint on a document of the page could not be set.
    bool SyncBreakpoint(CScintillaMDIView& view, int editorLine, bool wanted);
    // The browser's lines of the view's file against its text now (no edits when the
    // file is no script the page loaded).
    CLineMap LineMapOf(CScintillaMDIView* view);
    void SayScriptChanged();
    // Runs a command; a debugger error becomes a message box.
    void Guard(const std::function<void()>& work);
    // The trimmed selection, else what the user types; false on Cancel.
    bool GetExpressionText(CScintillaMDIView& view, QString& text);
    void ApplyLocalServer();
    // The running main window; the session is bound to it.
    CMainFrame* Frame();

    std::unique_ptr<IDebugEndpoint> m_endpoint;
    std::unique_ptr<CJSDebugger> m_debugger;
    CDebugWatchList m_watches;
    DebugWindowSession m_windowSession; // what the windows are given
    QPointer<CMainFrame> m_frame;
    QString m_breakPath;
    QString m_runToBreakpoint; // the browser's id of Run to Cursor's temporary breakpoint
    QPointer<CStackFramesDialog> m_stackWindow;
    QPointer<CVariablesDialog> m_varsWindow;
    QPointer<CWatchDlg> m_watchWindow;
    int m_breakGeneration = 0;
    QTimer* m_startPoll = nullptr;
    QElapsedTimer m_startClock;
};

// Creates the program's debugger and installs its commands into the main frame
// (through its hooks) and into every code view; called once at start-up.
void InstallDebugCommands(std::unique_ptr<IDebugEndpoint> endpoint = nullptr);
// The installed commands, or nullptr.
CDebugCommands* GetDebugCommands();
// Undoes InstallDebugCommands (tests).
void UninstallDebugCommands();
