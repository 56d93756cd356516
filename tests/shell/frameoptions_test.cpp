/*
 * Checks how the frame's options are read from the "General" section of an INI file: first with no
 * keys, where the defaults must stay, then with the same text stored under every key. Read() fills
 * most options and ReadOpenExported() fills openExported, so a full read takes both calls.
 */
#include "shell/frameoptions.h"

#include "foundation/settings/inifile.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FrameOptions, MissingKeysKeepTheDefaults)
{
    CIniFile empty;
    CFrameOptions o;
    o.Read(empty);
    o.ReadOpenExported(empty);
    EXPECT_TRUE(o.autoReload);
    EXPECT_TRUE(o.loadWorkspace);
    EXPECT_FALSE(o.noQuickHelp);
    EXPECT_EQ(o.fennic, 0);
    EXPECT_FALSE(o.cleanupAfterVisual);
    EXPECT_TRUE(o.xmlAutoformat);
    EXPECT_FALSE(o.xmlListFatal);
    EXPECT_EQ(o.openExported, 1);
    EXPECT_FALSE(o.closing);
}

TEST(FrameOptions, StoredValuesAsEachOptionReadsThem)
{
    const struct {
        const char* value;
        bool positiveOn; // "on when greater than 0"
    } table[] = {
        {"0", false}, {"1", true}, {"2", true}, {"-1", false}, {"abc", false}, {" 7x", true},
    };
    for (const auto& t : table) {
        CIniFile ini;
        for (const char* key : {"AutoReload", "LoadWorkspace", "NoQuickHelp", "CleanupAfterVisual", "XMLAutoformat",
                                "XMLListFatal", "Fennic", "OpenExported"})
            ini.SetString("General", key, t.value);
        CFrameOptions o;
        o.Read(ini);
        o.ReadOpenExported(ini);
        SCOPED_TRACE(t.value);
        EXPECT_EQ(o.autoReload, t.positiveOn);
        EXPECT_EQ(o.loadWorkspace, t.positiveOn);
        EXPECT_EQ(o.noQuickHelp, t.positiveOn);
        EXPECT_EQ(o.cleanupAfterVisual, t.positiveOn);
        EXPECT_EQ(o.xmlAutoformat, t.positiveOn);
        EXPECT_EQ(o.xmlListFatal, t.positiveOn);
        // These two options keep the number itself instead of on or off, so they are compared with
        // what GetInt() reads from the same text; n starts at 0 in case nothing is stored.
        short n = 0;
        ini.GetInt("General", "Fennic", n);
        EXPECT_EQ(o.fennic, n);
        EXPECT_EQ(o.openExported, n);
    }
}

