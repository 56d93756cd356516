// The main frame's timers, inter-program messages, close handling, Close All and
// Save All, error jumps, the Open dialog and the AutoScripts.
#include "shell/ui/mainframe.h"

#include "shell/openfilerules.h"
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/panes.h"

#include "foundation/appservices.h"
#include "foundation/foundation_ids.h"
#include "foundation/ui/choicedlg.h"
#include "foundation/ui/dirlist.h"
#include "foundation/ui/getstr.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {
QString General() { return QString::fromLatin1(kSecGeneral); }

// The line field of an error entry: an optional sign and the leading digits; 0 without digits.
int LineNumberOf(const QString& text)
{
    // The digits are read up to the first other character: " 12abc" gives 12, "-7" gives -7 and
    // "abc" gives 0.
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        negative = t.at(i++) == QLatin1Char('-');
    long long value = 0;
    // The bound stops reading once nine significant digits are taken: from 99999999 one more digit
    // gives at most 999999999, which still fits an int. Further digits are ignored.
    for (; i < t.size() && t.at(i).isDigit() && value < 100000000; ++i)
        value = value * 10 + t.at(i).digitValue();
    return int(negative ? -value : value);
}

// Calling an empty std::function throws, and each hook may be empty, so the test is made here once
// for the hooks that take only the frame.
template <class F>
void CallHook(const F& hook, CMainFrame* frame)
{
    if (hook)
        hook(frame);
}
}

void CMainFrame::OnTimer(int id)
{
    // The start-up and attach timers fire once. They are killed before their work starts, so an
    // event loop run inside that work, such as a message box, cannot fire them a second time. The
    // caret and spelling timers keep running and look up the active view at each tick.
    switch (id) {
    case TIMER_STARTUP:
        KillTimer(id);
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
        KillTimer(id);
        CallHook(MainFrameHooks().attachToLoadedPage, this);
        break;
    case 2:
        KillTimer(id);
        break;
    default:
        break;
    }
}

void CMainFrame::OnStartupTimer()
{
    CEditMDIApp* app = GetEditApp();
    QString value;
    // The presence of the key marks the first start, not its value. It is written and saved before
    // the welcome steps, so a start that breaks off during them does not repeat them next time.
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
    SetStartupDone(true);
    // Built after the last workspace has been opened, since only then is it settled which view is
    // active.
    if (CView* view = GetActiveView(); codeview::IsCodeView(view))
        codeview::BuildFunctionList(view, true, true);
    // The defaults for the project folder and the file mask are written only where the key is
    // missing, so what the user has set is kept. One Save below stores both.
    if (!theSettings.GetString(General(), QString::fromLatin1(kKeyProjectDir), value))
        theSettings.SetString(General(), QString::fromLatin1(kKeyProjectDir),
                              GetAppFolder() + QLatin1String(kProjectsFolder));
    if (!theSettings.GetString(General(), QString::fromLatin1(kKeyProjectMask), value))
        theSettings.SetString(General(), QString::fromLatin1(kKeyProjectMask), QStringLiteral("*.*"));
    theSettings.Save();
}

