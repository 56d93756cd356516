#pragma once
// The parts of the program that run on the web engine (the page designer's views,
// the page viewer) live in a module of their own, loaded when one of them is first
// wanted: the engine's libraries and its graphics context stay out of a start-up
// that only edits code.
#include <QString>

class CDocument;
class CView;
class QObject;
class QWidget;

class IWebModule {
public:
    virtual ~IWebModule() = default;

    // The page designer's document and view classes (the designer template's).
    virtual CDocument* NewDesignerDocument() = 0;
    virtual CView* NewDesignerView() = 0;

    // "Page preview" (hidden; the frame owns it).
    virtual QWidget* NewPageViewer(QWidget* parent) = 0;
    // Shows the page of the active editor window in the viewer.
    virtual void ViewCurrentPage(QWidget* viewer) = 0;
    // Calls a function of the page shown: text as the Functions list gives it.
    virtual void CallScriptFunction(QWidget* viewer, const QString& text) = 0;

    // Makes ready, one short step a call, what the first designer window takes over:
    // the engine started and a page made ahead with its renderer running (owner keeps
    // the page until a window takes it). Answers whether steps are left.
    virtual bool WarmUpStep(QObject* owner) = 0;
};

// The module's one entry point: returns the module's implementation (owned by the module).
extern "C" IWebModule* QuarnWebModule();
using WebModuleEntry = IWebModule* (*)();

// The module, loaded on the first call. Null when it cannot be loaded; the user is
// told why once.
IWebModule* GetWebModule();
// True once the module is loaded (or installed).
bool IsWebModuleLoaded();
// Loads the module ahead of its first use, telling the user nothing: a module that
// cannot be loaded is reported by the first command that wants it.
IWebModule* PreloadWebModule();
// Where the module is looked for before the program's own folder and the program
// folder (the tests name the laid-out program folder).
void SetWebModuleFolder(const QString& folder);
// Programs that link the module's code in install its entry instead of loading it.
void InstallWebModule(WebModuleEntry entry);
