/*
 * Passes requests on a plain CView to the code editor behind it. Most go through Code(), and for
 * null or another kind of view they do nothing or return an empty or false result. Focus falls
 * back to the view itself, and RunScript hands its view on without a check.
 */
#include "shell/ui/codeviewaccess.h"

#include "editor/ui/scintillactrl.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/spellcommands.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "langtools/ui/scriptcommands.h"
#include "platform/ui/view.h"


#include <memory>

namespace codeview {
namespace {
// The cast gives null both for a null view and for one of another class, so callers need a single
// test.
CScintillaMDIView* Code(CView* view) { return qobject_cast<CScintillaMDIView*>(view); }

void SelectRange(CScintillaMDIView* v, long start, long end)
{
    v->GetCtrl().send(QsciScintillaBase::SCI_SETSEL, uintptr_t(start), end);
}
}

bool IsCodeView(CView* view) { return Code(view) != nullptr; }

QString WordAtCaret(CView* view)
{
    CScintillaMDIView* v = Code(view);
    return v ? QString::fromUtf8(v->GetWordAtCaret()) : QString();
}

void BuildFunctionList(CView* view, bool force, bool fill)
{
    if (CScintillaMDIView* v = Code(view))
        v->BuildFunctionList(force, fill);
}

bool GoToFunction(CView* view, const QString& entry)
{
    CScintillaMDIView* v = Code(view);
    return v && !entry.isEmpty() && v->GoToFunction(entry);
}

void RefreshFunctionListIfChanged(CView* view)
{
    if (CScintillaMDIView* v = Code(view))
        v->RefreshFunctionListIfChanged();
}

void BackgroundSpellCheck(CView* view)
{
    if (CScintillaMDIView* v = Code(view))
        ::BackgroundSpellCheck(*v);
}

void GoToLine(CView* view, int line)
{
    if (CScintillaMDIView* v = Code(view))
        v->GoToLine(line < 0 ? 0 : line);
}

bool SelectFirst(CView* view, const QString& text)
{
    CScintillaMDIView* v = Code(view);
    if (!v || text.isEmpty())
        return false;
    // The control counts positions in UTF-8 bytes, not characters, so the search runs on bytes: in
    // "éa" the a is at 2.
    const QByteArray needle = text.toUtf8();
    const long at = long(v->GetCtrl().GetText().indexOf(needle));
    if (at < 0)
        return false;
    // Comes before the selection because it moves the caret, which would undo a selection already
    // made.
    v->GoToLine(int(v->GetCtrl().LineFromPosition(at)));
    SelectRange(v, at, at + needle.size());
    return true;
}

void RunScript(CView* view, const QByteArray& text, const QString& path, bool clearOutput)
{
    RunScriptInView(view, true, &text, &path, clearOutput);
}

void Focus(CView* view)
{
    if (CScintillaMDIView* v = Code(view))
        v->GetCtrl().setFocus();
    else if (view)
        view->setFocus();
}

void InstallScriptEditors()
{
    InstallScriptCommands();
}
}
