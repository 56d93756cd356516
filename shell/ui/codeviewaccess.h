#pragma once
// What the main frame asks of a code-editor view (Functions list, go to line or
// function, margins, timed work, scripts), gathered in one place so the frame's
// commands do not depend on the view's inner classes.
#include <QByteArray>
#include <QString>

class CView;

namespace codeview {
// Whether the view is a code-editor view.
bool IsCodeView(CView* view);
QString WordAtCaret(CView* view);
void BuildFunctionList(CView* view, bool force, bool fill);
bool GoToFunction(CView* view, const QString& entry);
void RefreshFunctionListIfChanged(CView* view);
void BackgroundSpellCheck(CView* view);
// Makes the 0-based line visible (a negative line is the first) and puts the caret there.
void GoToLine(CView* view, int line);
// Selects the first occurrence of text (case-sensitive) from the start; false when none.
bool SelectFirst(CView* view, const QString& text);
// Runs the script text in the embedded engine on the view.
void RunScript(CView* view, const QByteArray& text, const QString& path, bool clearOutput);
// Gives the view's editing control the keyboard focus.
void Focus(CView* view);

// Lets the script host work on the code views' editing controls and gives them
// Syntax Check and Execute (once at start-up).
void InstallScriptEditors();
}