quint32 CMainFrame::OnCopyData(quint32 code, const QByteArray& data, LinkWindow)
{
    // The text ends at its first zero byte; a second start sends its terminating zero along.
    QByteArray bytes = data;
    // The bytes of "/a/b.js" followed by a zero give just "/a/b.js"; without the cut the zero
    // would become part of the file name. Data without a zero is taken whole.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // Decoded the way Qt decodes file names, because the text of the open messages is a path that
    // must match the name on disk.
    const QString text = QFile::decodeName(bytes);
    // Sent for each message before it is acted on, including codes the switch below does not know.
    emit linkMessageReceived(code, text);
    // The sender waits for the answer: opening a file (which may ask or report) runs
    // after the answer has gone.
    switch (code) {
    case LINK_CODE_OPEN:
        // The text is captured by value because the call runs after this method has returned. With
        // the frame as context object, Qt drops the call if the frame is destroyed first. An empty
        // text opens nothing but still brings the window forward.
        QTimer::singleShot(0, this, [this, text] {
            if (!text.isEmpty())
                if (CEditMDIApp* app = GetEditApp())
                    app->OpenDocumentFile(text);
            BringWindowForward();
        });
        break;
    case LINK_CODE_OPEN_AND_FIND:
        // The text holds a path and a search string. The search is made in the first view of the
        // opened document, and the window comes forward even when the path is empty or the file
        // did not open.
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
        // The attach itself runs from OnTimer, about 100 ms later, so the browser has its answer
        // before the debugger's hook is called.
        SetTimer(TIMER_ATTACH, 100);
        break;
    case LINK_CODE_DISCONNECT:
        // Ignored unless a debugger is reported as connected, so a late or repeated disconnect
        // message does not stop a session that is not there.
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
    // The break is tested before the connection, so when both hold the user sees the fuller text,
    // which says to continue first. Either way the close is refused before any timer, flag or file
    // has been touched.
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
    // Both timers work on the active code view, so they are stopped before the documents start to
    // close.
    KillTimer(TIMER_CARET);
    KillTimer(TIMER_SPELL);
    m_options.closing = true;
    // Remembered because the watcher may not have been running at all; a cancelled close must not
    // start it then.
    const bool watching = m_watcher->IsRunning();
    m_watcher->Stop();
    // Written while the documents are still open, since the base class's handler below may close
    // them.
    SaveWorkspace();
    // Options that were changed without saving reach the file now.
    theSettings.Save();
    CMDIFrameWnd::closeEvent(event);
    if (event->isAccepted()) {
        // The program ends with its main window, whatever other top-level window is
        // open. Without a running loop there is nothing to end, and leaving the loop
        // then would make every later modal loop return at once.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
        return;
    }
    // The user kept the program at a save prompt: everything runs on as before.
    m_options.closing = false;
    // The refused close is undone here: the flag is cleared, the caret timer runs again every 750
    // ms and the spelling timer every 15 seconds, and the watcher starts if it ran before.
    SetTimer(TIMER_CARET, 750);
    SetTimer(TIMER_SPELL, 15000);
    if (watching)
        m_watcher->Start();
}

// The answer is read from GetChoice() and the result of DoModal() is dropped, so callers compare
// with the CHOICE_ values and not with IDOK or IDCANCEL.
int CMainFrame::AskSaveChoice(const QString& path)
{
    CChoiceDlg dlg(QStringLiteral("Save changes to %1?").arg(path), this);
    dlg.DoModal();
    return dlg.GetChoice();
}

// False means that the user cancelled; documents closed before that stay closed. True does not
// mean that all are gone: new documents, those whose file was removed and those whose save failed
// can still be open for the framework's own prompt.
bool CMainFrame::CloseAllDocuments()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return true;
    int choice = -1; // ask for each document
    for (CDocTemplate* tmpl : app->GetDocTemplates()) {
        // The loop runs over its own copy of the list, so a document that leaves the template
        // while it closes does not disturb the iteration.
        const QList<CDocument*> docs = tmpl->GetDocuments();
        for (CDocument* doc : docs) {
            if (!doc->IsModified()) {
                doc->OnCloseDocument();
                continue;
            }
            const QString path = doc->GetPathName();
            const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
            // This comes before the test of the file on disk, so after No to All new documents are
            // discarded too. The modified flag is cleared first, so the document no longer counts
            // as having changes to save.
            if (choice == CHOICE_NO_TO_ALL) {
                doc->SetModifiedFlag(false);
                doc->OnCloseDocument();
                continue;
            }
            if (!exists)
                continue; // new or removed: the framework's prompt asks later
            // Only the "to all" answers last. With three modified files, Yes for the first asks
            // again for the second; Yes to All there saves the second and then the third without a
            // question.
            if (choice != CHOICE_YES_TO_ALL) {
                const int answer = AskSaveChoice(path);
                if (answer == CHOICE_CANCEL)
                    return false;
                choice = answer;
            }
            if (choice == CHOICE_YES || choice == CHOICE_YES_TO_ALL) {
                // A failed save keeps the document open with its changes.
                if (!doc->DoSave(path, true))
                    continue;
            } else {
                // Reached by a plain No and by the No to All just given for this document; later
                // documents take the earlier branch.
                doc->SetModifiedFlag(false);
            }
            doc->OnCloseDocument();
        }
    }
    return true;
}

