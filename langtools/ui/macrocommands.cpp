/*
 * Turns the three macro commands and the editor's notifications into calls on one shared recorder.
 * While a recording runs, OnNotify receives what the editing component reports, builds commands
 * from it and hands them to the current macro context. Playing goes the other way: the context's
 * commands reach the editor through a process-wide current target, which SetTarget keeps in step
 * with the recorder's own. The order matters: target and context must be in place, and a macro
 * created or loaded, before recording or playing can work.
 */
#include "langtools/ui/macrocommands.h"

#include "editor/ui/scintillactrl.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/files/appfolder.h"
#include "foundation/ui/dirlist.h"
#include "foundation/ui/getstr.h"
#include "langtools/langtools_ids.h"
#include "platform/prompt.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/resourceloader.h"
#include "platform/ui/winapp.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>

namespace {
using namespace langtools;

// Scintilla's own messages that switch its SCN_MACRORECORD notifications on and off.
enum : unsigned { kStartRecord = 3001, kStopRecord = 3002 };

QString MacrosFolder() { return GetAppFolder() + QLatin1String(kMacrosFolder); }

// Does nothing without a main window, a menu bar or a matching action. A negative check leaves the
// check state alone; 0 or more makes the action checkable and sets it.
void SetMenuText(int id, const QString& text, int check = -1)
{
    auto* frame = (AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr);
    QAction* a = frame && frame->menuBar() ? platform::FindMenuAction(frame->menuBar(), id) : nullptr;
    if (!a)
        return;
    a->setText(text);
    if (check >= 0) {
        a->setCheckable(true);
        a->setChecked(check != 0);
    }
}

QString RecordMenuText(bool recording)
{
    return recording ? QStringLiteral("Stop Macro Recording") : QStringLiteral("Record Macro...");
}

// Both texts depend on the recorder's state, so this follows a start, a stop or a play.
void RewriteMenus()
{
    const bool recording = GetMacroRecorder().IsRecording();
    SetMenuText(kIdPlayMacro, CMacroCommands::GetPlayMacroMenuText());
    SetMenuText(kIdRecordMacro, RecordMenuText(recording), recording ? 1 : 0);
}
}

// Stands between played commands and the editor. The QPointer turns null when the control is
// destroyed, so a late message returns -1 instead of reaching a dead object.
class IMacro::CCtrlTarget : public IMacroTarget {
public:
    QPointer<CScintillaCtrl> ctrl;
    long SendMacroMessage(int message, uintptr_t wParam, const char* text) override
    {
        if (!ctrl)
            return -1;
        return text ? ctrl->send(unsigned(message), wParam, text) : ctrl->send(unsigned(message), wParam);
    }
};

IMacro::IMacro() : m_ctrlTarget(std::make_unique<CCtrlTarget>()) {}

IMacro::~IMacro()
{
    // The current target is a plain pointer shared by the whole program, so it is cleared before
    // the object behind it goes, but only when it is still this recorder's.
    if (CScintillaCommand::CurrentTarget() == m_ctrlTarget.get())
        CScintillaCommand::SetCurrentTarget(nullptr);
}

// Sets the recorder's own pointer and the process-wide target together; with null, the latter is
// cleared too, so no command is left pointing at a closed view.
void IMacro::SetTarget(CScintillaCtrl* ctrl)
{
    m_target = ctrl;
    m_ctrlTarget->ctrl = ctrl;
    CScintillaCommand::SetCurrentTarget(ctrl ? m_ctrlTarget.get() : nullptr);
}

// The new context is built before the old one is destroyed by the assignment. The name stays that
// of the former macro until Load or Create succeeds.
void IMacro::NewContext(const QString& path)
{
    m_context = std::make_unique<CMacroContext>(path);
    m_path = path;
}

int IMacro::Load(const QString& name)
{
    if (!m_context)
        return 0;
    // An operational context already holds a macro, so it is reset before another is loaded into
    // it.
    if (m_context->GetState() == CMacroContext::Operational)
        m_context->Reset();
    const int result = m_context->Load(name);
    if (result)
        m_name = name;
    return result;
}

