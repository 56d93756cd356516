/*
 * Takes a Functions-list entry to its definition in the text. The lookup runs on the current
 * function list's index together with the control's own text; when that finds nothing, a callback
 * rebuilds the list and the lookup runs once more. The view supplies that callback, then moves the
 * caret and the line highlight to the result.
 */
#include "editor/ui/functionnavigation.h"

#include "editor/functionlist.h"
#include "editor/editor_ids.h"
#include "editor/ui/scintillamdiview.h"

#include <QApplication>

#include <Qsci/qsciscintillabase.h>

CFunctionTarget FindFunctionDefinition(QsciScintillaBase* ctrl, const QString& entry,
                                       const std::function<void()>& rebuild)
{
    CFunctionTarget target;
    // Round 0 uses the list as it stands, round 1 the rebuilt one. Pointer and length are fetched
    // anew each round, as Scintilla's character pointer does not outlive a change to the text.
    for (int round = 0; round < 2; ++round) {
        // Read where the control keeps the text: the search looks at a few bytes only.
        const auto* text = reinterpret_cast<const char*>(ctrl->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        const int length = static_cast<int>(ctrl->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        const int at = LocateFunctionIn(CFunctionListState::Current().Index(), [text](int i) { return text[i]; }, length,
                                        entry, &target.declaration);
        if (at >= 0) {
            target.position = at;
            target.line = static_cast<int>(ctrl->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, at));
            return target;
        }
        if (round == 0 && rebuild)
            rebuild();
    }
    target.position = -1;
    return target;
}

bool CScintillaMDIView::GoToFunction(const QString& entry)
{
    CScintillaCtrl& c = GetCtrl();
    // The entry may come from a listing still under way.
    CFunctionListState::Current().FinishPending();
    const CFunctionTarget target = FindFunctionDefinition(&c, entry, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BuildFunctionList(true, false);
        // The second round reads the index as soon as this callback returns, so the build has to
        // be complete by then.
        CFunctionListState::Current().FinishPending();
        QApplication::restoreOverrideCursor();
    });
    if (target.position < 0)
        return false;
    if (target.declaration)
        c.SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, MARKER_CURRENT_LINE);
    else if (m_nFlashLine >= 0)
        c.SendScintilla(QsciScintillaBase::SCI_MARKERDELETE, static_cast<unsigned long>(m_nFlashLine),
                        static_cast<long>(MARKER_CURRENT_LINE));
    GoToLine(target.line);
    c.SendScintilla(QsciScintillaBase::SCI_SETSEL, target.position, target.position);
    FlashLine(target.line, 1);
    c.setFocus();
    return true;
}
