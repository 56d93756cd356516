#include "shell/ui/pageviewercommands.h"

#include "designer/ui/internalviewer.h"
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/mainframe.h"

#include "foundation/app/resstrings.h"
#include "platform/prompt.h"

void CPageViewerCommands::Install(CMainFrame* frame)
{
    auto* viewer = new CInternalViewer(frame);
    viewer->hide();
    frame->SetOwnedWindow(IDD_PAGE_VIEWER, viewer);

    frame->MapCommand(ID_VIEW_PAGE_VIEWER, [frame] {
        QWidget* window = frame->GetOwnedWindow(IDD_PAGE_VIEWER);
        if (!window)
            return;
        if (!window->isHidden()) {
            window->hide();
            return;
        }
        window->show();
        if (auto* viewer = qobject_cast<CInternalViewer*>(window))
            viewer->ViewCurrentPage();
    });
    frame->MapCommand(ID_FUNC_CALL, [frame] {
        auto* viewer = qobject_cast<CInternalViewer*>(frame->GetOwnedWindow(IDD_PAGE_VIEWER));
        if (!viewer || viewer->isHidden()) {
            // Without a page to run it in, Call explains how to get one.
            platform::MessageBox(LoadStr(IDS_CALL_FUNCTION_HINT), MB_OK | MB_ICONINFORMATION);
            return;
        }
        CBuildList* list = frame->GetFunctionsListBox();
        viewer->CallScriptFunction(list ? list->GetSelectedText() : QString());
    });
}
