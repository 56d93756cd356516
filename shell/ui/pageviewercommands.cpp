#include "shell/ui/pageviewercommands.h"

#include "designer/pageviewer_ids.h"
#include "designer/ui/internalviewer.h"
#include "shell/ui/mainframe.h"

namespace {
CInternalViewer* ViewerOf(CMainFrame* frame)
{
    return frame ? qobject_cast<CInternalViewer*>(frame->GetOwnedWindow(pageviewer::IDD_PAGE_VIEWER)) : nullptr;
}
}

void InstallPageViewer()
{
    CMainFrameHooks& hooks = MainFrameHooks();
    hooks.createPageViewer = [](CMainFrame* frame) {
        auto* viewer = new CInternalViewer(frame);
        viewer->hide();
        frame->SetOwnedWindow(pageviewer::IDD_PAGE_VIEWER, viewer);
    };
    hooks.viewCurrentPage = [](CMainFrame* frame) {
        if (CInternalViewer* viewer = ViewerOf(frame))
            viewer->ViewCurrentPage();
    };
    hooks.callScriptFunction = [](CMainFrame* frame, const QString& entry) {
        if (CInternalViewer* viewer = ViewerOf(frame))
            viewer->CallScriptFunction(entry);
    };
}
