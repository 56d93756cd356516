/*
 * Ties the breakpoint markers of the code views to a script debugging session in the browser. View
 * commands come in by OnCmdMsg, those of any window by OnFrameCommand, and both run their work
 * inside Guard, where a CDebugError ends in a message box. Attaching connects first and then sends
 * the markers as breakpoints, with CLineMap translating between lines of the loaded script and of
 * the edited text. The debugger answers with signals: OnDebuggerBreak shows the stop and refreshes
 * the watches, OnSessionEnded clears what belonged to the session. InstallDebugCommands makes the
 * one shared instance.
 */
#include "shell/ui/debugcommands.h"
#include "foundation/settings/sectionnames.h"
#include "platform/ui/commandregistry.h"
#include "shell/ui/debugwindows.h"

#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/app/applink.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/output.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/companionbrowser.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/app/frameroles.h"
#include "foundation/app/toolmacros.h"
#include "foundation/ui/getstr.h"
#include "foundation/ui/htmlhelp.h"
#include "langtools/langtools_ids.h"
#include "langtools/linemap.h"
#include "langtools/ui/devtoolsendpoint.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/winapp.h"

#include <Qsci/qsciscintillabase.h>

#include <QFileInfo>
#include <QTimer>
#include <QUrl>

using namespace langtools;
using B = QsciScintillaBase;

namespace {
std::unique_ptr<CDebugCommands>& Installed()
{
    static std::unique_ptr<CDebugCommands> commands;
    return commands;
}

// Scintilla adds and deletes a marker by its number but searches and reads markers by bit mask, so
// both forms are needed: a marker numbered 3 would have the mask 8.
constexpr int kMaskBreakpoint = 1 << kMarkerBreakpoint;
constexpr int kMaskDisabledBreakpoint = 1 << kMarkerDisabledBreakpoint;
// Connect attempts of an attach before its error reaches the user.
constexpr int kAttachAttempts = 2;
// Start Debug looks for the browser it started this often, and gives up after the limit
// (the browser then opens the page by itself).
constexpr int kStartPollMs = 150;
constexpr int kStartPollLimitMs = 60000;

// OnFrameCommand checks ids against this table and InstallDebugCommands registers from it. An id
// added here without a case of its own there ends up in OnStep.
constexpr int kFrameCommands[] = {kIdConnectDebugger, kIdBreak,          kIdContinue,     kIdStepInto,
                                  kIdStepOver,        kIdStepOut,        kIdStopDebugging, kIdDebuggerHelp,
                                  kIdDebuggerRequirements, kIdViewLocals,      kIdViewStackFrames, kIdBreakpoints,
                                  kIdWatch};

int SelectionStartLine(CScintillaMDIView& view)
{
    CScintillaCtrl& ctrl = view.GetCtrl();
    return int(ctrl.LineFromPosition(ctrl.send(B::SCI_GETSELECTIONSTART)));
}
}

// A null endpoint is replaced by a CDevToolsEndpoint. Each initializer uses the member before it,
// so the class has to declare them in this order: m_debugger gets a plain pointer to what
// m_endpoint owns, and m_windowSession is built on *m_debugger.
CDebugCommands::CDebugCommands(std::unique_ptr<IDebugEndpoint> endpoint)
    : m_endpoint(endpoint ? std::move(endpoint) : std::make_unique<CDevToolsEndpoint>()),
      m_debugger(std::make_unique<CJSDebugger>(m_endpoint.get())),
      m_windowSession{*m_debugger,
                      m_watches,
                      [this] { return m_breakGeneration; },
                      [this](const QString& name) { AddWatch(name); },
                      [this](const QString& url) { return DocumentPathOf(url); },
                      [this] { SetBreakpointsInDebugger(); }}
{
    connect(m_debugger.get(), &CJSDebugger::breakHit, this, &CDebugCommands::OnDebuggerBreak);
    connect(m_debugger.get(), &CJSDebugger::sessionEnded, this, &CDebugCommands::OnSessionEnded);
    connect(m_debugger.get(), &CJSDebugger::breakpointMoved, this, &CDebugCommands::OnBreakpointMoved);
    m_startPoll = new QTimer(this);
    m_startPoll->setInterval(kStartPollMs);
    connect(m_startPoll, &QTimer::timeout, this, &CDebugCommands::PollStartedBrowser);
}