int IMacro::Create(const QString& name)
{
    if (!m_context)
        return 0;
    if (m_context->GetState() == CMacroContext::Operational)
        m_context->Reset();
    const int result = m_context->Create(name);
    if (result)
        m_name = name;
    return result;
}

int IMacro::StartRecording()
{
    // The context becomes ready through Create or Load; without that, or without an editor,
    // nothing is started and 0 is returned.
    if (!m_target || !m_context || m_context->GetState() != CMacroContext::Operational)
        return 0;
    if (!m_context->StartRecord())
        return 0;
    // The editor is told only after the context has agreed to record, so a refusal leaves it
    // without recording switched on.
    m_target->send(kStartRecord);
    m_recording = true;
    return 1;
}

int IMacro::Record(const CScintillaCommand& command) { return m_context ? m_context->AddCommand(command) : 0; }

int IMacro::StopRecording()
{
    // The editor is silenced first, even when the context turns out not to be recording.
    if (m_target)
        m_target->send(kStopRecord);
    if (!m_context || m_context->GetState() != CMacroContext::Recording)
        return 0;
    const int result = m_context->StopRecord();
    m_context->Save();
    if (result)
        m_recording = false;
    return result;
}

int IMacro::Play()
{
    if (!m_context || !m_target)
        return 0;
    return m_context->Play();
}

IMacro& GetMacroRecorder()
{
    static IMacro recorder;
    return recorder;
}

// For a macro named Tidy this gives "Play Macro: Tidy", a tab and "Ctrl+M"; the tab sets the
// shortcut apart in the menu.
QString CMacroCommands::GetPlayMacroMenuText()
{
    const QString name = GetMacroRecorder().GetName();
    return QStringLiteral("Play Macro") + (name.isEmpty() ? QString() : QStringLiteral(":")) + QLatin1Char(' ') + name
           + QStringLiteral("\tCtrl+M");
}

QList<int> CMacroCommands::CommandIds() const { return {kIdRecordMacro, kIdPlayMacro, kIdMacros}; }

// True for the three ids whatever the kind, so a probe learns that the command is handled here.
// Play is disabled during a recording, while Macros... stays enabled because OnMacros ends the
// recording itself.
bool CMacroCommands::OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
    if (id != kIdRecordMacro && id != kIdPlayMacro && id != kIdMacros)
        return false;
    const bool recording = GetMacroRecorder().IsRecording();
    switch (kind) {
    case CCmdTarget::Kind::Probe: break;
    case CCmdTarget::Kind::Update:
        if (!ui)
            break;
        if (id == kIdRecordMacro) {
            ui->SetText(RecordMenuText(recording));
            ui->SetCheck(recording ? 1 : 0);
        } else if (id == kIdPlayMacro) {
            ui->SetText(GetPlayMacroMenuText());
            ui->Enable(!recording);
        } else {
            ui->Enable(true);
        }
        break;
    case CCmdTarget::Kind::Execute:
        if (id == kIdRecordMacro)
            OnRecordMacro(view);
        else if (id == kIdPlayMacro)
            OnPlayMacro();
        else
            OnMacros(view);
        break;
    }
    return true;
}

void CMacroCommands::OnNotify(CScintillaMDIView& view, SCNotification& scn)
{
    IMacro& macro = GetMacroRecorder();
    // Other views can send notifications too; only those of the view being recorded may enter the
    // macro.
    if (scn.nmhdr.code != sci::SCN_MACRORECORD || !macro.IsRecording() || macro.GetTarget() != &view.GetCtrl())
        return;
    QByteArray text;
    // Only the messages that carry a text have one behind their second parameter.
    if (scn.lParam != 0 && IsTextMessage(scn.message)) {
        const char* p = reinterpret_cast<const char*>(scn.lParam);
        // These two messages carry the length in wParam, so with 3 there exactly 3 bytes are
        // taken, zero bytes included. The others end at the first zero byte. Either way the bytes
        // are copied, since the command outlives the notification.
        text = scn.message == 2001 || scn.message == 2282 ? QByteArray(p, qsizetype(scn.wParam)) : QByteArray(p);
    }
    macro.Record(CScintillaCommand(scn.message, scn.wParam, text));
}

