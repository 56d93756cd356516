#pragma once
// What the foundation library and the editor use of the main frame. The shell's
// main frame implements it and installs itself with InstallMainFrame; tests use fakes.
// Later subsystems add the services they need here.
#include <QString>

class CView;
class CDocument;

class IMainFrame {
public:
    virtual ~IMainFrame() = default;
    // The active view of the active child window, or nullptr.
    virtual CView* GetActiveView() = 0;
    // Status bar text of the first pane.
    virtual void SetStatusText(const QString& text) = 0;
    // The document of the active child window, or nullptr.
    virtual CDocument* GetActiveDocument() { return nullptr; }
};
