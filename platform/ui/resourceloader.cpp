#include "platform/ui/resourceloader.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

namespace platform {
namespace {
const char kIdProperty[] = "quarnCommandId";

void AddItems(QMenu* menu, const QList<MenuItemData>& items, CCommandActions& actions)
{
    for (const MenuItemData& item : items) {
        switch (item.kind) {
        case MenuItemData::Separator:
            menu->addSeparator();
            break;
        case MenuItemData::Popup:
            menu->addMenu(BuildMenu(item, actions, menu));
            break;
        case MenuItemData::Command:
            menu->addAction(actions.Make(item.id, item.text, menu));
            break;
        }
    }
}
}

int CommandIdOf(const QAction* action) { return action ? action->property(kIdProperty).toInt() : 0; }

CCommandActions::CCommandActions(QObject* parent) : QObject(parent) {}

QAction* CCommandActions::Make(int id, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setProperty(kIdProperty, id);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, id] { emit Command(id); });
    QList<QAction*>& list = m_actions[id];
    list << action;
    connect(action, &QObject::destroyed, this, [this, id, action] { m_actions[id].removeAll(action); });
    return action;
}

QList<QAction*> CCommandActions::Actions(int id) const { return m_actions.value(id); }

void CCommandActions::SetEnabled(int id, bool enabled)
{
    for (QAction* a : m_actions.value(id))
        a->setEnabled(enabled);
}

void CCommandActions::SetChecked(int id, bool checked)
{
    for (QAction* a : m_actions.value(id)) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void CCommandActions::SetText(int id, const QString& menuText)
{
    for (QAction* a : m_actions.value(id))
        if (qobject_cast<QMenu*>(a->parent()))
            a->setText(menuText);
}

QMenu* BuildMenu(const MenuItemData& popup, CCommandActions& actions, QWidget* parent)
{
    auto* menu = new QMenu(popup.text, parent);
    AddItems(menu, popup.children, actions);
    QPointer<CCommandActions> owner(&actions);
    QObject::connect(menu, &QMenu::aboutToShow, &actions, [owner, menu] {
        if (owner)
            emit owner->MenuAboutToShow(menu);
    });
    return menu;
}

QMenuBar* BuildMenuBar(const QList<MenuItemData>& items, CCommandActions& actions, QWidget* parent)
{
    auto* bar = new QMenuBar(parent);
    for (const MenuItemData& item : items) {
        if (item.kind == MenuItemData::Popup)
            bar->addMenu(BuildMenu(item, actions, bar));
        else if (item.kind == MenuItemData::Command)
            bar->addAction(actions.Make(item.id, item.text, bar));
    }
    return bar;
}

void FillToolBar(QToolBar* bar, const QList<ToolbarButtonData>& buttons, CCommandActions& actions)
{
    for (const ToolbarButtonData& b : buttons) {
        if (b.IsSeparator()) {
            bar->addSeparator();
            continue;
        }
        QAction* a = actions.Make(b.id, b.tip, bar);
        a->setToolTip(b.tip);
        a->setIcon(QIcon(QStringLiteral(":/images/toolbar/%1.png").arg(b.image)));
        bar->addAction(a);
    }
}

void InstallAccelerators(const QList<AccelData>& table, CCommandActions& actions, QWidget* window)
{
    QHash<int, QAction*> byId;
    for (const AccelData& a : table) {
        QAction*& action = byId[a.id];
        if (!action) {
            action = actions.Make(a.id, QString(), window);
            action->setShortcutContext(Qt::WindowShortcut);
            window->addAction(action);
        }
        QList<QKeySequence> keys = action->shortcuts();
        keys << QKeySequence(a.keys, QKeySequence::PortableText);
        action->setShortcuts(keys);
    }
}

QAction* FindMenuAction(QMenu* menu, int id)
{
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* found = FindMenuAction(a->menu(), id))
                return found;
        } else if (CommandIdOf(a) == id) {
            return a;
        }
    }
    return nullptr;
}

QAction* FindMenuAction(QMenuBar* bar, int id)
{
    for (QAction* a : bar->actions()) {
        if (a->menu()) {
            if (QAction* found = FindMenuAction(a->menu(), id))
                return found;
        } else if (CommandIdOf(a) == id) {
            return a;
        }
    }
    return nullptr;
}
}
