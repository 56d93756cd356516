#include "shell/ui/debugcommands.h"
#include "foundation/sectionnames.h"
#include "shell/ui/debugwindows.h"

#include "shell/shell_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/applink.h"
#include "foundation/appservices.h"
#include "foundation/companionbrowser.h"
#include "foundation/foundation_ids.h"
#include "foundation/frameroles.h"
#include "foundation/toolmacros.h"
#include "foundation/ui/getstr.h"
#include "foundation/ui/htmlhelp.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/devtoolsendpoint.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/winapp.h"

#include <Qsci/qsciscintillabase.h>

#include <QFileInfo>

using namespace langtools;
using B = QsciScintillaBase;

namespace {
std::unique_ptr<CDebugCommands>& Installed()
{
    static std::unique_ptr<CDebugCommands> commands;
    return commands;
}

constexpr int kMaskBreakpoint = 1 << kMarkerBreakpoint;
constexpr int kMaskDisabledBreakpoint = 1 << kMarkerDisabledBreakpoint;
// Connect attempts of an attach before its error reaches the user.
constexpr int kAttachAttempts = 2;

constexpr int kFrameCommands[] = {kIdConnectDebugger, kIdBreak,          kIdContinue,     kIdStepInto,
                                  kIdStepOver,        kIdStepOut,        kIdStopDebugging, kIdDebuggerHelp,
                                  kIdDebuggerRequirements, kIdViewLocals,      kIdViewStackFrames, kIdBreakpoints,
                                  kIdWatch};

// The first view of every open code document, in template and document order.
QList<CScintillaMDIView*> CodeViews()
{
    QList<CScintillaMDIView*> views;
    CWinApp* app = AfxGetApp();
    if (!app)
        return views;
    for (CDocTemplate* tmpl : app->GetDocTemplates())
        for (CDocument* doc : tmpl->GetDocuments())
            if (auto* view = qobject_cast<CScintillaMDIView*>(doc->GetFirstView()))
                views << view;
    return views;
}

int SelectionStartLine(CScintillaMDIView& view)
{
    CScintillaCtrl& ctrl = view.GetCtrl();
    return int(ctrl.LineFromPosition(ctrl.send(B::SCI_GETSELECTIONSTART)));
}
}

CDebugCommands::CDebugCommands(std::unique_ptr<IDebugEndpoint> endpoint)
    : m_endpoint(endpoint ? std::move(endpoint) : std::make_unique<CDevToolsEndpoint>()),
      m_debugger(std::make_unique<CJSDebugger>(m_endpoint.get()))
{
    connect(m_debugger.get(), &CJSDebugger::breakHit, this, &CDebugCommands::OnDebuggerBreak);
    connect(m_debugger.get(), &CJSDebugger::sessionEnded, this, &CDebugCommands::OnSessionEnded);
}

CDebugCommands::~CDebugCommands()
{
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

void CDebugCommands::Guard(const std::function<void()>& work)
{
    try {
        work();
    } catch (const CDebugError& error) {
        platform::MessageBox(error.GetText(), MB_OK | MB_ICONEXCLAMATION);
    }
}

bool CDebugCommands::OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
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
            CBreakpointsDlg dialog(*this, Frame());
            platform::Prompt().ExecDialog(dialog);
            break;
        }
        case kIdDebuggerHelp:
        case kIdDebuggerRequirements:
            ShowHtmlHelp(Frame(), LoadStr(IDS_JS_MANUAL),
                         id == kIdDebuggerHelp ? QStringLiteral("debugger") : QStringLiteral("debugger requirements"),
                         true);
            break;
        default: OnStep(id); break;
        }
    });
    return true;
}

void CDebugCommands::OnStartDebug(CScintillaMDIView& view)
{
    const QString path = view.GetBrowsableFilePath();
    if (path.isEmpty())
        return;
    m_debugger->SetTargetPath(path);
    // A fresh loopback port per session: only the browser started now answers on it.
    m_debugger->SetPort(FreeLoopbackPort());
    StartCompanionBrowser(path, m_debugger->GetPort());
}

void CDebugCommands::OnToggleBreakpoint(CScintillaMDIView& view)
{
    if (view.CaretLineHasMarker(kMaskDisabledBreakpoint))
        view.ToggleCaretLineMarker(kMaskDisabledBreakpoint, kMarkerDisabledBreakpoint);
    else
        view.ToggleCaretLineMarker(kMaskBreakpoint, kMarkerBreakpoint);
    if (m_debugger->IsConnected())
        m_debugger->ToggleBreakpoint(view.GetDocPathName(), SelectionStartLine(view));
}

void CDebugCommands::OnClearAllBreakpoints(CScintillaMDIView& view)
{
    view.GetCtrl().send(B::SCI_MARKERDELETEALL, uintptr_t(kMarkerBreakpoint));
}

void CDebugCommands::OnRunToCursor(CScintillaMDIView& view)
{
    if (view.CaretLineHasMarker(kMaskBreakpoint))
        OnDebugContinue();
    else
        RunToLocation(view.GetDocPathName(), SelectionStartLine(view));
}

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
    if (m_debugger->IsAtBreak())
        m_watches.Refresh([this](const QString& expression) { return m_debugger->Evaluate(expression).text; });
    emit watchesChanged();
}

