#pragma once
// The file tree's paths without the tree: an item is only its label, so its path is
// rebuilt from the labels of its ancestors, and a path is walked back down the same
// way. Without a root folder the top level holds "/" and the home folder, each with
// a trailing '/', standing for the drives.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace filetree {

// The top-level labels without a root folder: "/" and the home folder with '/'.
QStringList DriveLabels();

// The path of an item whose labels, from the top level down, are labels. A label
// ending in '/' (a drive) is taken as it stands; the root folder, when set, goes
// first. No labels give the root folder and '/', or empty without a root folder.
QString JoinLabels(const QString& root, const QStringList& labels);

// The labels to walk from the top level to path: the first is a drive label (the
// longest one path begins with) when there is no root folder. None when the path is
// empty, outside the root folder (case-sensitive) or on no drive.
std::optional<QStringList> SplitPath(const QString& path, const QString& root, const QStringList& drives);

// The entries of a folder as the tree lists them: folders first (hidden ones too),
// then, with showFiles, the files that are not hidden; each part sorted by full
// path, case-insensitively. A folder that cannot be read gives nothing.
QList<QFileInfo> ListFolder(const QString& folder, bool showFiles);
// True when ListFolder would give anything.
bool HasSubItems(const QString& folder, bool showFiles);

// True when the file opens in the code editor (by the first two letters of its
// extension), false when it goes to the desktop's associated program.
bool OpensInEditor(const QString& path);

// The size of a file in a short readable form: "512 bytes", "1.5 KB", "2.0 MB".
QString FormatSize(qint64 bytes);
// Permissions as "rwxr-x---".
QString FormatPermissions(QFile::Permissions permissions);
}