CDebugCommands::~CDebugCommands()
{
    // The signals are cut first, so that ending the session cannot call back into an object
    // already being destroyed.
    m_debugger->disconnect(this);
    m_debugger->Disconnect();
}

DebugSessionState CDebugCommands::GetSessionState() const
{
    switch (m_debugger->GetState()) {
    case CJSDebugger::NotConnected: return DebugSessionState::NotConnected;
    case CJSDebugger::Running: return DebugSessionState::Running;
    default: return DebugSessionState::AtBreak;
    }
}

// Handlers may throw CDebugError freely: the rest of the work is skipped and the error's text
// shown. Other exceptions pass through.
void CDebugCommands::Guard(const std::function<void()>& work)
{
    try {
        work();
    } catch (const CDebugError& error) {
        platform::MessageBox(error.GetText(), MB_OK | MB_ICONEXCLAMATION);
    }
}

QList<int> CDebugCommands::CommandIds() const
{
    return {kIdStartDebug, kIdToggleBreakpoint, kIdClearAllBreakpoints, kIdRunToCursor, kIdInspectVariable, kIdAddToWatch};
}

bool CDebugCommands::OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
    // The handler is picked before the kind is looked at, so querying and running a command accept
    // the same ids; false leaves any other id to the rest of the routing.
    void (CDebugCommands::*handler)(CScintillaMDIView&) = nullptr;
    switch (id) {
    case kIdStartDebug: handler = &CDebugCommands::OnStartDebug; break;
    case kIdToggleBreakpoint: handler = &CDebugCommands::OnToggleBreakpoint; break;
    case kIdClearAllBreakpoints: handler = &CDebugCommands::OnClearAllBreakpoints; break;
    case kIdRunToCursor: handler = &CDebugCommands::OnRunToCursor; break;
    case kIdInspectVariable: handler = &CDebugCommands::OnInspectVariable; break;
    case kIdAddToWatch: handler = &CDebugCommands::OnAddToWatch; break;
    default: return false;
    }
    if (kind == CCmdTarget::Kind::Update) {
        ui->Enable(IsDebugCommandEnabled(id, GetSessionState()));
        return true;
    }
    if (kind == CCmdTarget::Kind::Execute) {
        QPointer<CScintillaMDIView> guard(&view);
        Guard([&] {
            if (guard)
                (this->*handler)(view);
        });
    }
    return true;
}

bool CDebugCommands::OnFrameCommand(int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
    if (std::find(std::begin(kFrameCommands), std::end(kFrameCommands), id) == std::end(kFrameCommands))
        return false;
    if (kind == CCmdTarget::Kind::Update) {
        ui->Enable(IsDebugCommandEnabled(id, GetSessionState()));
        return true;
    }
    if (kind != CCmdTarget::Kind::Execute)
        return true;
    Guard([&] {
        switch (id) {
        case kIdConnectDebugger: OnConnectDebugger(); break;
        case kIdBreak: OnBreak(); break;
        case kIdContinue: OnDebugContinue(); break;
        case kIdStopDebugging: OnDebugStop(); break;
        case kIdViewLocals:
            if (CVariablesDialog* window = VariablesWindow())
                window->ShowPanel(!window->isVisible());
            break;
        case kIdViewStackFrames:
            if (CStackFramesDialog* window = StackFramesWindow())
                window->ShowPanel(!window->isVisible());
            break;
        case kIdWatch:
            if (CWatchDlg* window = WatchWindow())
                window->ShowPanel(!window->isVisible());
            break;
        case kIdBreakpoints: {
            CBreakpointsDlg dialog(m_windowSession, Frame());
            platform::Prompt().ExecDialog(dialog);
            break;
        }
        case kIdDebuggerHelp:
        case kIdDebuggerRequirements:
            ShowHtmlHelp(Frame(), LoadStr(IDS_JS_MANUAL),
                         id == kIdDebuggerHelp ? QStringLiteral("debugger") : QStringLiteral("debugger requirements"),
                         true);
            break;
        // Only kIdStepInto, kIdStepOver and kIdStepOut are left at this point.
        default: OnStep(id); break;
        }
    });
    return true;
}

