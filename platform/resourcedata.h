#pragma once
// Menus, accelerator tables and toolbars kept as text data under the ":/menus/"
// resource prefix (resources/menus/menu_<id>.txt, accel_<id>.txt, toolbar_<id>.txt).
// Fields are separated by tabs; '#' starts a comment line; leading blanks are ignored.
//   menu:    POPUP <text> ... END | ITEM <id> <text> | SEPARATOR   ("\t" in a text is a tab)
//   accel:   <key sequence> <id>
//   toolbar: <id> <image> <tool tip> | SEPARATOR
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

struct MenuItemData {
    enum Kind { Command, Separator, Popup } kind = Command;
    int id = 0;
    QString text;
    QList<MenuItemData> children; // of a popup
};

struct AccelData {
    QString keys; // Qt portable text ("Ctrl+Shift+N")
    int id = 0;
};

struct ToolbarButtonData {
    int id = 0; // 0 for a separator
    QString image;
    QString tip;
    bool IsSeparator() const { return id == 0; }
};

// Parsers; error receives "line N: ..." for the first malformed line.
bool ParseMenuData(const QByteArray& text, QList<MenuItemData>& out, QString* error = nullptr);
bool ParseAccelData(const QByteArray& text, QList<AccelData>& out, QString* error = nullptr);
bool ParseToolbarData(const QByteArray& text, QList<ToolbarButtonData>& out, QString* error = nullptr);

// The compiled-in resources by id; false when missing or malformed.
bool LoadMenuResource(int id, QList<MenuItemData>& out);
bool LoadAccelResource(int id, QList<AccelData>& out);
bool LoadToolbarResource(int id, QList<ToolbarButtonData>& out);

// Every command id in a menu tree, depth first.
QList<int> MenuCommandIds(const QList<MenuItemData>& items);
}
