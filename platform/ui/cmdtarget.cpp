#include "platform/ui/cmdtarget.h"

#include <QAction>
#include <QLabel>

void CCmdUI::ApplyTo(QAction* action) const
{
    if (!action)
        return;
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

CCmdTarget::~CCmdTarget() = default;

bool CCmdTarget::OnCmdMsg(int id, Kind kind, CCmdUI* ui) { return DispatchOwn(id, kind, ui); }

bool CCmdTarget::DispatchOwn(int id, Kind kind, CCmdUI* ui)
{
    switch (kind) {
    case Kind::Execute:
        if (auto it = m_commands.find(id); it != m_commands.end()) {
            // Copy: the handler may close the window that owns this map.
            auto handler = it->second;
            handler();
            return true;
        }
        for (const Range& r : m_ranges)
            if (r.command && id >= r.first && id <= r.last) {
                auto handler = r.command;
                handler(id);
                return true;
            }
        return false;
    case Kind::Update:
        if (auto it = m_updates.find(id); it != m_updates.end()) {
            it->second(ui);
            return true;
        }
        for (const Range& r : m_ranges)
            if (r.update && id >= r.first && id <= r.last) {
                r.update(ui);
                return true;
            }
        return false;
    case Kind::Probe:
        if (m_commands.count(id))
            return true;
        for (const Range& r : m_ranges)
            if (r.command && id >= r.first && id <= r.last)
                return true;
        return false;
    }
    return false;
}

void CCmdTarget::MapCommand(int id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

void CCmdTarget::MapCommandRange(int first, int last, std::function<void(int)> handler)
{
    m_ranges.push_back({first, last, std::move(handler), nullptr});
}

void CCmdTarget::MapUpdate(int id, std::function<void(CCmdUI*)> handler) { m_updates[id] = std::move(handler); }

void CCmdTarget::MapUpdateRange(int first, int last, std::function<void(CCmdUI*)> handler)
{
    m_ranges.push_back({first, last, nullptr, std::move(handler)});
}