void CDebugCommands::OnStartDebug(CScintillaMDIView& view)
{
    // Without a path nothing is started. The target path and the port have to be set before the
    // browser starts, as PollStartedBrowser looks for that file on that port.
    const QString path = view.GetBrowsableFilePath();
    if (path.isEmpty())
        return;
    m_debugger->SetTargetPath(path);
    // A fresh loopback port per session: only the browser started now answers on it.
    m_debugger->SetPort(FreeLoopbackPort());
    // The browser holds the page until the debugger is attached and the breakpoints are
    // set, so that code run while the page loads (top level, onload) can break too.
    if (StartCompanionBrowser(path, m_debugger->GetPort(), nullptr, true)) {
        m_startClock.start();
        m_startPoll->start();
    }
}

void CDebugCommands::StopStartPoll() { m_startPoll->stop(); }

void CDebugCommands::PollStartedBrowser()
{
    if (m_debugger->IsConnected() || m_startClock.elapsed() > kStartPollLimitMs) {
        StopStartPoll();
        return;
    }
    // The timer stays on here, so a later tick looks again once the current protocol call is over.
    if (m_debugger->IsBusy())
        return;
    // One attempt at a time: an error box must not let the next tick start another.
    StopStartPoll();
    // Stays true while the page is not there yet, or when listing the pages fails, and the timer
    // then starts again. It turns false just before the attach, so a failed attach is reported
    // once and not retried.
    bool again = true;
    Guard([&] {
        ApplyLocalServer();
        m_debugger->RefreshApplications();
        // The blank page the browser holds is preferred to one that already shows the file,
        // because breakpoints can still be set before its script runs.
        int held = -1;
        for (int i = 0; i < m_debugger->GetApplicationCount() && held < 0; ++i)
            if (m_debugger->GetApplication(i).url == QLatin1String("about:blank"))
                held = i;
        const int loaded = m_debugger->FindApplicationForFile(m_debugger->GetTargetPath());
        if (held < 0 && loaded < 0)
            return;
        again = false;
        // The attach sets the breakpoints, and only then is the held page sent to the file; in the
        // other order its top-level code could run past them.
        AttachDebugApplication(held >= 0 ? held : loaded);
        if (held >= 0 && m_debugger->IsConnected())
            m_debugger->Navigate(QUrl::fromLocalFile(m_debugger->GetTargetPath()));
    });
    if (again && !m_debugger->IsConnected() && m_startClock.elapsed() <= kStartPollLimitMs)
        m_startPoll->start();
}

void CDebugCommands::OnToggleBreakpoint(CScintillaMDIView& view)
{
    const int caret = view.GetCaretLine();
    if (m_debugger->IsConnected() && !view.CaretLineHasMarker(kMaskBreakpoint | kMaskDisabledBreakpoint)) {
        // A line without code whose breakpoint the browser put on the next line with
        // code: toggling the line again takes that breakpoint and its marker away, as
        // a second breakpoint there would be refused and its marker stand for nothing.
        const CLineMap map = LineMapOf(&view);
        const int moved = m_debugger->FindMovedBreakpoint(view.GetDocPathName(), map.ToLoaded(caret));
        if (moved >= 0) {
            QString url;
            int line = 0, state = 0;
            m_debugger->GetBreakpoint(moved, url, line, state);
            m_debugger->RemoveBreakpoint(moved);
            if (m_debugger->FindBreakpoint(view.GetDocPathName(), line) < 0 && map.ToCurrent(line) >= 0)
                view.GetCtrl().send(B::SCI_MARKERDELETE, uintptr_t(map.ToCurrent(line)), kMarkerBreakpoint);
            return;
        }
    }
    if (view.CaretLineHasMarker(kMaskDisabledBreakpoint))
        view.ToggleCaretLineMarker(kMaskDisabledBreakpoint, kMarkerDisabledBreakpoint);
    else
        view.ToggleCaretLineMarker(kMaskBreakpoint, kMarkerBreakpoint);
    // The session follows the marker of the caret line: a breakpoint removed in the
    // editor never breaks again, a disabled one that goes adds nothing.
    if (m_debugger->IsConnected() && !SyncBreakpoint(view, caret, view.CaretLineHasMarker(kMaskBreakpoint)))
        view.GetCtrl().send(B::SCI_MARKERDELETE, uintptr_t(caret), kMarkerBreakpoint);
}

