#pragma once
// The user's Favorites: a folder of Internet shortcut files (".url", INI text with
// the address under [InternetShortcut] URL=); each sub-folder is a sub-menu.
#include <QList>
#include <QString>
#include <QStringList>

struct FavoriteItem {
    QString name;
    int command = 0;             // 0 for a sub-menu
    QList<FavoriteItem> children; // of a sub-menu
    bool IsSubMenu() const { return command == 0; }
};

// The user's Favorites folder ($XDG_DATA_HOME/Quarn/Favorites), created empty when missing.
QString FavoritesFolder();

// The address of a shortcut file; empty when unreadable or without one.
QString ReadShortcutAddress(const QString& file);

// Builds the menu of one folder: sub-menus first, then the shortcuts, each group
// sorted by name without regard to case; empty sub-folders are left out. Shortcut
// commands are firstCommand + index, and addresses[index] is the shortcut's address.
// Returns the next free index.
int BuildFavorites(const QString& folder, int firstCommand, int firstIndex, QList<FavoriteItem>& menu,
                   QStringList& addresses);
