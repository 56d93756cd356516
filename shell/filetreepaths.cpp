/*
 * Turns the tree's labels into paths and back, lists folders for the tree and formats file details
 * as text. JoinLabels and SplitPath share one label scheme, in which a drive label carries its
 * trailing '/' and the others have none. ListFolder and HasSubItems use the same filter and the
 * same test for files, so a change to one has to be made in the other. No function keeps state
 * between calls.
 */
#include "shell/filetreepaths.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace filetree {

namespace {
QString WithSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void SortByPath(QList<QFileInfo>& list)
{
    std::sort(list.begin(), list.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return QString::compare(a.absoluteFilePath(), b.absoluteFilePath(), Qt::CaseInsensitive) < 0;
    });
}

// Hidden entries are requested so that hidden folders are listed; the callers leave hidden files
// out themselves.
constexpr QDir::Filters kEntries = QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

QStringList DriveLabels()
{
    QStringList drives{QStringLiteral("/")};
    const QString home = WithSlash(QDir::homePath());
    // A home folder of "/" is not listed a second time.
    if (home != drives.first())
        drives << home;
    return drives;
}

QString JoinLabels(const QString& root, const QStringList& labels)
{
    QString path;
    // Builds from the deepest label upwards: "/", "etc", "hosts" gives "hosts", then "etc/hosts",
    // then "/etc/hosts". The deepest label gets no '/' because path is still empty.
    for (auto it = labels.crbegin(); it != labels.crend(); ++it) {
        if (it->endsWith(QLatin1Char('/')))
            path.prepend(*it);
        else
            path.prepend(path.isEmpty() ? *it : *it + QLatin1Char('/'));
    }
    if (!root.isEmpty())
        path.prepend(WithSlash(root));
    return path;
}

std::optional<QStringList> SplitPath(const QString& path, const QString& root, const QStringList& drives)
{
    QString rest = path;
    if (rest.isEmpty())
        return std::nullopt;
    if (rest.size() > 3 && rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    QStringList labels;
    if (!root.isEmpty()) {
        const QString prefix = WithSlash(root);
        // The '/' at the end of the prefix keeps "/srv/site2" out of the root "/srv/site". The
        // root folder itself has no label and gives none.
        if (!rest.startsWith(prefix) || rest.size() == prefix.size())
            return std::nullopt;
        rest = rest.mid(prefix.size());
    } else {
        QString drive;
        for (const QString& d : drives) {
            // "/home/me/src" begins with both "/" and "/home/me/", and the longer one wins
            // whatever the order of drives. The second test accepts the home folder written
            // without its final '/'.
            if ((rest.startsWith(d) || WithSlash(rest) == d) && d.size() > drive.size())
                drive = d;
        }
        if (drive.isEmpty())
            return std::nullopt;
        labels << drive;
        // For "/home/me" the drive label is one character longer than the path, so the cut is
        // limited to the path's length.
        rest = rest.mid(qMin(drive.size(), rest.size()));
    }
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        labels << part;
    if (labels.isEmpty())
        return std::nullopt;
    return labels;
}

QList<QFileInfo> ListFolder(const QString& folder, bool showFiles)
{
    QList<QFileInfo> folders, files;
    QDirIterator it(folder, kEntries);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir())
            folders << info;
        else if (showFiles && !info.isHidden())
            files << info;
    }
    SortByPath(folders);
    SortByPath(files);
    return folders + files;
}

// Stops at the first entry that counts, without collecting or sorting the folder.
bool HasSubItems(const QString& folder, bool showFiles)
{
    QDirIterator it(folder, kEntries);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() || (showFiles && !info.isHidden()))
            return true;
    }
    return false;
}

bool OpensInEditor(const QString& path)
{
    static const QStringList editorKinds{
        QStringLiteral("js"), QStringLiteral("ht"), QStringLiteral("as"), QStringLiteral("ph"), QStringLiteral("cs"),
        QStringLiteral("cf"), QStringLiteral("co"), QStringLiteral("in"), QStringLiteral("vb"), QStringLiteral("sh"),
        QStringLiteral("st"), QStringLiteral("ss"), QStringLiteral("tx"), QStringLiteral("ba"), QStringLiteral("wm"),
        QStringLiteral("xm"), QStringLiteral("dt"), QStringLiteral("xs")};
    // The name is separated first, so a dot in a folder name is not taken for an extension.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    QString ext = name.mid(dot + 1);
    // "html" and "htm" both become "ht"; a one-letter extension stays as it is and matches nothing
    // in the list.
    if (ext.size() >= 3)
        ext.truncate(2);
    return editorKinds.contains(ext.toLower());
}

// The unit is chosen from the exact byte count before rounding: 1048576 gives "1.0 MB", one byte
// less "1024.0 KB".
QString FormatSize(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    if (bytes < 1024LL * 1024 * 1024)
        return QStringLiteral("%1 MB").arg(bytes / (1024.0 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(bytes / (1024.0 * 1024 * 1024), 0, 'f', 1);
}

QString FormatPermissions(QFile::Permissions p)
{
    const struct {
        QFile::Permission flag;
        char letter;
    } bits[] = {{QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
                {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
                {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'}};
    QString text;
    // The order of the table is the order of the letters, and the text always has nine of them.
    for (const auto& bit : bits)
        text += p.testFlag(bit.flag) ? QLatin1Char(bit.letter) : QLatin1Char('-');
    return text;
}
}
