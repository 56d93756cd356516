#pragma once
// The document windows as tabs: one per window, titled like the window (so a
// modified document shows its " *"), closable and movable. Closing a tab closes
// the window the way its close box does, so a modified document asks first.
class CMainFrame;

class CTabbedDocuments {
public:
    static void Install(CMainFrame* frame);
};
