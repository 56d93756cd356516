/*
 * Builds the paths and names of the program's files by plain joining, so the text from
 * GetAppFolder must already end in a slash.
 */
#include "foundation/files/programfiles.h"

#include "foundation/files/appfolder.h"

QString GetToolsFolder() { return GetAppFolder() + QStringLiteral("Bin/Tools/"); }

QString GetExternalToolsFile() { return GetToolsFolder() + QStringLiteral("External.tools"); }

QString GetWebMenuScriptName(bool topMenu)
{
    return topMenu ? QStringLiteral("webmenu.js") : QStringLiteral("lwebmenu.js");
}

QString GetWebMenuStyleName() { return QStringLiteral("webmenu.css"); }
