// The main frame's run: the start-up timer's work, the periodic timers, the
// inter-program messages and the close.
#include "shell/ui/mainframe.h"
#include "shell/ui/recoverykeeper.h"

#include "shell/openfilerules.h"
#include "shell/shell_ids.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/panes.h"
#include "shell/ui/resourcebrowser.h"
#include "shell/ui/websitesrole.h"

#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/foundation_ids.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {
QString General() { return QString::fromLatin1(kSecGeneral); }

template <class F>
void CallHook(const F& hook, CMainFrame* frame)
{
    if (hook)
        hook(frame);
}
}

void CMainFrame::OnTimer(int id)
{
    switch (id) {
    case TIMER_STARTUP:
        m_timers.Kill(id);
        OnStartupTimer();
        break;
    case TIMER_CARET:
        if (CView* view = GetActiveView(); codeview::IsCodeView(view))
            codeview::RefreshFunctionListIfChanged(view);
        break;
    case TIMER_SPELL:
        if (CView* view = GetActiveView(); codeview::IsCodeView(view))
            codeview::BackgroundSpellCheck(view);
        break;
    case TIMER_ATTACH:
        m_timers.Kill(id);
        CallHook(MainFrameHooks().attachToLoadedPage, this);
        break;
    case 2:
        m_timers.Kill(id);
        break;
    default:
        break;
    }
}

void CMainFrame::OnStartupTimer()
{
    CEditMDIApp* app = GetEditApp();
    QString value;
    if (!theSettings.GetString(General(), QString::fromLatin1(kKeyFirstTime), value)) {
        theSettings.SetInt(General(), QString::fromLatin1(kKeyFirstTime), 1);
        theSettings.Save();
        m_projectPane->show();
        m_infoPane->show();
        OnMakerPage(ID_WEB_WELCOME);
        // A sample removed from the program folder is no reason for an error box at the first start.
        const QString sample = GetAppFolder() + QLatin1String(kHelloWorldFile);
        if (app && QFileInfo::exists(sample))
            app->OpenDocumentFile(sample);
    }
    OpenLastWorkspace();
    OfferRecoveredDocuments();
    // From now on the modified documents are kept for the next start as they change.
    RecoveryKeeper();
    // The file the user named when starting is what they want to see, not the last
    // workspace's documents opened after it; and the typing goes to the document,
    // not to a tool window that was shown meanwhile.
    QPointer<CMDIChildWnd> active = MDIGetActive();
    if (app)
        if (CDocument* named = app->GetCommandLineDocument())
            if (CView* view = named->GetFirstView())
                active = view->GetParentFrame();
    // In front now, before the window is first drawn and the Functions list is built:
    // the window shows the document once, not the sample opened after it first.
    if (active && active != MDIGetActive())
        active->ActivateFrame();
    SetStartupDone(true);
    if (CView* view = GetActiveView(); codeview::IsCodeView(view))
        codeview::BuildFunctionList(view, true, true);
    if (!theSettings.GetString(General(), QString::fromLatin1(kKeyProjectDir), value))
        theSettings.SetString(General(), QString::fromLatin1(kKeyProjectDir),
                              GetAppFolder() + QLatin1String(kProjectsFolder));
    if (!theSettings.GetString(General(), QString::fromLatin1(kKeyProjectMask), value))
        theSettings.SetString(General(), QString::fromLatin1(kKeyProjectMask), QStringLiteral("*.*"));
    theSettings.Save();
    ShowOpenSite();
    if (auto* resources = qobject_cast<CResourceBrowser*>(GetOwnedWindow(IDD_RESOURCE_MANAGER)))
        resources->RestoreState();
    // The windows just opened finish their own activation first; the chosen one is
    // activated again after them.
    QTimer::singleShot(0, this, [this, active] {
        if (!active) {
            emit startupFinished();
            return;
        }
        active->ActivateFrame();
        // A window that is not active yet gives the focus back to the document that
        // had it when it becomes active; the chosen one is activated again then.
        if (!isActiveWindow()) {
            m_activateOnWindowActivation = active;
            activateWindow();
        }
        emit startupFinished();
    });
}

quint32 CMainFrame::OnCopyData(quint32 code, const QByteArray& data, LinkWindow)
{
    // The text ends at its first zero byte; a second start sends its terminating zero along.
    QByteArray bytes = data;
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString text = QFile::decodeName(bytes);
    emit linkMessageReceived(code, text);
    // The sender waits for the answer: opening a file (which may ask or report) runs
    // after the answer has gone.
    switch (code) {
    case LINK_CODE_OPEN:
        QTimer::singleShot(0, this, [this, text] {
            if (!text.isEmpty())
                if (CEditMDIApp* app = GetEditApp())
                    app->OpenDocumentFile(text);
            BringWindowForward();
        });
        break;
    case LINK_CODE_OPEN_AND_FIND:
        QTimer::singleShot(0, this, [this, text] {
            QString path, search;
            SplitOpenAndFind(text, path, search);
            CEditMDIApp* app = GetEditApp();
            if (!path.isEmpty() && app)
                if (CDocument* doc = app->OpenDocumentFile(path))
                    if (CView* view = doc->GetFirstView())
                        codeview::SelectFirst(view, search);
            BringWindowForward();
        });
        break;
    case LINK_CODE_PAGE_LOADED:
        m_timers.Set(TIMER_ATTACH, 100);
        break;
    case LINK_CODE_DISCONNECT:
        if (MainFrameHooks().isDebuggerConnected && MainFrameHooks().isDebuggerConnected())
            CallHook(MainFrameHooks().stopDebugging, this);
        break;
    default:
        BringWindowForward();
        break;
    }
    return 1;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    const CMainFrameHooks& hooks = MainFrameHooks();
    static const char kTerminate[] = "Please terminate the debugging session before closing the program";
    if (hooks.isDebuggerAtBreak && hooks.isDebuggerAtBreak()) {
        event->ignore();
        platform::MessageBox(QString::fromLatin1(kTerminate) +
                             QStringLiteral(". Click on Continue (to un-block the browser), then click on Stop Debugging."));
        return;
    }
    if (hooks.isDebuggerConnected && hooks.isDebuggerConnected()) {
        event->ignore();
        platform::MessageBox(QString::fromLatin1(kTerminate));
        return;
    }
    m_timers.Kill(TIMER_CARET);
    m_timers.Kill(TIMER_SPELL);
    m_options.closing = true;
    const bool watching = m_watcher->IsRunning();
    m_watcher->Stop();
    // Options that were changed without saving reach the file now.
    const QStringList unsaved = SaveWorkspace();
    CMDIFrameWnd::closeEvent(event);
    if (event->isAccepted()) {
        // The documents the user closed without saving leave no copy for the next start.
        if (m_keeper)
            m_keeper->Poll();
        // The old files stay as they were; the user hears what the exit could not keep.
        if (!unsaved.isEmpty())
            platform::MessageBox(QStringLiteral("The settings could not be saved: the changed options and the "
                                                "workspace are lost.\n") +
                                     unsaved.join(QLatin1Char('\n')),
                                 MB_OK | MB_ICONEXCLAMATION);
        // The program ends with its main window, whatever other top-level window is
        // open. Without a running loop there is nothing to end, and leaving the loop
        // then would make every later modal loop return at once.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
        return;
    }
    // The user kept the program at a save prompt: everything runs on as before.
    m_options.closing = false;
    m_timers.Set(TIMER_CARET, 750);
    m_timers.Set(TIMER_SPELL, 15000);
    if (watching)
        m_watcher->Start();
}
