#pragma once
// The page viewer in the main frame, made (with the web module) by its first
// showing. View/Internal Page Viewer hides it, or shows it with the active page; the
// Functions list's Call runs the selected function in it while it is shown.
class CMainFrame;

class CPageViewerCommands {
public:
    static void Install(CMainFrame* frame);
};