// Gives a default-made map when there is no view, no session or no loaded text. Otherwise it
// compares the script the browser loaded with the text as it stands now, so a map is good only
// until the next edit; a loop over lines takes one per view.
CLineMap CDebugCommands::LineMapOf(CScintillaMDIView* view)
{
    if (!view || !m_debugger->IsConnected())
        return {};
    QString loaded;
    try {
        // An error is swallowed, so callers outside Guard, such as OnBreakpointMoved, can use this
        // too.
        loaded = m_debugger->LoadedScriptText(view->GetDocPathName());
    } catch (const CDebugError&) {
        return {};
    }
    if (loaded.isEmpty())
        return {};
    return CLineMap(CLineMap::SplitLines(loaded), CLineMap::SplitLines(QString::fromUtf8(view->GetCtrl().GetText())));
}

void CDebugCommands::SayScriptChanged()
{
    if (CMainFrame* frame = Frame())
        frame->SetStatusText(QStringLiteral("The script changed since the page loaded"));
}

// Brings the session in line with one editor line. False comes back only when a wanted breakpoint
// could not be had on a document of the page, and tells the caller to drop the marker. A file the
// page does not use keeps its markers, which a later attach sends again.
bool CDebugCommands::SyncBreakpoint(CScintillaMDIView& view, int editorLine, bool wanted)
{
    const QString path = view.GetDocPathName();
    const int line = LineMapOf(&view).ToLoaded(editorLine);
    if (line < 0) {
        // A line written since the page loaded: the browser has nothing there.
        if (wanted && m_debugger->IsDocumentOfPage(path)) {
            SayScriptChanged();
            return false;
        }
        return true;
    }
    int index = m_debugger->FindBreakpoint(path, line);
    // A marker on a document of the page stands for a breakpoint of the session or goes.
    if (wanted && index < 0)
        return !m_debugger->SetBreakpoint(path, line).isEmpty() || !m_debugger->IsDocumentOfPage(path);
    // Two markers the browser placed on one line are two breakpoints there.
    for (; !wanted && index >= 0; index = m_debugger->FindBreakpoint(path, line))
        m_debugger->RemoveBreakpoint(index);
    return true;
}

void CDebugCommands::OnClearAllBreakpoints(CScintillaMDIView& view)
{
    CScintillaCtrl& ctrl = view.GetCtrl();
    // The lines are noted before the markers go, since SyncBreakpoint needs them afterwards. The
    // search mask leaves disabled breakpoints out, and their markers stay.
    QList<int> lines;
    for (long line = ctrl.send(B::SCI_MARKERNEXT, 0, kMaskBreakpoint); line >= 0;
         line = ctrl.send(B::SCI_MARKERNEXT, uintptr_t(line + 1), kMaskBreakpoint))
        lines << int(line);
    ctrl.send(B::SCI_MARKERDELETEALL, uintptr_t(kMarkerBreakpoint));
    if (m_debugger->IsConnected())
        for (int line : lines)
            SyncBreakpoint(view, line, false);
}

