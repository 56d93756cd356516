/*
 * Turns a folder of .url files and its subfolders into a menu tree whose commands point into one
 * flat address list. BuildFavorites calls itself for each subfolder, handing down the next free
 * index and taking back the one after the last used. An item's command less firstCommand is
 * therefore its place in addresses at every depth. A shortcut without a readable address keeps its
 * item and gets an empty string.
 */
#include "browser/favorites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
bool NameLess(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }
}

QString FavoritesFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QLatin1String("/.local/share");
    const QString folder = data + QLatin1String("/Quarn/Favorites");
    QDir().mkpath(folder);
    return folder;
}

QString ReadShortcutAddress(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Profile-file rules: section and key names without regard to case, blanks around them ignored.
    bool inSection = false;
    for (QByteArray line : f.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            const int end = line.indexOf(']');
            // A header without a closing bracket gives end -1 and so ends the section too.
            inSection = end > 0 && line.mid(1, end - 1).trimmed().toLower() == "internetshortcut";
            continue;
        }
        if (!inSection)
            continue;
        const int eq = line.indexOf('=');
        if (eq > 0 && line.left(eq).trimmed().toLower() == "url")
            return QString::fromUtf8(line.mid(eq + 1).trimmed());
    }
    return QString();
}

int BuildFavorites(const QString& folder, int firstCommand, int firstIndex, QList<FavoriteItem>& menu,
                   QStringList& addresses)
{
    const QDir dir(folder);
    QStringList shortcuts;
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        if (fi.fileName().right(4).compare(QLatin1String(".url"), Qt::CaseInsensitive) == 0)
            shortcuts << fi.fileName();
    }
    std::stable_sort(shortcuts.begin(), shortcuts.end(), NameLess);

    int index = firstIndex;
    QList<FavoriteItem> items;
    for (const QString& file : shortcuts) {
        FavoriteItem item;
        item.name = file.left(file.size() - 4);
        // With firstCommand 3584 and index 2 the command is 3586 and the address goes to
        // addresses[2].
        item.command = firstCommand + index;
        while (addresses.size() <= index)
            addresses << QString();
        addresses[index] = ReadShortcutAddress(dir.filePath(file));
        items << item;
        ++index;
    }

    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::stable_sort(folders.begin(), folders.end(), NameLess);
    QList<FavoriteItem> subMenus;
    for (const QString& name : folders) {
        FavoriteItem sub;
        sub.name = name;
        // Subfolders are numbered after this folder's own files, though the menu lists them first:
        // with two files from index 0, the first subfolder starts at 2.
        const int next = BuildFavorites(dir.filePath(name), firstCommand, index, sub.children, addresses);
        // An unchanged index means no shortcut at any depth below, so the empty submenu is left
        // out.
        if (next == index)
            continue;
        index = next;
        subMenus << sub;
    }
    menu << subMenus << items;
    return index;
}
