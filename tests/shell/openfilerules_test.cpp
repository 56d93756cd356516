/*
 * Checks the rules behind the Open dialog and the option toggles. The first tests call functions
 * that work on strings and settings held in memory. The toggle tests look up an entry by command,
 * flip it and compare three places: the returned state, the key in the settings and, where the
 * entry saves at once, the file on disk.
 */
#include "shell/openfilerules.h"
#include "editor/editor_ids.h"
#include "editor/editorsettings.h"
#include "shell/optiontoggles.h"
#include "shell/frameoptions.h"
#include "shell/shell_ids.h"

#include "foundation/settings/inifile.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(OpenFileRules, StartFolderPrefersTheActiveDocumentThenTheRememberedFolder)
{
    CIniFile none;
    // Filled in memory and never loaded from a file, as the lookup needs just the key.
    CIniFile remembered;
    remembered.SetString("General", "OpenfileDir", "/home/u/site");
    const struct {
        const char* docPath;
        const CIniFile* settings;
        const char* expected;
    } cases[] = {
        {"/work/pages/a.htm", &remembered, "/work/pages/"},
        {"", &remembered, "/home/u/site"},
        {"untitled", &remembered, "/home/u/site"}, // a path without a folder counts as none
        {"", &none, "/opt/quarn/Projects"},
        {"/x/y.js", &none, "/x/"},
    };
    // The program folder is passed with its final slash, and "Projects" is added when neither a
    // document nor a remembered folder is available. A document's folder keeps its slash too.
    for (const auto& c : cases)
        EXPECT_EQ(OpenStartFolder(c.docPath, *c.settings, "/opt/quarn/"), c.expected) << c.docPath;
}

TEST(OpenFileRules, FilterKeepsEveryEntryInOrder)
{
    const QString qt = ToQtFileFilter(OpenFileFilter());
    const QStringList filters = qt.split(";;");
    // Ends the test on a wrong count, so the fixed positions used below stay within the list.
    ASSERT_EQ(filters.size(), 17);
    EXPECT_TRUE(filters.first().startsWith("All supported formats (*.js* *.ht* *.as* *.php*"));
    EXPECT_EQ(filters.at(1), "JavaScript Files (*.js)");
    // The real pattern list wins over the one in the name.
    EXPECT_EQ(filters.at(11), "PHP Files (*.php *.php3 *.php4 *.php5)");
    EXPECT_EQ(filters.last(), "All Files (*)");
}

TEST(OpenFileRules, SmallTextRules)
{
    EXPECT_EQ(AutoScriptFileName("Test"), "Test.js");
    EXPECT_EQ(AutoScriptFileName("test.JS"), "test.JS");
    // The extension is matched without regard to case, and .jsx is left alone as well, so no
    // second .js is added.
    EXPECT_EQ(AutoScriptFileName("a.jsx"), "a.jsx");

    QString path, search;
    EXPECT_TRUE(SplitOpenAndFind("page.htm;Link text", path, search));
    EXPECT_EQ(path, "page.htm");
    EXPECT_EQ(search, "Link text");
    // Only the first semicolon separates; later ones belong to the search text.
    EXPECT_TRUE(SplitOpenAndFind("/a/b.htm;x;y", path, search));
    EXPECT_EQ(search, "x;y");
    EXPECT_FALSE(SplitOpenAndFind("page.htm", path, search));
    // path still held "/a/b.htm" from the call before, so a failed split must clear it.
    EXPECT_TRUE(path.isEmpty());

    EXPECT_EQ(DocumentFolderOf("/a/b/c.js"), "/a/b/");
    EXPECT_EQ(DocumentFolderOf("c.js"), "");
    // Just the last extension is cut off, so a dot within the name stays.
    EXPECT_EQ(FileTitleOf("/a/AutoScripts/Tidy.up.js"), "Tidy.up");
}