CStackFramesDialog* CDebugCommands::StackFramesWindow(bool create)
{
    if (!m_stackWindow && create && Frame())
        m_stackWindow = new CStackFramesDialog(*this, Frame());
    return m_stackWindow;
}

CVariablesDialog* CDebugCommands::VariablesWindow(bool create)
{
    if (!m_varsWindow && create && Frame())
        m_varsWindow = new CVariablesDialog(*this, Frame());
    return m_varsWindow;
}

CWatchDlg* CDebugCommands::WatchWindow(bool create)
{
    if (!m_watchWindow && create && Frame())
        m_watchWindow = new CWatchDlg(*this, Frame());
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

void CDebugCommands::RunToLocation(const QString& path, int line)
{
    m_runToPath = path;
    m_runToLine = line;
    m_debugger->ToggleBreakpoint(path, line);
    OnDebugContinue();
}

void CDebugCommands::OnDebugStop()
{
    const bool atBreak = m_debugger->IsAtBreak();
    m_debugger->Disconnect();
    ClearCurrentLineMarker();
    m_runToPath.clear();
    // At a break the stop comes from the browser's own closing report.
    if (!atBreak)
        SendToApp(QString::fromLatin1(kBrowserLinkId), Frame() ? Frame()->GetLinkWindow() : 0, LINK_CODE_CLOSE,
                  QString::fromLatin1(kBrowserCloseText), false, 0);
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
        if (index >= 0)
            AttachDebugApplication(index);
    });
}

CMainFrame* CDebugCommands::Frame()
{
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
    Frame();
    ApplyLocalServer();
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
    SetBreakpointsInDebugger();
}

void CDebugCommands::SetBreakpointsInDebugger()
{
    for (CScintillaMDIView* view : CodeViews()) {
        const QString path = view->GetDocPathName();
        CScintillaCtrl& ctrl = view->GetCtrl();
        for (long line = ctrl.send(B::SCI_MARKERNEXT, 0, kMaskBreakpoint); line >= 0;
             line = ctrl.send(B::SCI_MARKERNEXT, uintptr_t(line + 1), kMaskBreakpoint))
            m_debugger->SetBreakpoint(path, int(line));
    }
}

CScintillaMDIView* CDebugCommands::FindEditorView(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    const QList<CScintillaMDIView*> views = CodeViews();
    for (CScintillaMDIView* view : views)
        if (view->GetDocPathName() == path)
            return view;
    // Paths the debugger lower-cased for comparison still find their file.
    for (CScintillaMDIView* view : views)
        if (view->GetDocPathName().compare(path, Qt::CaseInsensitive) == 0)
            return view;
    return nullptr;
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
    ++m_breakGeneration;
    if (CMainFrame* frame = Frame())
        frame->BringWindowForward();
    ClearCurrentLineMarker();
    if (!m_runToPath.isEmpty()) {
        m_debugger->ToggleBreakpoint(m_runToPath, m_runToLine);
        m_runToPath.clear();
    }
    Guard([this] {
        QString title;
        int line = 0;
        m_debugger->GetBreakLocation(title, line);
        const QString path = DocumentPathOf(title);
        if (CEditMDIApp* app = GetEditApp(); app && QFileInfo::exists(path))
            app->OpenDocumentFile(path);
        if (CScintillaMDIView* view = FindEditorView(path)) {
            CScintillaCtrl& ctrl = view->GetCtrl();
            view->GoToLine(line);
            ctrl.send(B::SCI_MARKERADD, uintptr_t(line), kMarkerCurrentLine);
            ctrl.send(B::SCI_SETEMPTYSELECTION, uintptr_t(ctrl.PositionFromLine(line)));
            m_breakPath = view->GetDocPathName();
        }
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
    m_runToPath.clear();
    m_watches.ClearValues();
    ++m_breakGeneration;
    if (m_watchWindow && m_watchWindow->isVisible())
        m_watchWindow->Refresh();
    WriteOutput(reason);
    emit watchesChanged();
}

CDebugCommands* GetDebugCommands() { return Installed().get(); }

void InstallDebugCommands(std::unique_ptr<IDebugEndpoint> endpoint)
{
    if (Installed())
        return;
    Installed() = std::make_unique<CDebugCommands>(std::move(endpoint));
    AddCodeViewExtension(Installed().get());
    CMainFrameHooks& hooks = MainFrameHooks();
    hooks.isDebuggerConnected = [] { return GetDebugCommands() && GetDebugCommands()->Debugger().IsConnected(); };
    hooks.isDebuggerAtBreak = [] { return GetDebugCommands() && GetDebugCommands()->Debugger().IsAtBreak(); };
    hooks.attachToLoadedPage = [](CMainFrame*) {
        if (CDebugCommands* c = GetDebugCommands())
            c->AttachToLoadedPage();
    };
    hooks.stopDebugging = [](CMainFrame*) {
        if (CDebugCommands* c = GetDebugCommands())
            c->OnFrameCommand(kIdStopDebugging, CCmdTarget::Kind::Execute, nullptr);
    };
    hooks.debugCommand = [](CMainFrame*, int id, CCmdTarget::Kind kind, CCmdUI* ui) {
        CDebugCommands* c = GetDebugCommands();
        return c && c->OnFrameCommand(id, kind, ui);
    };
}

void UninstallDebugCommands()
{
    if (!Installed())
        return;
    RemoveCodeViewExtension(Installed().get());
    Installed().reset();
}
