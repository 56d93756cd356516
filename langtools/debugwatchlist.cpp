/*
 * Keeps the watched expressions in the order added and fills in their values through an evaluator
 * the caller passes in.
 */
#include "langtools/debugwatchlist.h"
#include "langtools/debugerror.h"

void CDebugWatchList::AddWatch(const QString& expression) { m_watches << Watch{expression, QString()}; }

void CDebugWatchList::RemoveWatch(int index)
{
    if (index >= 0 && index < m_watches.size())
        m_watches.removeAt(index);
}

void CDebugWatchList::Refresh(const std::function<QString(const QString&)>& evaluate)
{
    for (Watch& watch : m_watches) {
        // The try is inside the loop so that one failing expression does not keep the later ones
        // from being evaluated.
        try {
            watch.value = evaluate(watch.expression);
        } catch (const CDebugError& error) {
            watch.value = error.GetText();
        }
    }
}

void CDebugWatchList::ClearValues()
{
    for (Watch& watch : m_watches)
        watch.value.clear();
}
