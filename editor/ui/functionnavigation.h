#pragma once
// Go to definition from a Functions-list entry: the name is looked up in the
// tokens of the Functions list and then in the control's text around the token;
// when the text moved since the list was built, the list is rebuilt once and the
// search repeated. CScintillaMDIView::GoToFunction moves the caret there.
#include <QString>
#include <functional>

class QsciScintillaBase;

struct CFunctionTarget {
    long position = -1;       // the name's first character
    int line = -1;
    bool declaration = false; // the entry has a parameter list
};

// rebuild: rebuilds the Functions list from the current text (force, merge).
// Returns the place of the definition, or position -1 after two failed rounds.
CFunctionTarget FindFunctionDefinition(QsciScintillaBase* ctrl, const QString& entry,
                                       const std::function<void()>& rebuild);
