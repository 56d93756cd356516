#include "shell/ui/codeviewaccess.h"

#include "editor/ui/codeviewhost.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "platform/ui/view.h"

namespace codeview {

bool IsCodeView(CView* view) { return dynamic_cast<ICodeViewHost*>(view) != nullptr; }

QString WordAtCaret(CView*) { return QString(); }

void BuildFunctionList(CView*, bool, bool) {}

bool GoToFunction(CView*, const QString&) { return false; }

void RefreshFunctionListIfChanged(CView*) {}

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
