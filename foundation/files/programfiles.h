#pragma once
// Names and places of the program's own files.
#include <QString>

// Program folder + "Bin/Tools/", and the external tools file in it.
QString GetToolsFolder();
QString GetExternalToolsFile();
// "webmenu.js" for a top menu, "lwebmenu.js" for a left one; "webmenu.css".
QString GetWebMenuScriptName(bool topMenu);
QString GetWebMenuStyleName();
