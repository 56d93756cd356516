/*
 * Feeds ini stores and keyword files to the editor settings and the completion switches, then
 * checks what each reader makes of the same text. The settings and keyword lists live in an object
 * made for each case, while the completion switches are reached through free functions and outlast
 * a test. The fixture therefore puts the switches back to known values before and after each test.
 * The keyword tests write their own Keywords.ini into a temporary folder and pass its merged lists
 * on to the choice of completion words by document path.
 */
#include "editor/editorconfig.h"

#include "editor/completionswitches.h"
#include "editor/scintillasettings.h"
#include "foundation/settings/inifile.h"
#include "editor/editorsettings.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class EditorConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ResetSwitches();
    }
    void TearDown() override { ResetSwitches(); }
    static void ResetSwitches()
    {
        SetAutoCompleteOn(true);
        SetListUniqueOn(false);
        SetCompletionScanLines(40);
    }
    // Ends with a slash, so a file name can be appended directly.
    QString Folder() const { return folder.path() + '/'; }
    QTemporaryDir folder;
};
}

TEST_F(EditorConfig, SwitchesAsEachReadsThem)
{
    // The same text can mean on for a margin and off for completion: "2" is not 0, so the margins
    // show, but it is not 1, so completion stays off. " 7x" counts as 7 and "abc" as 0.
    const struct {
        const char* value;
        bool nonZeroOn; // margins: shown when not 0
        bool oneOn;     // completion: on when the value is 1
    } table[] = {
        {"0", false, false}, {"1", true, true}, {"2", true, false}, {"-1", true, false}, {"abc", false, false}, {" 7x", true, false},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.value);
        CIniFile ini;
        for (const char* key : {"LineNo", "FoldMargin"})
            ini.SetString("General", key, t.value);
        for (const char* key : {"Auto", "ListUnique", "Scanlines"})
            ini.SetString("Intellisense", key, t.value);
        CEditorSettings settings;
        settings.Load(ini);
        LoadCompletionSwitches(ini);
        EXPECT_EQ(settings.m_lineNumbers, t.nonZeroOn);
        EXPECT_EQ(settings.m_foldMargin, t.nonZeroOn);
        EXPECT_EQ(IsAutoCompleteOn(), t.oneOn);
        EXPECT_EQ(IsListUniqueOn(), t.oneOn);
        // The expected count is the store's own reading of the same text, so the table needs no
        // column for it. Starting at 0 keeps n defined if the read leaves it untouched.
        short n = 0;
        ini.GetInt("Intellisense", "Scanlines", n);
        EXPECT_EQ(GetCompletionScanLines(), n);
    }
}

TEST_F(EditorConfig, MissingKeysKeepTheSwitchesAndAPartSectionGivesTheDefaults)
{
    // Each switch gets the opposite of its reset value, and the count 7 instead of 40, so a load
    // that wrote defaults for missing keys would show.
    SetAutoCompleteOn(false);
    SetListUniqueOn(true);
    SetCompletionScanLines(7);
    CEditorSettings settings;
    settings.m_lineNumbers = true;
    CIniFile ini;
    // One key does not make a section: the result is the default 4, neither the stored 3 nor the 9
    // set beforehand.
    ini.SetString("EDITOR", "TABSIZE", "3");
    settings.m_looks.m_tabWidth = 9;
    settings.Load(ini);
    LoadCompletionSwitches(ini);
    EXPECT_FALSE(IsAutoCompleteOn());
    EXPECT_TRUE(IsListUniqueOn());
    EXPECT_EQ(GetCompletionScanLines(), 7);
    EXPECT_TRUE(settings.m_lineNumbers);
    EXPECT_FALSE(settings.m_foldMargin);
    EXPECT_EQ(settings.m_looks.m_tabWidth, 4);

    // A whole section is taken as it stands.
    JSScintillaSettings stored;
    stored.SetDefaults();
    stored.m_tabWidth = 3;
    stored.SaveTo(ini);
    settings.Load(ini);
    EXPECT_EQ(settings.m_looks.m_tabWidth, 3);
}

TEST_F(EditorConfig, KeywordsOfEachSectionAsWrittenAndLowerCased)
{
    const CEditorKeywords builtIn;
    // The built-in list ends with a space, so words from a file can be appended without a
    // separator.
    EXPECT_TRUE(builtIn.m_set0.endsWith("@end @set "));
    EXPECT_EQ(builtIn.m_set1, QByteArray("delete typeof void"));

    // Without Keywords.ini the lists are the built-in ones.
    CEditorSettings settings;
    settings.LoadKeywords(Folder() + "Keywords.ini");
    EXPECT_EQ(settings.m_keywords.m_set0, builtIn.m_set0);

    // Entries 0, 1 and 3: the missing 2 ends the section.
    ASSERT_TRUE(testenv::WriteFile(Folder() + "Keywords.ini",
                                   "[Keywords]\r\n0=Math\r\n1=JSON\r\n3=Skipped\r\n[Preproc]\r\n0=X\r\n[User1]\r\n0=div\r\n"));
    settings.LoadKeywords(Folder() + "Keywords.ini");
    // Each word goes in as written and then in lower case, even when both are equal, hence "div
    // div". User1 comes before Preproc although the file has them the other way round.
    EXPECT_EQ(settings.m_keywords.m_set0, builtIn.m_set0 + "Math math JSON json div div X x ");
    EXPECT_EQ(settings.m_keywords.m_set1, builtIn.m_set1);
}

TEST_F(EditorConfig, CompletionOffersTheWordsOfTheDocumentsLanguage)
{
    ASSERT_TRUE(testenv::WriteFile(Folder() + "Keywords.ini",
                                   "[Keywords]\r\n0=Math\r\n[User1]\r\n0=font-family\r\n[Preproc]\r\n0=echo\r\n"));
    CEditorSettings settings;
    settings.LoadKeywords(Folder() + "Keywords.ini");
    const CEditorKeywords& k = settings.m_keywords;
    const struct {
        const char* path;
        // Which sections' words are offered: script for Keywords and the built-in list, page for
        // User1, server for Preproc. The extension matches in any case, as .JSON shows. A name
        // without one gets all three, and the dot in the folder "/site.d" does not count as an
        // extension.
        bool script, page, server;
    } cases[] = {
        {"/site/app.js", true, false, false},   {"/site/data.JSON", true, false, false},
        {"/site/look.css", false, true, false}, {"/site/index.html", true, true, false},
        {"/site/index.php", true, true, true},  {"/site/Untitled1", true, true, true},
        {"/site.d/readme", true, true, true},
    };
    for (const auto& c : cases) {
        // The leading space lets the first word be found with a space on both sides, like the
        // others.
        const QByteArray words = " " + CompletionKeywords(k, QString::fromLatin1(c.path));
        EXPECT_EQ(words.contains(" Math "), c.script) << c.path;
        EXPECT_EQ(words.contains(" function "), c.script) << c.path;
        EXPECT_EQ(words.contains(" font-family "), c.page) << c.path;
        EXPECT_EQ(words.contains(" echo "), c.server) << c.path;
    }
}
