#include "shell/ui/editorfeatures.h"

#include "editor/ui/doctemplatedlgs.h"
#include "editor/ui/insertsolutiondlg.h"
#include "editor/ui/installcomponents.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/spellcommands.h"
#include "editor/ui/templatecommands.h"
#include "shell/shell_ids.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/mainframe.h"

void InstallEditorFeatures()
{
    InstallTemplateCommands();
    InstallSpellCommands();

    CMainFrameHooks& hooks = MainFrameHooks();
    auto previous = hooks.command;
    hooks.command = [previous](CMainFrame* frame, int id) {
        switch (id) {
        case ID_FILE_NEW_FROM_TEMPLATE:
            return ChooseNewDocumentTemplate(frame);
        // Download Additional Components opens the same installer, whose button
        // leads to the download page.
        case ID_INSTALL_COMPONENTS:
        case ID_DOWNLOAD_COMPONENTS: {
            CInstallComponents dialog(
                [](CScintillaMDIView& view, const QByteArray& text, const QString& path) {
                    codeview::RunScript(&view, text, path, true);
                },
                frame);
            dialog.DoModal();
            return true;
        }
        case ID_INSERT_SOLUTION: {
            // Made once, at the first showing; the frame owns it from then on and
            // shows it again itself.
            auto* solution = new CInsertSolutionDlg(frame);
            frame->SetOwnedWindow(IDD_INSERT_SOLUTION, solution);
            solution->show();
            solution->raise();
            solution->activateWindow();
            solution->setFocus();
            return true;
        }
        default:
            return previous && previous(frame, id);
        }
    };
}