void CDebugCommands::OnBreakpointMoved(const QString& url, int fromLine, int toLine)
{
    // The marker goes where the browser will break.
    CScintillaMDIView* view = FindEditorView(DocumentPathOf(url));
    if (!view)
        return;
    // Both line numbers arrive as lines of the loaded script. The marker stays put if either has
    // no counterpart in the edited text.
    const CLineMap map = LineMapOf(view);
    fromLine = map.ToCurrent(fromLine);
    toLine = map.ToCurrent(toLine);
    if (fromLine < 0 || toLine < 0)
        return;
    CScintillaCtrl& ctrl = view->GetCtrl();
    const auto has = [&](int line) { return (ctrl.send(B::SCI_MARKERGET, uintptr_t(line)) & kMaskBreakpoint) != 0; };
    // The breakpoint of RunToLocation has no marker of its own, so none may appear when the
    // browser moves it.
    if (!has(fromLine) || toLine >= ctrl.send(B::SCI_GETLINECOUNT))
        return;
    ctrl.send(B::SCI_MARKERDELETE, uintptr_t(fromLine), kMarkerBreakpoint);
    // Scintilla keeps a marker added twice as two, and one delete would then leave the other
    // behind.
    if (!has(toLine))
        ctrl.send(B::SCI_MARKERADD, uintptr_t(toLine), kMarkerBreakpoint);
}

void CDebugCommands::OnRunToCursor(CScintillaMDIView& view)
{
    if (view.CaretLineHasMarker(kMaskBreakpoint))
        OnDebugContinue();
    else
        RunToLocation(view.GetDocPathName(), SelectionStartLine(view));
}

// A selection is taken without asking; otherwise the user is prompted, and false means the prompt
// was not confirmed. The entered text is not checked here.
bool CDebugCommands::GetExpressionText(CScintillaMDIView& view, QString& text)
{
    text = QString::fromUtf8(view.GetSelectedText()).trimmed();
    if (!text.isEmpty())
        return true;
    CGetStr prompt(QString::fromLatin1(kInspectPrompt), QString(), &view);
    if (prompt.DoModal() != IDOK)
        return false;
    text = prompt.GetText();
    return true;
}

void CDebugCommands::OnInspectVariable(CScintillaMDIView& view)
{
    QString text;
    if (!GetExpressionText(view, text))
        return;
    *GetInspectPrefix() = text + QStringLiteral(" = ");
    // Evaluated before the output tab is raised: if this throws, Guard reports it and nothing is
    // written. For count with the value 3 the line reads "count = 3".
    const QString value = m_debugger->Evaluate(text).text;
    if (IToolOutput* output = FrameRoles().toolOutput)
        output->ShowOutputTab();
    WriteOutput(*GetInspectPrefix() + value);
}

void CDebugCommands::OnAddToWatch(CScintillaMDIView& view)
{
    QString text;
    if (!GetExpressionText(view, text))
        return;
    AddWatch(text);
}

void CDebugCommands::AddWatch(const QString& name)
{
    if (name.isEmpty())
        return;
    if (CWatchDlg* window = WatchWindow())
        window->AddWatch(name);
    else
        m_watches.AddWatch(name);
    // Values are fetched just at a break; otherwise a new name waits for the Refresh in
    // OnDebuggerBreak.
    if (m_debugger->IsAtBreak())
        m_watches.Refresh([this](const QString& expression) { return m_debugger->Evaluate(expression).text; });
    emit watchesChanged();
}

CStackFramesDialog* CDebugCommands::StackFramesWindow(bool create)
{
    if (!m_stackWindow && create && Frame())
        m_stackWindow = new CStackFramesDialog(m_windowSession, Frame());
    return m_stackWindow;
}

CVariablesDialog* CDebugCommands::VariablesWindow(bool create)
{
    if (!m_varsWindow && create && Frame())
        m_varsWindow = new CVariablesDialog(m_windowSession, Frame());
    return m_varsWindow;
}

CWatchDlg* CDebugCommands::WatchWindow(bool create)
{
    if (!m_watchWindow && create && Frame())
        m_watchWindow = new CWatchDlg(m_windowSession, Frame());
    return m_watchWindow;
}