// Works in two passes. Modified documents whose file exists are saved under their own path without
// a question; SaveAllModified then deals with whatever is still modified, such as new documents.
// The results of the first pass can be dropped for that reason, and the second pass gives the
// return value.
bool SaveAllModifiedDocuments()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return true;
    for (CDocTemplate* tmpl : app->GetDocTemplates()) {
        const QList<CDocument*> docs = tmpl->GetDocuments();
        for (CDocument* doc : docs)
            if (doc->IsModified() && !doc->GetPathName().isEmpty() && QFileInfo(doc->GetPathName()).isFile())
                doc->DoSave(doc->GetPathName(), true);
    }
    return app->SaveAllModified();
}

void CMainFrame::JumpToError(const QString& entry)
{
    const QString noErrors = LoadStr(IDS_NO_ERRORS_FOUND);
    QString file, line;
    CErrHandler::SplitEntry(entry, file, line);
    CBuildList* output = GetOutputList();
    // A relative name is looked up from the program's current directory. An empty name, or one
    // that is no file, goes to the branch that only marks the output line.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        CEditMDIApp* app = GetEditApp();
        if (!app || !app->OpenDocumentFile(file)) {
            SetStatusText(noErrors);
            return;
        }
    } else {
        // Nothing to open: the caret of whatever window is active stays where it is.
        if (output)
            output->SelectLine(m_errors.GetCurrentOutputIndex());
        SetStatusText(noErrors);
        return;
    }
    // Read after the file was opened, because opening may change which view is active. A file that
    // opened in some other kind of view has no line to go to.
    CView* view = GetActiveView();
    if (!codeview::IsCodeView(view)) {
        SetStatusText(noErrors);
        return;
    }
    codeview::GoToLine(view, LineNumberOf(line) - 1);
    // The output line comes from the current position of the error list, not from the entry passed
    // in.
    if (output)
        output->SelectLine(m_errors.GetCurrentOutputIndex());
    // The focus is set last, so the user can type at the error at once even though a line was
    // selected in the Output list just before.
    codeview::Focus(view);
}

void CMainFrame::OnErrorCommand(int id)
{
    // The menu items are greyed for an empty list, but the command can also arrive by other ways,
    // such as SendCommand.
    if (m_errors.GetCount() == 0)
        return;
    QString entry;
    switch (id) {
    case ID_ERROR_FIRST: entry = m_errors.First(); break;
    case ID_ERROR_PREVIOUS: entry = m_errors.Previous(); break;
    case ID_ERROR_NEXT: entry = m_errors.Next(); break;
    // The map binds only four ids to this handler, so the default stands for ID_ERROR_LAST.
    default: entry = m_errors.Last(); break;
    }
    JumpToError(entry);
}

void CMainFrame::OnOutputGoToError()
{
    CBuildList* output = GetOutputList();
    // No list and no selected line both give -1, so the one test below covers them, and the list
    // can be used without a further check after it.
    const int index = output ? output->GetSelectedIndex() : -1;
    if (index < 0)
        return;
    // The entry the line reported, when one was recorded with its index; else the
    // line's own text, which works for lines of the form file;line;column.
    QString entry = m_errors.FindByOutputIndex(index);
    if (entry.isEmpty())
        entry = output->GetSelectedText();
    JumpToError(entry);
}

void CMainFrame::OnFileOpenDialog()
{
    CDocument* active = CMDIFrameWnd::GetActiveDocument();
    const QString start = OpenStartFolder(active ? active->GetPathName() : QString(), theSettings, GetAppFolder());
    const QStringList files =
        platform::Prompt().GetOpenFileNames(QStringLiteral("Open File"), start, ToQtFileFilter(OpenFileFilter()));
    // Cancelling returns here, before the remembered folder is changed.
    if (files.isEmpty())
        return;
    QString folder = QFileInfo(files.first()).absolutePath();
    theSettings.SetString(General(), QString::fromLatin1(kKeyOpenfileDir), folder);
    theSettings.Save();
    if (CEditMDIApp* app = GetEditApp())
        for (const QString& f : files)
            app->OpenDocumentFile(f);
}

