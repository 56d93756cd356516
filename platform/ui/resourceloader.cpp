#include "platform/ui/resourceloader.h"
#include "platform/ui/mdiframe.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace platform {
namespace {
// The property CMDIFrameWnd::CommandIdOf reads.
const char kCommandIdProperty[] = "commandId";

QAction* MakeMenuAction(int id, const QString& text, CMDIFrameWnd* frame, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::number(id));
    action->setProperty(kCommandIdProperty, id);
    QObject::connect(action, &QAction::triggered, frame, [frame, id] { frame->ExecuteCommand(id); });
    return action;
}

QMenu* Build(const MenuItemData& popup, CMDIFrameWnd* frame, QWidget* parent)
{
    auto* menu = new QMenu(popup.text, parent);
    for (const MenuItemData& item : popup.children) {
        switch (item.kind) {
        case MenuItemData::Separator:
            menu->addSeparator();
            break;
        case MenuItemData::Popup:
            menu->addMenu(Build(item, frame, menu));
            break;
        case MenuItemData::Command:
            menu->addAction(MakeMenuAction(item.id, item.text, frame, menu));
            break;
        }
    }
    return menu;
}
}

QMenu* BuildMenu(const MenuItemData& popup, CMDIFrameWnd* frame, QWidget* parent)
{
    QMenu* menu = Build(popup, frame, parent);
    frame->AttachMenu(menu);
    return menu;
}

QMenuBar* BuildMenuBar(const QList<MenuItemData>& items, CMDIFrameWnd* frame)
{
    auto* bar = new QMenuBar(frame);
    for (const MenuItemData& item : items) {
        if (item.kind == MenuItemData::Popup)
            bar->addMenu(BuildMenu(item, frame, bar));
        else if (item.kind == MenuItemData::Command)
            bar->addAction(MakeMenuAction(item.id, item.text, frame, bar));
    }
    return bar;
}

void FillToolBar(QToolBar* bar, const QList<ToolbarButtonData>& buttons, CMDIFrameWnd* frame)
{
    for (const ToolbarButtonData& b : buttons) {
        if (b.IsSeparator()) {
            bar->addSeparator();
            continue;
        }
        QAction* a = frame->GetCommandAction(b.id);
        if (a->text().isEmpty())
            a->setText(b.tip);
        a->setToolTip(b.tip);
        a->setIcon(QIcon(QStringLiteral(":/images/toolbar/%1.png").arg(b.image)));
        bar->addAction(a);
    }
}

void InstallAccelerators(const QList<AccelData>& table, CMDIFrameWnd* frame)
{
    for (const AccelData& a : table) {
        QAction* action = frame->GetCommandAction(a.id);
        action->setShortcutContext(Qt::WindowShortcut);
        QList<QKeySequence> keys = action->shortcuts();
        keys << QKeySequence(a.keys, QKeySequence::PortableText);
        action->setShortcuts(keys);
    }
}

QAction* FindMenuAction(const QList<QAction*>& actions, int id)
{
    for (QAction* a : actions) {
        if (a->menu()) {
            if (QAction* found = FindMenuAction(a->menu()->actions(), id))
                return found;
        } else if (CMDIFrameWnd::CommandIdOf(a) == id) {
            return a;
        }
    }
    return nullptr;
}

QAction* FindMenuAction(QMenuBar* bar, int id) { return bar ? FindMenuAction(bar->actions(), id) : nullptr; }

QMenu* FindTopMenu(QMenuBar* bar, const QString& name)
{
    if (!bar)
        return nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && QString(a->text()).remove('&') == name)
            return a->menu();
    return nullptr;
}
}
