#include "shell/frameoptions.h"

#include "foundation/inifile.h"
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
    EXPECT_TRUE(o.cleanupAfterVisual);
    EXPECT_TRUE(o.xmlAutoformat);
    EXPECT_FALSE(o.xmlListFatal);
    EXPECT_EQ(o.openExported, 1);
    EXPECT_FALSE(o.closing);
    // The editor's switches keep the editor's own defaults.
    EXPECT_FALSE(o.autoComplete.has_value());
    EXPECT_FALSE(o.listUnique.has_value());
    EXPECT_FALSE(o.scanLines.has_value());
    EXPECT_FALSE(o.lineNumbers.has_value());
    EXPECT_FALSE(o.foldMargin.has_value());
}

TEST(FrameOptions, StoredValuesAsEachOptionReadsThem)
{
    const struct {
        const char* value;
        bool positiveOn; // "on when greater than 0"
        bool nonZeroOn;  // "shown when not 0"
        bool oneOn;      // "on when the value is 1"
    } table[] = {
        {"0", false, false, false}, {"1", true, true, true},   {"2", true, true, false},
        {"-1", false, true, false}, {"abc", false, false, false}, {" 7x", true, true, false},
    };
    for (const auto& t : table) {
        CIniFile ini;
        for (const char* key : {"AutoReload", "LoadWorkspace", "NoQuickHelp", "CleanupAfterVisual", "XMLAutoformat",
                                "XMLListFatal", "LineNo", "FoldMargin", "Fennic", "OpenExported"})
            ini.SetString("General", key, t.value);
        for (const char* key : {"Auto", "ListUnique", "Scanlines"})
            ini.SetString("Intellisense", key, t.value);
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
        ASSERT_TRUE(o.lineNumbers && o.foldMargin && o.autoComplete && o.listUnique && o.scanLines);
        EXPECT_EQ(*o.lineNumbers, t.nonZeroOn);
        EXPECT_EQ(*o.foldMargin, t.nonZeroOn);
        EXPECT_EQ(*o.autoComplete, t.oneOn);
        EXPECT_EQ(*o.listUnique, t.oneOn);
        short n = 0;
        ini.GetInt("General", "Fennic", n);
        EXPECT_EQ(o.fennic, n);
        EXPECT_EQ(o.openExported, n);
        EXPECT_EQ(*o.scanLines, n);
    }
}

