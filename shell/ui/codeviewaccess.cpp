#include "shell/ui/codeviewaccess.h"

#include "editor/ui/codeviewhost.h"
#include "editor/ui/scintillamdiview.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "platform/ui/view.h"

namespace codeview {

bool IsCodeView(CView* view) { return dynamic_cast<ICodeViewHost*>(view) != nullptr; }

QString WordAtCaret(CView*) { return QString(); }

void BuildFunctionList(CView* view, bool force, bool fill)
{
    if (auto* code = qobject_cast<CScintillaMDIView*>(view))
        code->BuildFunctionList(force, fill);
}

bool GoToFunction(CView* view, const QString& entry)
{
    auto* code = qobject_cast<CScintillaMDIView*>(view);
    return code && code->GoToFunction(entry);
}

void RefreshFunctionListIfChanged(CView* view)
{
    if (auto* code = qobject_cast<CScintillaMDIView*>(view))
        code->RefreshFunctionListIfChanged();
}

void BackgroundSpellCheck(CView*) {}

void ToggleLineNumbers(CView*) {}

void ToggleFoldMargin(CView*) {}

void GoToLine(CView* view, int line)
{
    if (auto* host = dynamic_cast<ICodeViewHost*>(view))
        host->GoToLine(line < 0 ? 0 : line);
}

bool SelectFirst(CView*, const QString&) { return false; }

void RunScript(CView* view, const QByteArray& text, const QString& path, bool clearOutput)
{
    RunScriptInView(view, true, &text, &path, clearOutput);
}

void Focus(CView* view)
{
    if (view)
        view->setFocus();
}
}
