#include "langtools/ui/scriptcommands.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/appservices.h"
#include "foundation/frameroles.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "langtools/ui/scintillascripteditor.h"

#include <QGuiApplication>
#include <QPointer>

namespace {
void ShowQuickHelp(const char* topic)
{
    if (IQuickHelp* help = FrameRoles().quickHelp)
        help->ShowQuickHelp(QString::fromLatin1(topic));
}
}

bool CScriptCommands::OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
    if (id != langtools::kIdSyntaxCheck && id != langtools::kIdExecute)
        return false;
    switch (kind) {
    case CCmdTarget::Kind::Probe:
        break;
    case CCmdTarget::Kind::Update:
        if (ui)
            ui->Enable(true);
        break;
    case CCmdTarget::Kind::Execute:
        if (id == langtools::kIdSyntaxCheck)
            OnSyntaxCheck(view);
        else
            OnExecute(view);
        break;
    }
    return true;
}

void CScriptCommands::OnSyntaxCheck(CScintillaMDIView& view)
{
    ShowQuickHelp(langtools::kQuickHelpSyntaxCheck);
    RunScriptInView(&view, false, nullptr, nullptr, true);
}

void CScriptCommands::OnExecute(CScintillaMDIView& view)
{
    ShowQuickHelp(langtools::kQuickHelpRun);
    RunScriptInView(&view, true, nullptr, nullptr, true);
}

void InstallScriptCommands()
{
    static CScriptCommands commands;
    static bool installed = false;
    if (!installed)
        AddCodeViewExtension(&commands);
    installed = true;
    // Set on every call: whoever replaced the factory meanwhile (a test's stand-in
    // view) gets the code views' own back.
    CCodeViewScriptSite::SetEditorFactory([](CView* view) -> std::unique_ptr<IScriptEditor> {
        auto* code = dynamic_cast<CScintillaMDIView*>(view);
        if (!code)
            return nullptr;
        QPointer<CScintillaMDIView> guarded(code);
        return std::make_unique<CScintillaScriptEditor>(&code->GetCtrl(), [guarded]() {
            return guarded ? guarded->GetDocPathName() : QString();
        });
    });
}
