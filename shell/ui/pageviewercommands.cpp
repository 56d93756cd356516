#include "shell/ui/pageviewercommands.h"

#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/webmodule.h"

#include "foundation/app/resstrings.h"
#include "platform/prompt.h"

void CPageViewerCommands::Install(CMainFrame* frame)
{
    // The viewer is made by its first showing: it comes with the web module.
    frame->MapCommand(ID_VIEW_PAGE_VIEWER, [frame] {
        QWidget* window = frame->GetOwnedWindow(IDD_PAGE_VIEWER);
        if (window && !window->isHidden()) {
            window->hide();
            return;
        }
        IWebModule* web = GetWebModule();
        if (!web)
            return;
        if (!window) {
            window = web->NewPageViewer(frame);
            frame->SetOwnedWindow(IDD_PAGE_VIEWER, window);
        }
        window->show();
        web->ViewCurrentPage(window);
    });
    frame->MapCommand(ID_FUNC_CALL, [frame] {
        QWidget* viewer = frame->GetOwnedWindow(IDD_PAGE_VIEWER);
        IWebModule* web = viewer ? GetWebModule() : nullptr;
        if (!web || viewer->isHidden()) {
            // Without a page to run it in, Call explains how to get one.
            platform::MessageBox(LoadStr(IDS_CALL_FUNCTION_HINT), MB_OK | MB_ICONINFORMATION);
            return;
        }
        CBuildList* list = frame->GetFunctionsListBox();
        web->CallScriptFunction(viewer, list ? list->GetSelectedText() : QString());
    });
}
