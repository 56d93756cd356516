#pragma once
// The script site of the running program: the application's services plus what
// needs windows (the active code view, opening files, the one-line prompt, Shift,
// the desktop's "open"), and the script host each code view carries.
#include "langtools/appscriptsite.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class CView;
class CScriptHost;

class CCodeViewScriptSite : public CAppScriptSite {
public:
    // The one site of the program.
    static CCodeViewScriptSite& Instance();

    // Makes the script editor of a view when it is a code view, else nullptr; the
    // code view installs it at start-up.
    using EditorFactory = std::function<std::unique_ptr<IScriptEditor>(CView*)>;
    static void SetEditorFactory(EditorFactory factory);

    // The script editor and host a code view carries (made on first use, gone with
    // the view); nullptr for other views.
    static IScriptEditor* EditorOf(CView* view);
    static CScriptHost* HostOf(CView* view);

    IScriptEditor* ActiveCodeEditor() override;
    QString ActiveDocumentPath() override;
    IScriptEditor* OpenFileForError(const QString& path) override;
    void OpenDocument(const QString& path) override;
    bool IsShiftDown() override;
    bool AskText(const QString& caption, const QString& initial, QString& text) override;
    bool OpenWithDesktop(const QString& fileOrUrl) override;
};

// CScintillaMDIView::RunScript of a view: nothing happens for a view that is not a code view.
void RunScriptInView(CView* view, bool execute, const QByteArray* text, const QString* path, bool clearOutput);
// The process runner's per-line filter: runs the script file's text on the active
// code view (execute, Output not cleared); false when there is no code view or
// the file cannot be read.
bool RunToolFilterScript(const QString& scriptPath);