void CMainFrame::NewAutoScript()
{
    CGetStr ask(QStringLiteral("AutoScript name"), QStringLiteral("Untitled"), this);
    if (ask.DoModal() != IDOK)
        return;
    QString name = ask.GetText();
    // A name of spaces alone is treated like Cancel, without a message.
    if (name.trimmed().isEmpty())
        return;
    name = AutoScriptFileName(name);
    const QString folder = GetAppFolder() + QLatin1String(kAutoScriptsFolder);
    const QString target = folder + QLatin1Char('/') + name;
    // The question is asked only when the file exists, and any answer but OK leaves the old script
    // untouched.
    if (QFileInfo::exists(target) &&
        platform::MessageBox(QStringLiteral("Script already exists. Overwrite?"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // mkpath also succeeds when the folder is already there. If it fails, the copy below fails too
    // and the user gets that message.
    QDir().mkpath(folder);
    const QString source = GetAppFolder() + QLatin1String(kAutoScriptTemplate);
    // Holds first whether the template exists and then whether the copy worked, so one message
    // serves both failures.
    bool copied = QFileInfo::exists(source);
    if (copied) {
        // Replace only once the template is known to be there.
        QFile::remove(target);
        copied = QFile::copy(source, target);
    }
    if (!copied) {
        platform::MessageBox(QStringLiteral("AutoScript creation failed"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (CEditMDIApp* app = GetEditApp())
        app->OpenDocumentFile(target);
}

void CMainFrame::ChooseAutoScript()
{
    const QString folder = GetAppFolder() + QLatin1String(kAutoScriptsFolder);
    CDirList list(QStringLiteral("AutoScripts"), QStringLiteral("Select AutoScript"), QStringLiteral("*.js"), folder,
                  this);
    list.DoModal();
    const int result = list.GetResult();
    const QString chosen = list.GetSelectedName();
    // New is handled before the test for an empty name, because it needs no script to be selected.
    if (result == DIRLIST_NEW) {
        NewAutoScript();
        return;
    }
    if (chosen.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + chosen;
    if (result == DIRLIST_RUN) {
        // Stored before the run because RunAutoScript takes its script from this field. The path
        // stays set, so the run command can repeat the script without the list.
        m_autoScriptPath = path;
        RunAutoScript();
    } else if (result == DIRLIST_EDIT) {
        if (CEditMDIApp* app = GetEditApp())
            app->OpenDocumentFile(path);
    }
}

void CMainFrame::RunAutoScript()
{
    CView* view = GetActiveView();
    if (!codeview::IsCodeView(view) || m_autoScriptPath.isEmpty())
        return;
    // The file is read afresh at each run, so changes saved in the editor take effect the next
    // time.
    QFile file(m_autoScriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::MessageBox(QStringLiteral("AutoScript %1 not found").arg(m_autoScriptPath), MB_OK | MB_ICONEXCLAMATION);
        // The path is forgotten, so a further run returns quietly at the top instead of reporting
        // the same file again.
        m_autoScriptPath.clear();
        return;
    }
    QByteArray text = file.readAll();
    // The file's text ends at a zero byte, as every text file read does.
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    // Here the path is kept, unlike for a file that cannot be opened: the script is fine and can
    // be run again once the view has a host.
    if (!CCodeViewScriptSite::HostOf(view)) {
        platform::MessageBox(QStringLiteral("Scripts cannot run in this window yet."), MB_OK | MB_ICONINFORMATION);
        return;
    }
    codeview::RunScript(view, text, m_autoScriptPath, true);
    // Set only after a script was handed to the view, so a run that stopped earlier leaves the
    // previous menu text in place.
    m_runAutoScriptText = QStringLiteral("Run AutoScript: ") + FileTitleOf(m_autoScriptPath);
}
