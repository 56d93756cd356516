#pragma once
// The keys of the program's commands belong to the program in the code views too:
// the editing component's own binding of such a key (its Ctrl+Shift+U, Ctrl+C...)
// is cleared, so a key the user took from a command does nothing there, and a key
// given to a command runs that command.
#include "editor/ui/codeviewextension.h"

#include <QKeySequence>
#include <QList>
#include <functional>

class CScintillaCtrl;

class CCodeViewKeys : public ICodeViewExtension {
public:
    // keys: every key the program's commands have or had by default.
    explicit CCodeViewKeys(std::function<QList<QKeySequence>()> keys);
    ~CCodeViewKeys() override;

    void OnViewInitialUpdate(CScintillaMDIView& view) override;
    // Clears the keys in every open code view.
    void ApplyToOpenViews();

    static void ClearKeys(CScintillaCtrl& ctrl, const QList<QKeySequence>& keys);
    // The component's key definition (key code | modifiers << 16), or -1 when the
    // component has no binding for such a key.
    static long ScintillaKey(QKeyCombination combo);

private:
    std::function<QList<QKeySequence>()> m_keys;
};
