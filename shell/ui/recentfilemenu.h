#pragma once
// The recent-file entries of the File menu: the item "Recent File" becomes the first
// entry and the others follow it, each carrying ID_FILE_MRU_FILE1 + its index.
#include <QString>
#include <QStringList>

class CMDIFrameWnd;

// Lays the entries (newest first) into the frame's File menu.
void ShowRecentFileMenu(CMDIFrameWnd* frame, const QStringList& entries);
// The menu text of entry index: "&1 path" ('&' in the path doubled).
QString RecentFileMenuText(int index, const QString& path);
