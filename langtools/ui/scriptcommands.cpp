/*
 * Runs the syntax check and execute commands of a code view. OnCmdMsg accepts the four build
 * commands and either starts PHP directly or passes on to OnSyntaxCheck and OnExecute, which
 * choose a tool from the held modifier keys and the document's path. InstallScriptCommands
 * registers one shared handler and supplies the factory through which the script host reaches a
 * view's text.
 */
#include "langtools/ui/scriptcommands.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/app/frameroles.h"
#include "foundation/ui/phpsetup.h"
#include "langtools/buildrun.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/cleanupcommands.h"
#include "langtools/ui/phprun.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "langtools/ui/scintillascripteditor.h"
#include "platform/ui/commandkey.h"

#include <QPointer>

namespace {
void ShowQuickHelp(const char* topic)
{
    if (IQuickHelp* help = FrameRoles().quickHelp)
        help->ShowQuickHelp(QString::fromLatin1(topic));
}

// Must name the same ids as CommandIds: an id listed there but not here would be turned down by
// OnCmdMsg.
bool IsBuildCommand(int id)
{
    return id == langtools::kIdSyntaxCheck || id == langtools::kIdExecute || id == langtools::kIdPhpLint
           || id == langtools::kIdExecuteThroughConsole;
}
}

QList<int> CScriptCommands::CommandIds() const
{
    return {langtools::kIdSyntaxCheck, langtools::kIdExecute, langtools::kIdPhpLint, langtools::kIdExecuteThroughConsole};
}

QString CScriptCommands::CommandName(int id) const
{
    return id == langtools::kIdPhpLint ? QStringLiteral("PHP Syntax Check") : QString();
}

bool CScriptCommands::OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
    if (!IsBuildCommand(id))
        return false;
    switch (kind) {
    // A probe only asks whether the command is handled, so it gets the final true and nothing
    // runs.
    case CCmdTarget::Kind::Probe:
        break;
    case CCmdTarget::Kind::Update:
        if (ui)
            ui->Enable(true);
        break;
    case CCmdTarget::Kind::Execute:
        if (id == langtools::kIdSyntaxCheck)
            OnSyntaxCheck(view);
        else if (id == langtools::kIdExecute)
            OnExecute(view);
        else
            RunPhpThroughConsole(view, id == langtools::kIdPhpLint);
        break;
    }
    return true;
}

void CScriptCommands::OnSyntaxCheck(CScintillaMDIView& view)
{
    ShowQuickHelp(langtools::kQuickHelpSyntaxCheck);
    // The command's own key is not a held key, except that Shift+F8 asks for JavaScript.
    const Qt::KeyboardModifiers held = platform::HeldModifiers();
    // Shift counts whether it is held separately or belongs to the command's key, while Ctrl
    // counts only when held separately. So Shift+F8 passes shift as true, but Ctrl+F8 passes false
    // for Ctrl.
    const bool shift = held.testFlag(Qt::ShiftModifier) || platform::CommandKeyModifiers().testFlag(Qt::ShiftModifier);
    switch (PickSyntaxCheck(shift, held.testFlag(Qt::ControlModifier), view.GetDocPathName())) {
    case SyntaxCheckTool::JavaScript: RunScriptInView(&view, false, nullptr, nullptr, true); break;
    case SyntaxCheckTool::PhpLint: RunPhpThroughConsole(view, true); break;
    case SyntaxCheckTool::Xml: CCleanupCommands::RunXmlCommand(view, true); break;
    }
}

void CScriptCommands::OnExecute(CScintillaMDIView& view)
{
    ShowQuickHelp(langtools::kQuickHelpRun);
    if (PickExecute(platform::HeldModifiers().testFlag(Qt::ControlModifier), view.GetDocPathName())
        == ExecuteTool::PhpVisible)
        ExecutePhpVisible(view);
    else
        RunScriptInView(&view, true, nullptr, nullptr, true);
}

void InstallScriptCommands()
{
    static CScriptCommands commands;
    static bool installed = false;
    // The static object is registered once; a second registration would add the same extension to
    // the code views again.
    if (!installed) {
        AddCodeViewExtension(&commands);
        InstallPhpNotFoundDialog(&ShowPhpNotFound);
    }
    installed = true;
    // Set on every call: whoever replaced the factory meanwhile (a test's stand-in
    // view) gets the code views' own back.
    CCodeViewScriptSite::SetEditorFactory([](CView* view) -> std::unique_ptr<IScriptEditor> {
        auto* code = dynamic_cast<CScintillaMDIView*>(view);
        if (!code)
            return nullptr;
        // The path callback is stored in the editor and may be called after the view is gone, so
        // it holds the view weakly and then gives an empty path.
        QPointer<CScintillaMDIView> guarded(code);
        return std::make_unique<CScintillaScriptEditor>(&code->GetCtrl(), [guarded]() {
            return guarded ? guarded->GetDocPathName() : QString();
        });
    });
}
