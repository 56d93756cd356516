/*
 * Gives scripts their access to the program's windows: the active code view, opening documents, a
 * text prompt and the desktop. Each code view carries its script editor and host in a child object
 * that ScriptingOf finds or makes on demand. EditorOf, HostOf and the functions that run scripts
 * all go through it. The editor factory must be installed first, since without it no view can be
 * given an editor.
 */
#include "langtools/ui/codeviewscriptsite.h"

#include "foundation/app/activeviews.h"
#include "foundation/ui/getstr.h"
#include "platform/wintypes.h"
#include "langtools/scripthost.h"
#include "platform/ui/commandkey.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>
#include <QUrl>
#include <QWidget>

namespace {
// A static inside the function exists from its first use, so the factory can be set however early
// in start-up.
CCodeViewScriptSite::EditorFactory& Factory()
{
    static CCodeViewScriptSite::EditorFactory factory;
    return factory;
}

// What a code view carries for the script host; a child of the view, so it goes with it.
class CViewScripting : public QObject {
public:
    CViewScripting(CView* view, std::unique_ptr<IScriptEditor> editor)
        : QObject(view), m_editor(std::move(editor)), m_host(*m_editor, CCodeViewScriptSite::Instance())
    {
        // ScriptingOf finds the object by this name, so both strings must match. The class has no
        // Q_OBJECT, and its type alone would not tell it from other QObject children.
        setObjectName(QStringLiteral("QuarnViewScripting"));
    }
    IScriptEditor* Editor() { return m_editor.get(); }
    CScriptHost* Host() { return &m_host; }

private:
    // Must stay declared before m_host, which is built on a reference to the editor: members are
    // made in this order and destroyed in reverse.
    std::unique_ptr<IScriptEditor> m_editor;
    CScriptHost m_host;
};

// Returns nullptr for a null view, without a factory, or when the factory makes no editor. That
// last outcome is not stored, so the factory is asked again next time.
CViewScripting* ScriptingOf(CView* view)
{
    if (!view)
        return nullptr;
    if (auto* existing = view->findChild<CViewScripting*>(QStringLiteral("QuarnViewScripting"),
                                                          Qt::FindDirectChildrenOnly))
        return existing;
    if (!Factory())
        return nullptr;
    std::unique_ptr<IScriptEditor> editor = Factory()(view);
    return editor ? new CViewScripting(view, std::move(editor)) : nullptr;
}
}

CCodeViewScriptSite& CCodeViewScriptSite::Instance()
{
    static CCodeViewScriptSite site;
    return site;
}

void CCodeViewScriptSite::SetEditorFactory(EditorFactory factory) { Factory() = std::move(factory); }

IScriptEditor* CCodeViewScriptSite::EditorOf(CView* view)
{
    CViewScripting* scripting = ScriptingOf(view);
    return scripting ? scripting->Editor() : nullptr;
}

CScriptHost* CCodeViewScriptSite::HostOf(CView* view)
{
    CViewScripting* scripting = ScriptingOf(view);
    return scripting ? scripting->Host() : nullptr;
}

IScriptEditor* CCodeViewScriptSite::ActiveCodeEditor() { return EditorOf(GetActiveMdiView()); }

QString CCodeViewScriptSite::ActiveDocumentPath()
{
    CView* view = GetActiveMdiView();
    // With no active view, the active document still supplies a path; with neither, the result is
    // empty.
    CDocument* doc = view ? view->GetDocument() : GetActiveMdiDocument();
    return doc ? doc->GetPathName() : QString();
}

// Opens the file and brings its view to the front. A view that is not a code view is shown and
// focused too, but the result is then nullptr.
IScriptEditor* CCodeViewScriptSite::OpenFileForError(const QString& path)
{
    CWinApp* app = AfxGetApp();
    if (!app || !QFileInfo(path).isFile())
        return nullptr;
    CDocument* doc = app->OpenDocumentFile(path);
    CView* view = doc ? doc->GetFirstView() : nullptr;
    if (!view)
        return nullptr;
    if (QWidget* frame = view->parentWidget())
        frame->raise();
    view->setFocus();
    return EditorOf(view);
}

void CCodeViewScriptSite::OpenDocument(const QString& path)
{
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(path);
}

bool CCodeViewScriptSite::IsShiftDown()
{
    // Held, or part of the key that started the command (Shift+F8).
    return (QGuiApplication::queryKeyboardModifiers() | platform::CommandKeyModifiers()).testFlag(Qt::ShiftModifier);
}

bool CCodeViewScriptSite::AskText(const QString& caption, const QString& initial, QString& text)
{
    CView* view = GetActiveMdiView();
    CGetStr ask(caption, initial, view ? view->window() : nullptr);
    if (ask.DoModal() != IDOK)
        return false;
    text = ask.GetText();
    return true;
}

bool CCodeViewScriptSite::OpenWithDesktop(const QString& fileOrUrl)
{
    // An existing file wins over reading the text as a URL, so a plain path gets the file scheme
    // it lacks.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl) : QUrl(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

void RunScriptInView(CView* view, bool execute, const QByteArray* text, const QString* path, bool clearOutput)
{
    if (CScriptHost* host = CCodeViewScriptSite::HostOf(view))
        host->RunScript(execute, text, path, clearOutput);
}

bool RunToolFilterScript(const QString& scriptPath)
{
    CView* view = GetActiveMdiView();
    CScriptHost* host = CCodeViewScriptSite::HostOf(view);
    QFile file(scriptPath);
    if (!host || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    host->RunScript(true, &text, &scriptPath, false);
    return true;
}
