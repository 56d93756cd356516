/*
 * Pins the names of the tools folder, its External.tools file and the web menu's script and style,
 * with a flag choosing between the two script names.
 */
#include "foundation/files/programfiles.h"

#include "foundation/files/appfolder.h"

#include <gtest/gtest.h>

namespace {
TEST(ProgramFiles, FileNames)
{
    EXPECT_EQ(GetToolsFolder(), GetAppFolder() + QStringLiteral("Bin/Tools/"));
    EXPECT_EQ(GetExternalToolsFile(), GetAppFolder() + QStringLiteral("Bin/Tools/External.tools"));
    EXPECT_EQ(GetWebMenuScriptName(true), QStringLiteral("webmenu.js"));
    EXPECT_EQ(GetWebMenuScriptName(false), QStringLiteral("lwebmenu.js"));
    EXPECT_EQ(GetWebMenuStyleName(), QStringLiteral("webmenu.css"));
}
}
