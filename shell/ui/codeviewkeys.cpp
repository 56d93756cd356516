/*
 * Removes the editing control's own bindings for the keys that m_keys returns. The constructor
 * registers the object as a code view extension, so new views are treated in OnViewInitialUpdate;
 * ApplyToOpenViews treats those already open and is needed after the keys change. The list is
 * fetched anew each time, and a cleared binding is not put back here.
 */
#include "shell/ui/codeviewkeys.h"

#include "editor/ui/scintillactrl.h"
#include "editor/ui/scintillamdiview.h"

#include <QMap>

CCodeViewKeys::CCodeViewKeys(std::function<QList<QKeySequence>()> keys) : m_keys(std::move(keys))
{
    AddCodeViewExtension(this);
}

// Pairs with the registration in the constructor, which would otherwise outlive the object.
CCodeViewKeys::~CCodeViewKeys() { RemoveCodeViewExtension(this); }

void CCodeViewKeys::OnViewInitialUpdate(CScintillaMDIView& view) { ClearKeys(view.GetCtrl(), m_keys()); }

void CCodeViewKeys::ApplyToOpenViews()
{
    const QList<QKeySequence> keys = m_keys();
    for (CScintillaMDIView* view : AllCodeViews())
        ClearKeys(view->GetCtrl(), keys);
}

void CCodeViewKeys::ClearKeys(CScintillaCtrl& ctrl, const QList<QKeySequence>& keys)
{
    // Only the first combination of a sequence counts: Ctrl+K, Ctrl+C clears Ctrl+K. Empty
    // sequences and keys without a definition are skipped.
    for (const QKeySequence& k : keys)
        if (long definition = k.isEmpty() ? -1 : ScintillaKey(k[0]); definition >= 0)
            ctrl.SendScintilla(QsciScintillaBase::SCI_CLEARCMDKEY, static_cast<unsigned long>(definition));
}

long CCodeViewKeys::ScintillaKey(QKeyCombination combo)
{
    using B = QsciScintillaBase;
    static const QMap<int, int> special = {
        {Qt::Key_Down, B::SCK_DOWN},     {Qt::Key_Up, B::SCK_UP},         {Qt::Key_Left, B::SCK_LEFT},
        {Qt::Key_Right, B::SCK_RIGHT},   {Qt::Key_Home, B::SCK_HOME},     {Qt::Key_End, B::SCK_END},
        {Qt::Key_PageUp, B::SCK_PRIOR},  {Qt::Key_PageDown, B::SCK_NEXT}, {Qt::Key_Delete, B::SCK_DELETE},
        {Qt::Key_Insert, B::SCK_INSERT}, {Qt::Key_Escape, B::SCK_ESCAPE}, {Qt::Key_Backspace, B::SCK_BACK},
        {Qt::Key_Tab, B::SCK_TAB},       {Qt::Key_Return, B::SCK_RETURN}, {Qt::Key_Enter, B::SCK_RETURN},
    };
    const int key = int(combo.key());
    int code = special.value(key, -1);
    if (code < 0 && key > 0x20 && key < 0x7f)
        code = key; // Qt's codes of the printable ASCII keys are their upper-case characters
    if (code < 0)
        return -1;
    const Qt::KeyboardModifiers m = combo.keyboardModifiers();
    int modifiers = 0;
    if (m & Qt::ShiftModifier)
        modifiers |= B::SCMOD_SHIFT;
    if (m & Qt::ControlModifier)
        modifiers |= B::SCMOD_CTRL;
    if (m & Qt::AltModifier)
        modifiers |= B::SCMOD_ALT;
    if (m & Qt::MetaModifier)
        modifiers |= B::SCMOD_META;
    // For Ctrl+Shift+U the code is 85 and the modifiers are 1 | 2 = 3, which gives 85 + 3 * 65536
    // = 196693.
    return long(code) | (long(modifiers) << 16);
}
