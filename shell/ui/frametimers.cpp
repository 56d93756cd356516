/*
 * Keeps a timer per id, made at its first Set and reused after Kill.
 */
#include "shell/ui/frametimers.h"

#include <QTimer>

CFrameTimers::CFrameTimers(QObject* owner, std::function<void(int)> onTimer)
    : m_owner(owner), m_onTimer(std::move(onTimer))
{
}

void CFrameTimers::Set(int id, int milliseconds)
{
    // A reference into the map: operator[] inserts null for a new id, and the assignment below
    // stores the timer there.
    QTimer*& timer = m_timers[id];
    if (!timer) {
        timer = new QTimer(m_owner);
        // The owner must not outlive this object while timers run, since the lambda uses this.
        QObject::connect(timer, &QTimer::timeout, m_owner, [this, id] { m_onTimer(id); });
    }
    timer->start(milliseconds);
}

void CFrameTimers::Kill(int id)
{
    if (QTimer* t = m_timers.value(id))
        t->stop();
}

bool CFrameTimers::IsActive(int id) const
{
    QTimer* t = m_timers.value(id);
    return t && t->isActive();
}

void CFrameTimers::StopAll()
{
    for (QTimer* t : m_timers)
        t->stop();
}
