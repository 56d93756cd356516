#pragma once
// Builds menu bars, pop-up menus, toolbars and keyboard accelerators from the
// resource data (platform/resourcedata.h). Every action carries its numeric command
// id; triggering one emits Command(id), which the window routes.
#include "platform/resourcedata.h"

#include <QHash>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace platform {

// The command id an action was made for, 0 for none.
int CommandIdOf(const QAction* action);

class CCommandActions : public QObject {
    Q_OBJECT
public:
    explicit CCommandActions(QObject* parent = nullptr);

    // A new action for the id, owned by parent.
    QAction* Make(int id, const QString& text, QObject* parent);
    // Every action made for the id (menu items, toolbar buttons, accelerators).
    QList<QAction*> Actions(int id) const;
    QList<int> Ids() const { return m_actions.keys(); }

    // Shown state, applied to every action of the id.
    void SetEnabled(int id, bool enabled);
    void SetChecked(int id, bool checked);
    void SetText(int id, const QString& menuText);

signals:
    void Command(int id);
    // A menu built here is about to open: time for update handlers.
    void MenuAboutToShow(QMenu* menu);

private:
    QHash<int, QList<QAction*>> m_actions;
};

QMenuBar* BuildMenuBar(const QList<MenuItemData>& items, CCommandActions& actions, QWidget* parent);
QMenu* BuildMenu(const MenuItemData& popup, CCommandActions& actions, QWidget* parent);
// Appends the buttons; image names are looked up as ":/images/toolbar/<name>.png".
void FillToolBar(QToolBar* bar, const QList<ToolbarButtonData>& buttons, CCommandActions& actions);
// One window-wide shortcut action per entry; several keys for one id become one action.
void InstallAccelerators(const QList<AccelData>& table, CCommandActions& actions, QWidget* window);

// The first menu item (searching sub-menus) carrying the id, or nullptr.
QAction* FindMenuAction(QMenu* menu, int id);
QAction* FindMenuAction(QMenuBar* bar, int id);
}