QString CDebugCommands::DocumentPathOf(const QString& url)
{
    QString root;
    theSettings.GetString(QString::fromLatin1(kSecServer), LoadStr(IDS_KEY_ROOT), root);
    return CJSDebugger::DocumentPath(url, QString::fromLatin1(kLocalhostRootUrl), root);
}

void CDebugCommands::OnConnectDebugger()
{
    m_debugger->RefreshApplications();
    CApplicationsDialog dialog(*m_debugger, Frame());
    if (platform::Prompt().ExecDialog(dialog) == QDialog::Accepted)
        AttachDebugApplication(dialog.SelectedApplication());
}

void CDebugCommands::OnBreak() { m_debugger->Break(); }

void CDebugCommands::OnDebugContinue()
{
    ClearCurrentLineMarker();
    m_debugger->Continue();
}

void CDebugCommands::OnStep(int id)
{
    ClearCurrentLineMarker();
    if (id == kIdStepInto)
        m_debugger->StepInto();
    else if (id == kIdStepOver)
        m_debugger->StepOver();
    else if (id == kIdStepOut)
        m_debugger->StepOut();
}

void CDebugCommands::RunToLocation(const QString& path, int editorLine)
{
    // A line the browser has not loaded cannot be reached, so the script is not continued either.
    const int line = LineMapOf(FindEditorView(path)).ToLoaded(editorLine);
    if (line < 0) {
        SayScriptChanged();
        return;
    }
    // A place that already breaks needs no temporary breakpoint.
    if (m_debugger->FindBreakpoint(path, line) < 0)
        m_runToBreakpoint = m_debugger->SetBreakpoint(path, line);
    // m_runToBreakpoint keeps the id until the next break, wherever that is, and OnDebuggerBreak
    // removes the breakpoint then.
    OnDebugContinue();
}

void CDebugCommands::OnDebugStop()
{
    // Read before Disconnect, which ends that state. A poll still waiting for the browser is
    // stopped too, or it could attach after the stop.
    const bool atBreak = m_debugger->IsAtBreak();
    StopStartPoll();
    m_debugger->Disconnect();
    ClearCurrentLineMarker();
    m_runToBreakpoint.clear();
    // At a break the stop comes from the browser's own closing report.
    if (!atBreak)
        SendToApp(QString::fromLatin1(kBrowserLinkId), Frame() ? Frame()->GetLinkWindow() : 0, LINK_CODE_CLOSE,
                  QString::fromLatin1(kBrowserCloseText), false, 0);
}

void CDebugCommands::OnBrowserClosing()
{
    // The browser waits for the answer to its report: the session ends after it has gone.
    QTimer::singleShot(0, this, [this] {
        StopStartPoll();
        if (!m_debugger->IsConnected())
            return;
        m_debugger->Disconnect();
        ClearCurrentLineMarker();
        m_runToBreakpoint.clear();
    });
}

void CDebugCommands::ApplyLocalServer()
{
    QString root;
    theSettings.GetString(QString::fromLatin1(kSecServer), LoadStr(IDS_KEY_ROOT), root);
    m_debugger->SetLocalServer(QString::fromLatin1(kLocalhostRootUrl), root);
}

void CDebugCommands::AttachToLoadedPage()
{
    // Not inside another protocol call: try again shortly.
    if (m_debugger->IsBusy()) {
        if (CMainFrame* frame = Frame())
            frame->Timers().Set(TIMER_ATTACH, 100);
        return;
    }
    Guard([this] {
        ApplyLocalServer();
        if (!m_debugger->RefreshApplications())
            return;
        const int index = m_debugger->FindApplicationForFile(m_debugger->GetTargetPath());
        // The page under debugging has loaded (again): the session goes on.
        if (index >= 0 && index == m_debugger->GetConnectedApplication() && m_debugger->IsConnected())
            return;
        if (index >= 0)
            AttachDebugApplication(index);
    });
}