// Which toggles write the file at once and what each stores, checked on disk.
TEST(OptionToggles, StoreTheFlippedValueAndSaveOnlyWhereTheyShould)
{
    const struct {
        int command;
        const char* section;
        const char* key;
        bool saves;
        int first; // the value stored by the first flip from the defaults
    } cases[] = {
        {ID_VIEW_LINE_NUMBERS, "General", "LineNo", true, 1},
        {ID_VIEW_FOLD_MARGIN, "General", "FoldMargin", true, 1},
        {ID_OPT_SAVE_ON_COMPILE, "Init", "SaveOnCompile", true, 0},
        {ID_OPT_AUTOCOMPLETE, "Intellisense", "Auto", true, 0},
        {ID_OPT_LIST_UNIQUE, "Intellisense", "ListUnique", true, 1},
        {ID_OPT_AUTO_RELOAD, "General", "AutoReload", false, 0},
        {ID_OPT_LOAD_WORKSPACE, "General", "LoadWorkspace", false, 0},
        {ID_OPT_MAXIMIZE, "General", "Maximize", true, 0},
        {ID_OPT_OPEN_EXPORTED, "General", "OpenExported", true, 0},
        {ID_OPT_NO_QUICKHELP, "General", "NoQuickHelp", false, 1},
        {ID_OPT_CONFIRM_TRANSFERS, "General", "GetPut", true, 0},
    };
    // The margin switches live in the program's editor settings.
    CEditorSettingsOwner editorSettings;
    // Has to come before the loop, whose first two entries flip the margin switches held there.
    InstallEditorSettings(&editorSettings);
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Each command gets its own file and fresh options, so no flip can affect the next case.
        const QString file = dir.filePath(QString::number(c.command) + ".ini");
        CIniFile ini;
        ini.Load(file, 0, 0);
        CFrameOptions o;
        const COptionToggle* t = FindOptionToggle(c.command);
        ASSERT_TRUE(t) << c.command;
        EXPECT_EQ(t->savesAtOnce, c.saves) << c.command;
        EXPECT_EQ(FlipToggle(*t, o, ini), c.first == 1) << c.command;
        QString v;
        ASSERT_TRUE(ini.GetString(c.section, c.key, v)) << c.command;
        EXPECT_EQ(v.toInt(), c.first) << c.command;
        const QByteArray onDisk = testenv::ReadFile(file);
        // Where the toggle does not save at once, the changed value must be in memory but not in
        // the file.
        EXPECT_EQ(onDisk.contains(QByteArray(c.key) + "=" + QByteArray::number(c.first)), c.saves) << c.command;
        // The second flip goes back.
        EXPECT_EQ(FlipToggle(*t, o, ini), c.first != 1) << c.command;
        EXPECT_EQ(GetToggleValue(*t, o, ini), c.first != 1) << c.command;
    }
    EXPECT_EQ(FindOptionToggle(ID_OPT_CUSTOMIZE), nullptr);
}

TEST(OptionToggles, StoredOnlyValuesReadTheirKeyBeforeFlipping)
{
    CIniFile ini;
    CFrameOptions o;
    const COptionToggle* save = FindOptionToggle(ID_OPT_SAVE_ON_COMPILE);
    EXPECT_TRUE(GetToggleValue(*save, o, ini)); // default 1
    ini.SetInt("Init", "SaveOnCompile", 0);
    EXPECT_FALSE(GetToggleValue(*save, o, ini));
    // The stored 0 is read first and then turned into 1; a flip from the default of 1 would have
    // returned false.
    EXPECT_TRUE(FlipToggle(*save, o, ini));
    // Frame-held values follow the frame, not a key someone else wrote.
    o.autoReload = false;
    // The key says 1 while the frame says off, and the frame's value has to win.
    ini.SetInt("General", "AutoReload", 1);
    EXPECT_FALSE(GetToggleValue(*FindOptionToggle(ID_OPT_AUTO_RELOAD), o, ini));
}