void CMacroCommands::OnViewFocus(CScintillaMDIView& view)
{
    // During a recording the target stays put; moving it would make OnNotify drop what the
    // recorded view reports.
    if (!GetMacroRecorder().IsRecording())
        GetMacroRecorder().SetTarget(&view.GetCtrl());
}

void CMacroCommands::OnViewDestroyed(CScintillaMDIView& view)
{
    IMacro& macro = GetMacroRecorder();
    if (macro.GetTarget() != &view.GetCtrl())
        return;
    // Stopping comes before the target is cleared, because StopRecording still has to send its
    // message to this editor.
    if (macro.IsRecording()) {
        macro.StopRecording();
        RewriteMenus();
    }
    macro.SetTarget(nullptr);
}

void CMacroCommands::OnRecordMacro(CScintillaMDIView& view)
{
    IMacro& macro = GetMacroRecorder();
    // The same command starts and stops, so a second call during a recording ends it and asks for
    // nothing.
    if (macro.IsRecording()) {
        macro.StopRecording();
        RewriteMenus();
        return;
    }
    CGetStr ask(QStringLiteral("Macro name"), QStringLiteral("Untitled"));
    if (ask.DoModal() != IDOK)
        return;
    const QString name = ask.GetText();
    const QString path = MacrosFolder() + QLatin1Char('/') + MacroFileName(name);
    // Up to here nothing has changed, so cancelling either question keeps the former target,
    // context and name.
    if (QFileInfo::exists(path)
        && platform::MessageBox(QStringLiteral("Macro already exists. Overwrite?"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    QDir().mkpath(MacrosFolder());
    macro.SetTarget(&view.GetCtrl());
    macro.NewContext(path);
    macro.Create(name);
    if (macro.StartRecording()) {
        RewriteMenus();
        return;
    }
    platform::MessageBox(QStringLiteral("Unable to record macro %1 to file %2\n\nRecord cancelled.").arg(name, path),
                         MB_OKCANCEL | MB_ICONEXCLAMATION);
}

void CMacroCommands::OnPlayMacro()
{
    IMacro& macro = GetMacroRecorder();
    if (CMacroContext* context = macro.GetContext()) {
        // The whole macro is checked before its first command is sent, so a foreign command in the
        // middle cannot leave the text half changed.
        const QByteArray foreign = context->FindForeignCommand();
        if (!foreign.isEmpty()) {
            platform::MessageBox(QStringLiteral("The macro %1 holds a command that cannot be played:\n%2\n\nThe macro was "
                                                "not played.")
                                     .arg(macro.GetName(), QString::fromUtf8(foreign)),
                                 MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    macro.Play();
    RewriteMenus();
}

void CMacroCommands::OnMacros(CScintillaMDIView& view)
{
    IMacro& macro = GetMacroRecorder();
    // Ended before the list opens; otherwise a later OnRecordMacro would take the call as a
    // request to stop.
    if (macro.IsRecording()) {
        macro.StopRecording();
        RewriteMenus();
    }
    const QString folder = MacrosFolder();
    CDirList list(QStringLiteral("Macros"), QStringLiteral("Select Macro"), QStringLiteral("*.mac"), folder);
    list.DoModal();
    const int result = list.GetResult();
    const QString file = list.GetSelectedName();
    // The list's results: 101 records a new macro, 100 opens the chosen file as a document, 1
    // plays it. Anything else, or no file name, ends here.
    if (result == 101) {
        OnRecordMacro(view);
        return;
    }
    if ((result != 1 && result != 100) || file.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + file;
    if (result == 100) {
        if (CWinApp* app = AfxGetApp())
            app->OpenDocumentFile(path);
        return;
    }
    macro.NewContext(path);
    macro.SetTarget(&view.GetCtrl());
    // Load needs the context made just above. The name loses only its last extension: "a.b.mac"
    // becomes "a.b".
    macro.Load(QFileInfo(file).completeBaseName());
    OnPlayMacro();
}

void InstallMacroCommands()
{
    // Static because the extension list is given its address; the flag keeps a second call from
    // registering it twice.
    static CMacroCommands commands;
    static bool installed = false;
    if (!installed)
        AddCodeViewExtension(&commands);
    installed = true;
}
