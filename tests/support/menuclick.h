#pragma once
// Choosing a menu item as the user does: the popup showing it is opened first, so
// its update handlers decide whether it is enabled, then it is clicked.
#include "platform/ui/resourceloader.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace testenv {

// The popup of the bar (or one of its submenus) that lists the item: an action may be
// shared by the menus of several bars, so its parent need not be the one shown.
inline QMenu* MenuListing(const QList<QAction*>& actions, QAction* item)
{
    for (QAction* a : actions) {
        QMenu* menu = a->menu();
        if (!menu)
            continue;
        if (menu->actions().contains(item))
            return menu;
        if (QMenu* inner = MenuListing(menu->actions(), item))
            return inner;
    }
    return nullptr;
}

// False when the bar shows no such item or it is greyed out.
inline bool ClickMenuItem(QMenuBar* bar, int id)
{
    QAction* item = platform::FindMenuAction(bar, id);
    QMenu* menu = item ? MenuListing(bar->actions(), item) : nullptr;
    if (!menu)
        return false;
    emit menu->aboutToShow();
    if (!item->isEnabled())
        return false;
    item->trigger();
    QCoreApplication::processEvents();
    return true;
}

} // namespace testenv
