/*
 * Decides by text and type alone what the resource browser filters, selects, previews and inserts;
 * the only thing changed is the history passed to AddResourceFolder. Paths use '/'. The two
 * functions over resource types have separate switches, so a new type needs a look at both.
 */
#include "shell/resourcebrowserrules.h"

#include "editor/editor_ids.h"
#include "foundation/settings/historylist.h"
#include "foundation/files/resourcetype.h"

#include <QRegularExpression>

QStringList ResourceNameFilters(const QString& filterText)
{
    QStringList patterns;
    static const QRegularExpression separators(QStringLiteral("[|;,\\s]+"));
    for (QString part : filterText.split(separators, Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("*.")))
            part = part.mid(2);
        else if (part.startsWith(QLatin1Char('.')))
            part = part.mid(1);
        // "*.*" has become "*" by now and adds no pattern; alone it leaves the list empty, which
        // means every file, but "gif | *" still gives only "*.gif".
        if (part.isEmpty() || part == QLatin1String("*"))
            continue;
        const QString pattern = QStringLiteral("*.") + part;
        // Differences in letter case are not kept: "gif, GIF" gives just "*.gif".
        if (!patterns.contains(pattern, Qt::CaseInsensitive))
            patterns << pattern;
    }
    return patterns;
}

QString ResourceFolderUp(const QString& path, bool isFolder)
{
    if (path.isEmpty())
        return QString();
    // For the file "/pics/a/b.gif" the start is its folder "/pics/a" and the result "/pics/"; the
    // folder "/pics/a/" gives the same. "/" is chopped to nothing, has no slash left and gives an
    // empty text.
    QString folder = isFolder ? path : ResourceFolderOf(path);
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return folder.left(slash + 1);
}

QString ResourceFolderOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

bool AddResourceFolder(CStringStack& history, const QString& folder, const QString& defaultClipartFolder)
{
    // The default clipart folder is compared letter for letter, so a different spelling, such as
    // an extra '/' at the end, does not count as the default.
    if (folder.isEmpty() || folder == defaultClipartFolder || history.Find(folder) >= 0)
        return false;
    history.Push(folder);
    return true;
}

int ResourceInsertCommand(int type)
{
    switch (type) {
    case RES_TYPE_IMAGE: return ID_RESOURCE_INSERT_IMAGE;
    case RES_TYPE_VIDEO:
    case RES_TYPE_SOUND: return ID_RESOURCE_INSERT_MEDIA;
    case RES_TYPE_FLASH: return ID_RESOURCE_INSERT_OBJECT;
    default: return 0;
    }
}

QString ResourcePreviewCode(int type, const QString& path, bool previewOn)
{
    // With the preview off, sounds and videos also get "<NONE" instead of the empty text that
    // sends them to the player. Types without a case end there too.
    if (previewOn) {
        switch (type) {
        case RES_TYPE_VIDEO:
        case RES_TYPE_SOUND: return QString();
        case RES_TYPE_IMAGE: return path;
        case RES_TYPE_PAGE: return QStringLiteral("<BWS");
        case RES_TYPE_FLASH: return QStringLiteral("<SWF");
        case RES_TYPE_SCRIPT: return QStringLiteral("<JS");
        default: break;
        }
    }
    return QStringLiteral("<NONE");
}