CMainFrame* CDebugCommands::Frame()
{
    // Besides giving the frame, this ties the session to it: the comparison makes the connection
    // once when a new frame is met, not at each call.
    CMainFrame* frame = GetShellMainFrame();
    if (frame != m_frame) {
        m_frame = frame;
        // The session ends with the main window.
        if (frame)
            connect(frame, &QObject::destroyed, this, [this] { m_debugger->Disconnect(); });
    }
    return frame;
}

void CDebugCommands::AttachDebugApplication(int index)
{
    if (index < 0)
        return;
    // Called for its side effect: the session must end with the frame even if no command asked for
    // the frame before.
    Frame();
    ApplyLocalServer();
    // Two attempts in all: a timeout or closed connection in the first is cleaned up with
    // Disconnect and tried again; in the second, or with an error of another kind at once, the
    // error goes on to the caller's Guard.
    for (int attempt = 1;; ++attempt) {
        try {
            m_debugger->Connect(index);
            break;
        } catch (const CDebugError& error) {
            const bool transient = error.GetKind() == CDebugError::Timeout || error.GetKind() == CDebugError::Closed;
            if (!transient || attempt >= kAttachAttempts)
                throw;
            m_debugger->Disconnect();
        }
    }
    // Has to follow the connection, as LineMapOf compares no texts without one.
    SetBreakpointsInDebugger();
}

void CDebugCommands::SetBreakpointsInDebugger()
{
    // Goes through all open code views, whether or not the page uses their file. A marked line the
    // browser has not loaded is passed over and keeps its marker.
    for (CScintillaMDIView* view : OpenCodeViews()) {
        const QString path = view->GetDocPathName();
        CScintillaCtrl& ctrl = view->GetCtrl();
        const CLineMap map = LineMapOf(view);
        for (long line = ctrl.send(B::SCI_MARKERNEXT, 0, kMaskBreakpoint); line >= 0;
             line = ctrl.send(B::SCI_MARKERNEXT, uintptr_t(line + 1), kMaskBreakpoint))
            if (map.ToLoaded(int(line)) >= 0)
                m_debugger->SetBreakpoint(path, map.ToLoaded(int(line)));
    }
}

void CDebugCommands::ClearCurrentLineMarker()
{
    if (m_breakPath.isEmpty())
        return;
    if (CScintillaMDIView* view = FindEditorView(m_breakPath)) {
        view->GetCtrl().send(B::SCI_MARKERDELETEALL, uintptr_t(kMarkerCurrentLine));
        m_breakPath.clear();
    }
}

void CDebugCommands::OnDebuggerBreak()
{
    // Counted up at each break and at the end of a session; m_windowSession hands it to the
    // windows, which can thus tell an earlier stop from this one.
    ++m_breakGeneration;
    if (CMainFrame* frame = Frame())
        frame->BringWindowForward();
    ClearCurrentLineMarker();
    if (!m_runToBreakpoint.isEmpty()) {
        // The temporary breakpoint goes at whatever break comes first, even at another line. Its
        // id is cleared before the removal, and the removal has a Guard of its own, so a failure
        // there does not keep the stop from being shown.
        const int index = m_debugger->FindBreakpointById(m_runToBreakpoint);
        m_runToBreakpoint.clear();
        if (index >= 0)
            Guard([&] { m_debugger->RemoveBreakpoint(index); });
    }
    // If a call in this block throws, the steps after it are skipped, but breakShown is still
    // sent.
    Guard([this] {
        QString title;
        int line = 0;
        m_debugger->GetBreakLocation(title, line);
        const QString path = DocumentPathOf(title);
        if (CEditMDIApp* app = GetEditApp(); app && QFileInfo::exists(path))
            app->OpenDocumentFile(path);
        if (CScintillaMDIView* view = FindEditorView(path)) {
            CScintillaCtrl& ctrl = view->GetCtrl();
            // The line the browser runs, where the edits made since the page loaded put it.
            const CLineMap map = LineMapOf(view);
            if (map.ToCurrent(line) < 0)
                SayScriptChanged();
            line = map.ToCurrentNearest(line);
            view->GoToLine(line);
            ctrl.send(B::SCI_MARKERADD, uintptr_t(line), kMarkerCurrentLine);
            ctrl.send(B::SCI_SETEMPTYSELECTION, uintptr_t(ctrl.PositionFromLine(line)));
            m_breakPath = view->GetDocPathName();
        }
        // A script error stopped the page: the line it was thrown on is marked, the error told.
        const QString error = m_debugger->GetBreakError();
        if (!error.isEmpty()) {
            if (IToolOutput* output = FrameRoles().toolOutput)
                output->ShowOutputTab();
            // An error entry for the line: double-click and F4 jump to it as to a tool's error.
            const int outputIndex = GetOutputLineCount();
            // Lines count from 0 inside and from 1 in the output, so 11 is written as 12. The
            // output count was taken before this write: with 40 lines there, the new one has index
            // 40.
            WriteOutput(QStringLiteral("%1(%2): %3").arg(path).arg(line + 1).arg(error));
            AddErrorListEntry(path, outputIndex, line + 1, 0);
        }
        // The watches are evaluated before their window is refreshed. A hidden watch window is
        // left as it is.
        m_watches.Refresh([this](const QString& expression) { return m_debugger->Evaluate(expression).text; });
        if (m_watchWindow && m_watchWindow->isVisible())
            m_watchWindow->Refresh();
        if (m_varsWindow && m_varsWindow->IsAuto())
            m_varsWindow->Refresh(false);
        emit watchesChanged();
    });
    emit breakShown();
}

