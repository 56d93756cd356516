/*
 * Copies the results of update handlers to actions and indicators, and passes everything about a
 * target's commands to the one CCommandRegistry. The registry knows a target by its address, so
 * the destructor must unbind it before that address can be used again.
 */
#include "platform/ui/cmdtarget.h"
#include "platform/ui/commandregistry.h"

#include <QAction>
#include <QLabel>

void CCmdUI::ApplyTo(QAction* action) const
{
    if (!action)
        return;
    // A property the update handler did not set keeps its present value on the action.
    if (m_bEnableSet)
        action->setEnabled(m_bEnabled);
    if (m_bCheckSet) {
        action->setCheckable(true);
        action->setChecked(m_nCheck != 0);
    }
    if (m_bTextSet)
        action->setText(m_strText);
}

void CCmdUI::ApplyTo(QLabel* indicator) const
{
    if (!indicator)
        return;
    if (m_bEnableSet)
        indicator->setEnabled(m_bEnabled);
    if (m_bTextSet && indicator->text() != m_strText)
        indicator->setText(m_strText);
}

CCmdTarget::~CCmdTarget() { CCommandRegistry::Instance().Unbind(this); }

bool CCmdTarget::OnCmdMsg(int id, Kind kind, CCmdUI* ui) { return DispatchOwn(id, kind, ui); }

bool CCmdTarget::DispatchOwn(int id, Kind kind, CCmdUI* ui)
{
    return CCommandRegistry::Instance().Dispatch(*this, id, kind, ui);
}

void CCmdTarget::SetCommandContext(CommandContext context)
{
    m_context = context;
    // Must follow the assignment, since Rebind reads the new context back from the object.
    CCommandRegistry::Instance().Rebind(this);
}

void CCmdTarget::MapCommand(int id, std::function<void()> handler)
{
    CCommandRegistry::Instance().Bind(this, id, std::move(handler));
}

void CCmdTarget::MapCommandRange(int first, int last, std::function<void(int)> handler)
{
    // With no update function the range answers Execute and Probe; an Update goes on to later
    // entries.
    CCommandRegistry::Instance().BindRange(this, first, last, std::move(handler), nullptr);
}

void CCmdTarget::MapUpdate(int id, std::function<void(CCmdUI*)> handler)
{
    CCommandRegistry::Instance().Bind(this, id, std::move(handler));
}

void CCmdTarget::MapUpdateRange(int first, int last, std::function<void(CCmdUI*)> handler)
{
    CCommandRegistry::Instance().BindRange(this, first, last, nullptr, std::move(handler));
}
