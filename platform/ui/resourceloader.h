#pragma once
// Builds menu bars, pop-up menus, toolbars and keyboard accelerators of a main
// frame from the resource data (platform/resourcedata.h). Every action carries its
// numeric command id and runs through the frame's command routing; menu items are
// updated when their menu opens, toolbar buttons on the frame's idle tick.
#include "platform/resourcedata.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class CMDIFrameWnd;

namespace platform {

// A menu of its own actions (one per item); the frame runs their update handlers
// when the menu opens.
QMenu* BuildMenu(const MenuItemData& popup, CMDIFrameWnd* frame, QWidget* parent);
QMenuBar* BuildMenuBar(const QList<MenuItemData>& items, CMDIFrameWnd* frame);
// Appends the buttons as the frame's command actions; images are looked up as
// ":/images/toolbar/<name>.png".
void FillToolBar(QToolBar* bar, const QList<ToolbarButtonData>& buttons, CMDIFrameWnd* frame);
// Gives the frame's command actions their keys; several keys for one id all work.
void InstallAccelerators(const QList<AccelData>& table, CMDIFrameWnd* frame);

// The first item (searching sub-menus) carrying the id, or nullptr.
QAction* FindMenuAction(const QList<QAction*>& actions, int id);
QAction* FindMenuAction(QMenuBar* bar, int id);
// The top-level popup whose text (without '&') is name, or nullptr.
QMenu* FindTopMenu(QMenuBar* bar, const QString& name);
}