void CDebugCommands::OnSessionEnded(const QString& reason)
{
    ClearCurrentLineMarker();
    m_runToBreakpoint.clear();
    // Cleared before the window is refreshed, so that it does not show values of the ended
    // session.
    m_watches.ClearValues();
    ++m_breakGeneration;
    if (m_watchWindow && m_watchWindow->isVisible())
        m_watchWindow->Refresh();
    WriteOutput(reason);
    emit watchesChanged();
}

// Null before InstallDebugCommands and after UninstallDebugCommands, so callers have to test it.
CDebugCommands* GetDebugCommands() { return Installed().get(); }

void InstallDebugCommands(std::unique_ptr<IDebugEndpoint> endpoint)
{
    // A second call changes nothing, and the endpoint passed to it is dropped.
    if (Installed())
        return;
    Installed() = std::make_unique<CDebugCommands>(std::move(endpoint));
    AddCodeViewExtension(Installed().get());
    CMainFrameHooks& hooks = MainFrameHooks();
    // The hooks look the instance up at each call and test it, because they stay set after
    // UninstallDebugCommands.
    hooks.isDebuggerConnected = [] { return GetDebugCommands() && GetDebugCommands()->Debugger().IsConnected(); };
    hooks.isDebuggerAtBreak = [] { return GetDebugCommands() && GetDebugCommands()->Debugger().IsAtBreak(); };
    hooks.attachToLoadedPage = [](CMainFrame*) {
        if (CDebugCommands* c = GetDebugCommands())
            c->AttachToLoadedPage();
    };
    // Sent only for the browser's closing report.
    hooks.stopDebugging = [](CMainFrame*) {
        if (CDebugCommands* c = GetDebugCommands())
            c->OnBrowserClosing();
    };
    // Connect, Break, Continue, the steps, Stop, the windows and the help serve any window.
    for (int id : kFrameCommands)
        CCommandRegistry::Instance().Register(
            id, CommandContext::AnyWindow,
            [](CCmdTarget&, int command, CCmdTarget::Kind kind, CCmdUI* ui) {
                CDebugCommands* c = GetDebugCommands();
                return c && c->OnFrameCommand(command, kind, ui);
            },
            true, Installed().get());
}

void UninstallDebugCommands()
{
    if (!Installed())
        return;
    // Both registrations were given a plain pointer to the instance and have to go before it is
    // destroyed.
    RemoveCodeViewExtension(Installed().get());
    CCommandRegistry::Instance().Unregister(Installed().get());
    Installed().reset();
}
