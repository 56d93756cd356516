#pragma once
// The Resource Manager's rules that need no window: the filter box's text as name
// patterns, Up One Level, the folder history, the stored window rectangles, and
// what each resource type previews and inserts.
#include <QRect>
#include <QString>
#include <QStringList>

class CStringStack;

// "avi | gif | jpg" (also ';', ',' or blanks between, "*.gif" and ".gif" forms) as
// the patterns "*.avi", "*.gif", "*.jpg"; empty for an empty filter (every file).
QStringList ResourceNameFilters(const QString& filterText);

// The folder Up One Level selects for the selected path: the path's folder (the
// path itself when it is a folder) without its last part, ending in '/'; empty at
// the root, where nothing happens.
QString ResourceFolderUp(const QString& path, bool isFolder);

// The text before the last '/', or the whole text when it has none.
QString ResourceFolderOf(const QString& path);

// Adds the folder to the history unless it is empty, the default clipart folder,
// or already there; true when it was added.
bool AddResourceFolder(CStringStack& history, const QString& folder, const QString& defaultClipartFolder);

// The command the active view runs to insert a resource of the type (image 1225,
// sound or video 1226, Flash object 1227); 0 when the type cannot be inserted.
int ResourceInsertCommand(int type);

// The picture preview's image code for a type: the image itself, one of the
// program's pictures, or "<NONE" (also with preview off). Empty for sounds and
// videos, which go to the media player.
QString ResourcePreviewCode(int type, const QString& path, bool previewOn);
