#pragma once
// Duplicate mnemonics of a window's menus, as the user meets them: every menu of the
// menu bar and every sub-menu, filled as when it opens. Alt+key (or the key in an open
// menu) must reach one item, so a key that two items of one menu share is a fault.
#include "platform/resourcedata.h"

#include <QAction>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace menutest {

// "menu path: key: item, item" for each key that more than one item of one menu carries.
inline QStringList DuplicatesAmong(const QList<QAction*>& actions, const QString& where)
{
    QMap<QString, QStringList> byKey;
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        if (!key.isEmpty())
            byKey[key.toString()] << a->text();
    }
    QStringList found;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it.value().size() > 1)
            found << where + ": " + it.key() + ": " + it.value().join(", ");
    return found;
}

inline QStringList DuplicateMnemonics(QMenu* menu, const QString& where)
{
    emit menu->aboutToShow(); // menus filled when they open (recent files, windows, tools)
    QStringList found = DuplicatesAmong(menu->actions(), where);
    for (QAction* a : menu->actions())
        if (QMenu* sub = a->menu())
            found << DuplicateMnemonics(sub, where + " > " + a->text());
    return found;
}

inline QStringList DuplicateMnemonics(QMenuBar* bar, const QString& where)
{
    QStringList found = DuplicatesAmong(bar->actions(), where);
    for (QAction* a : bar->actions())
        if (QMenu* sub = a->menu())
            found << DuplicateMnemonics(sub, where + " > " + a->text());
    return found;
}

// The same for a menu resource's items (context menus are built from these when shown).
inline QStringList DuplicateMnemonics(const QList<platform::MenuItemData>& items, const QString& where)
{
    QMap<QString, QStringList> byKey;
    QStringList found;
    for (const platform::MenuItemData& item : items) {
        if (item.kind == platform::MenuItemData::Separator)
            continue;
        const QKeySequence key = QKeySequence::mnemonic(item.text);
        if (!key.isEmpty())
            byKey[key.toString()] << item.text;
        if (item.kind == platform::MenuItemData::Popup)
            found << DuplicateMnemonics(item.children, where + " > " + item.text);
    }
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it.value().size() > 1)
            found << where + ": " + it.key() + ": " + it.value().join(", ");
    return found;
}
}
