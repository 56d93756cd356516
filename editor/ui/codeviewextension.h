#pragma once
// Where other parts of the editor attach to every code view without deriving
// from it: find and replace, completion and call tips, the Functions list, the
// language tools. Extensions are registered once at start-up and see every view.
#include "platform/ui/cmdtarget.h"

#include <QList>
#include <QString>

class CScintillaMDIView;
struct SCNotification;

class ICodeViewExtension {
public:
    virtual ~ICodeViewExtension() = default;
    // After the view's own initial update.
    virtual void OnViewInitialUpdate(CScintillaMDIView& /*view*/) {}
    // While the view is being destroyed; its control still exists.
    virtual void OnViewDestroyed(CScintillaMDIView& /*view*/) {}
    // Every notification of the view's control, after the view's own handler.
    virtual void OnNotify(CScintillaMDIView& /*view*/, SCNotification& /*scn*/) {}
    // The view got the keyboard focus.
    virtual void OnViewFocus(CScintillaMDIView& /*view*/) {}
    // The commands this extension serves in every code view: while it is added they
    // stand in the command registry for the code-view context, each reaching
    // OnCmdMsg with the active code view.
    virtual QList<int> CommandIds() const { return {}; }
    // The name of one that stands in no menu (the Keyboard page lists it by it).
    virtual QString CommandName(int /*id*/) const { return {}; }
    // One of CommandIds; true when handled (or, for Kind::Probe, when a handler exists).
    virtual bool OnCmdMsg(CScintillaMDIView& /*view*/, int /*id*/, CCmdTarget::Kind /*kind*/, CCmdUI* /*ui*/)
    {
        return false;
    }
};

void AddCodeViewExtension(ICodeViewExtension* extension);
void RemoveCodeViewExtension(ICodeViewExtension* extension);
const QList<ICodeViewExtension*>& CodeViewExtensions();
