/*
 * Connects the find and replace commands of the code views to their finders. One extension object
 * serves the views: it keeps a finder for each view that has needed one, hands the shared dialog
 * to the view that gets the focus, and passes each command to the finder of the view it came from.
 * InstallFindReplace has to run before the commands reach it.
 */
#include "editor/ui/findreplaceextension.h"

#include "editor/editor_ids.h"
#include "editor/ui/codeviewextension.h"
#include "editor/ui/findreplace.h"
#include "editor/ui/scintillamdiview.h"
#include "platform/afxres.h"

#include <QHash>

namespace {

class CFindReplaceExtension : public ICodeViewExtension {
public:
    // The finder is created on first use. The reference into the hash lets the new pointer be
    // stored without a second lookup.
    CScintillaFinder& Finder(CScintillaMDIView& view)
    {
        CScintillaFinder*& finder = m_finders[&view];
        if (!finder)
            finder = new CScintillaFinder(&view.GetCtrl());
        return *finder;
    }

    void OnViewFocus(CScintillaMDIView& view) override { Finder(view).TakeOverDialog(); }

    void OnViewDestroyed(CScintillaMDIView& view) override
    {
        // The finder is a child of the view's control and goes with it.
        m_finders.remove(&view);
        // With no view left that has a finder, nobody could answer the dialog's requests.
        if (m_finders.isEmpty())
            CScintillaFinder::CloseFindReplaceDialog();
    }

    QString CommandName(int id) const override
    {
        return id == ID_EDIT_FIND_WORD_NEXT       ? QStringLiteral("Find Word at Caret Forward")
               : id == ID_EDIT_FIND_WORD_PREVIOUS ? QStringLiteral("Find Word at Caret Backward")
                                                  : QString();
    }
    // Must name the same commands as the first switch in OnCmdMsg.
    QList<int> CommandIds() const override { return {afx::ID_EDIT_FIND, afx::ID_EDIT_REPLACE, afx::ID_EDIT_REPEAT, ID_EDIT_FIND_WORD_NEXT, ID_EDIT_FIND_WORD_PREVIOUS}; }
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override
    {
        switch (id) {
        case afx::ID_EDIT_FIND:
        case afx::ID_EDIT_REPLACE:
        case afx::ID_EDIT_REPEAT:
        case ID_EDIT_FIND_WORD_NEXT:
        case ID_EDIT_FIND_WORD_PREVIOUS:
            break;
        default:
            return false;
        }
        // A probe only asks whether the command is handled here, so it is answered before a finder
        // is created.
        if (kind == CCmdTarget::Kind::Probe)
            return true;
        CScintillaFinder& finder = Finder(view);
        if (kind == CCmdTarget::Kind::Update) {
            // Find Next needs a remembered search as well as text; Find and Replace need only
            // text.
            if (ui && id == afx::ID_EDIT_REPEAT)
                ui->Enable(finder.CanEditRepeat());
            else if (ui && (id == afx::ID_EDIT_FIND || id == afx::ID_EDIT_REPLACE))
                ui->Enable(view.GetCtrl().send(QsciScintillaBase::SCI_GETTEXTLENGTH) > 0);
            else if (ui)
                ui->Enable(true);
            return true;
        }
        switch (id) {
        case afx::ID_EDIT_FIND: finder.ShowFindReplaceDialog(true); break;
        case afx::ID_EDIT_REPLACE: finder.ShowFindReplaceDialog(false); break;
        case afx::ID_EDIT_REPEAT: finder.OnEditRepeat(); break;
        case ID_EDIT_FIND_WORD_NEXT: finder.OnFindWordNext(view.GetWordAtCaret()); break;
        case ID_EDIT_FIND_WORD_PREVIOUS: finder.OnFindWordPrevious(view.GetWordAtCaret()); break;
        }
        return true;
    }

private:
    QHash<CScintillaMDIView*, CScintillaFinder*> m_finders;
};

// Built on first call, so both functions below reach the same object and its finders.
CFindReplaceExtension& Extension()
{
    static CFindReplaceExtension extension;
    return extension;
}

} // namespace

void InstallFindReplace()
{
    static bool installed = false;
    // A repeated call must not register the extension twice.
    if (installed)
        return;
    installed = true;
    AddCodeViewExtension(&Extension());
}

CScintillaFinder& GetViewFinder(CScintillaMDIView& view)
{
    return Extension().Finder(view);
}
