#pragma once
// The page the New File dialog writes and where it goes, and the designs the New
// Design dialog offers.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace newpage {

enum class MenuPosition { Top, Left, None };

// The folder with a trailing '/' and the name with ".htm" when it has no '.'.
QString PagePath(const QString& folder, const QString& name);
// The page: title, the web-menu links unless None, the background colour as
// "#RRGGBB" and, for Top, the menu's initialisation script.
QByteArray PageText(const QString& title, unsigned rgb, MenuPosition menu);

// The design names: the "*.bmp" files of the folder without their extension,
// sorted case-insensitively.
QStringList DesignNames(const QString& templatesFolder);
// The design's start page: its "index.htm", else its "index.php"; empty when neither exists.
QString DesignStartPage(const QString& designFolder);
// Copies a folder tree into a folder; files already there are kept. The pages
// to open afterwards: every "*.htm" copied, or every "*.html" when there is none.
// False when something could not be copied.
bool CopyDesign(const QString& from, const QString& to, QStringList* pages);
}
