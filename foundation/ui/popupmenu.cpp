/*
 * Builds a context menu from a menu resource, runs it and sends the choice to a command target.
 * The same target is used twice: while the menu is filled it sets the state of each command, and
 * after the choice it executes the chosen one. ShowPopupMenu blocks until the menu closes.
 */
#include "foundation/ui/popupmenu.h"

#include "platform/resourcedata.h"
#include "platform/ui/cmdtarget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace {
CCmdTarget* CommandTargetOf(QWidget* owner)
{
    // The search starts with the owner itself, so the nearest target wins over those further up.
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (auto* target = dynamic_cast<CCmdTarget*>(w))
            return target;
    return nullptr;
}

void Fill(QMenu* menu, const QList<platform::MenuItemData>& items, CCmdTarget* target)
{
    for (const platform::MenuItemData& item : items) {
        switch (item.kind) {
        case platform::MenuItemData::Separator: menu->addSeparator(); break;
        case platform::MenuItemData::Popup: Fill(menu->addMenu(item.text), item.children, target); break;
        case platform::MenuItemData::Command: {
            QAction* action = menu->addAction(item.text);
            action->setObjectName(QString::number(item.id));
            // The id travels with the action as its data; ShowPopupMenu reads it back after the
            // choice.
            action->setData(item.id);
            if (target) {
                CCmdUI ui(item.id);
                // Only a target that answers the update request changes the action; otherwise it
                // keeps the state addMenu's menu gave it, which is enabled by default.
                if (target->OnCmdMsg(item.id, CCmdTarget::Kind::Update, &ui))
                    ui.ApplyTo(action);
            }
            break;
        }
        }
    }
}
}

int ShowPopupMenu(QWidget* owner, int x, int y, int menuId, int subMenuIndex)
{
    QList<platform::MenuItemData> bar;
    if (!platform::LoadMenuResource(menuId, bar) || subMenuIndex < 0 || subMenuIndex >= bar.size()
        || bar[subMenuIndex].kind != platform::MenuItemData::Popup)
        return 0;
    CCmdTarget* target = CommandTargetOf(owner);
    QMenu menu(owner);
    menu.setObjectName(QStringLiteral("PopupMenu%1").arg(menuId));
    Fill(&menu, bar[subMenuIndex].children, target);
    const QPoint at = x == -1 && y == -1 ? QCursor::pos() + QPoint(5, 5) : QPoint(x, y);
    QAction* chosen = menu.exec(at);
    if (!chosen || !chosen->data().isValid())
        return 0;
    const int id = chosen->data().toInt();
    if (target)
        target->OnCmdMsg(id, CCmdTarget::Kind::Execute, nullptr);
    // With a target, the command has already been sent when the id is returned, so a caller must
    // not execute it again.
    return id;
}

int TrackMenuAtCursor(QWidget* owner, int menuId, int subMenuIndex)
{
    return ShowPopupMenu(owner, -1, -1, menuId, subMenuIndex);
}

void KeepWindowOnScreen(int x, int y, QWidget* window)
{
    if (!window || QGuiApplication::screens().size() > 1)
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->size();
    // Tests the x and y passed in, not the window's own position. On a screen 1920 wide, x = 1910
    // stays and x = 1911 moves the window.
    if (size.width() < x + 10 || size.height() < y + 10)
        window->move(10, 10);
}
