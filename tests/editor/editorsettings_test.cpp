// The program's editor settings as one value: what Settings.ini gives it, what it
// writes back, and how its owner announces a change.
#include "editor/editorsettings.h"

#include "foundation/settings/inifile.h"
#include "platform/stringtable.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const char* const kEditor = "EDITOR";

// A complete EDITOR section as texts; the store takes them as a file holds them.
struct Section {
    const char* tab;
    const char* points;
    const char* face;
    const char* colour;
    const char* style;
};

// Writes every key of the section, because a section with one key missing is not used at all.
// Callers that want a damaged section overwrite a key afterwards.
void WriteSection(CIniFile& store, const Section& s)
{
    const char* const numbers[] = {"SYNTAX_COLOURING", "AUTOINDENT", "BackgroundSpellChecking"};
    for (const char* key : numbers)
        store.SetString(kEditor, key, "1");
    store.SetString(kEditor, "TABSIZE", s.tab);
    store.SetString(kEditor, "FACENAME", s.face);
    store.SetString(kEditor, "POINTSIZE", s.points);
    // All colours share one text and all styles another, so a test can check any single element
    // against the value it passed in.
    for (const char* key : {"BACKGROUND_COLOR", "DEFAULT", "STRINGS", "NUMBERS", "OPERATORS", "COMMENTS",
                            "PREPROCESSOR", "KEYWORDS", "KEYWORDS2", "GLOBALS", "CONSTANTS", "CARET"})
        store.SetString(kEditor, key, s.colour);
    for (const char* key : {"DEFAULT_STYLE", "STRINGS_STYLE", "NUMBERS_STYLE", "OPERATORS_STYLE", "COMMENTS_STYLE",
                            "PREPROCESSOR_STYLE", "KEYWORDS_STYLE", "KEYWORDS2_STYLE", "GLOBALS_STYLE",
                            "CONSTANTS_STYLE"})
        store.SetString(kEditor, key, s.style);
}

class EditorSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::AddStringTableText(testenv::ReadFile(QUARN_SOURCE_DIR "/resources/strings/editorsettings.txt"));
    }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The pixels per inch are set through a free function and outlast a test, so the 120 and 144
    // used below must not reach the next one.
    void TearDown() override { SetEditorPixelsPerInch(96); }
    QString Path() const { return dir.filePath("Settings.ini"); }

    QTemporaryDir dir;
};

// The risk lies in values converted on the way in and out. A point is 1/72 inch, so 13 points at
// 96 pixels per inch are 17.33 pixels; the height is held as a whole number, yet saving must write
// 13 again.
TEST_F(EditorSettingsTest, LoadAndSaveWithoutAChangeLeaveTheFileByteForByte)
{
    const struct {
        int pixelsPerInch;
        Section section;
    } cases[] = {
        {96, {"4", "10", "Courier New", "0,0,0", "0,0,0,0"}},
        {96, {"20", "13", "DejaVu Sans Mono", "12,200,255", "1,1,0,0"}},
        {120, {"1", "13", "Liberation Mono", "255,255,255", "0,1,0,0"}},
        {144, {"8", "7", "Courier 10 Pitch", "1,2,3", "1,0,0,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section.tab);
        SetEditorPixelsPerInch(c.pixelsPerInch);
        {
            // From the second case on, this loads the file left by the case before, and
            // WriteSection then replaces each editor value in it.
            CIniFile written;
            written.Load(Path());
            WriteSection(written, c.section);
            // The switches and the rest of the file stay as they are.
            written.SetString("General", "LineNo", "1");
            written.SetString("General", "FoldMargin", "0");
            written.SetString("Server", "Port", "8080");
            ASSERT_EQ(written.Save(), 1);
        }
        const QByteArray before = testenv::ReadFile(Path());

        // A fresh store, so the settings see only what reached the file and nothing left in the
        // writing store.
        CIniFile store;
        ASSERT_EQ(store.Load(Path()), 1);
        CEditorSettings settings;
        settings.Load(store);
        EXPECT_TRUE(settings.m_lineNumbers);
        EXPECT_FALSE(settings.m_foldMargin);
        ASSERT_TRUE(settings.Save(store));
        // Latin-1 turns each byte into one character, so no difference is lost, and a failure
        // prints as readable text.
        EXPECT_EQ(QString::fromLatin1(testenv::ReadFile(Path())).toStdString(), QString::fromLatin1(before).toStdString());
    }
}

// A bad number costs only its own value: with TABSIZE "21" the width becomes 4 while the stored 12
// points stay. A missing key costs the whole section, so both fall back, to 4 and 10.
TEST_F(EditorSettingsTest, DamagedOrIncompleteValuesFallBackToTheDefaults)
{
    const CEditorSettings defaults;
    ASSERT_EQ(defaults.m_looks.m_tabWidth, 4);
    ASSERT_EQ(EditorFontHeightToPoints(defaults.m_looks.m_font.lfHeight), 10);
    const struct {
        const char* key;
        const char* text; // nullptr: the key is missing
        int tab;
        int points;
    } cases[] = {
        {"TABSIZE", "0", 4, 12},    {"TABSIZE", "-3", 4, 12},  {"TABSIZE", "21", 4, 12},
        {"TABSIZE", "wide", 4, 12}, {"TABSIZE", "70000", 4, 12}, {"TABSIZE", "1", 1, 12},
        {"TABSIZE", "20", 20, 12},  {"POINTSIZE", "0", 8, 10}, {"POINTSIZE", "-5", 8, 10},
        {"POINTSIZE", "big", 8, 10}, {"POINTSIZE", "1", 8, 1},
        // One missing key: the whole section counts as none.
        {"CARET", nullptr, 4, 10},  {"SYNTAX_COLOURING", nullptr, 4, 10},
    };
    for (const auto& c : cases) {
        // The choice keeps a null pointer out of the string concatenation, which would be
        // undefined.
        SCOPED_TRACE(std::string(c.key) + "=" + (c.text ? c.text : "(missing)"));
        CIniFile store;
        // Tab width 8 and 12 points both differ from the defaults 4 and 10, so each result tells
        // whether the stored value or the default was taken.
        WriteSection(store, {"8", "12", "Liberation Mono", "10,20,30", "1,0,0,0"});
        if (c.text)
            store.SetString(kEditor, c.key, c.text);
        else
            store.SetString(kEditor, c.key, QString());
        CEditorSettings settings;
        settings.Load(store);
        EXPECT_EQ(settings.m_looks.m_tabWidth, c.tab);
        EXPECT_EQ(EditorFontHeightToPoints(settings.m_looks.m_font.lfHeight), c.points);
        // The keyword colour shows that the rest of the section was still read beside the bad
        // number.
        if (c.text)
            EXPECT_EQ(settings.m_looks.ElementColor(ELEM_KEYWORDS), RGB(10, 20, 30));
        else
            EXPECT_TRUE(settings.m_looks == defaults.m_looks);
    }
}

TEST_F(EditorSettingsTest, TheOwnerAnnouncesEachChangeOnceWithWhatWasBefore)
{
    // Needs to start with no owner installed; reading the current settings then gives the defaults
    // instead of failing.
    EXPECT_EQ(InstalledEditorSettings(), nullptr);
    EXPECT_TRUE(CurrentEditorSettings() == CEditorSettings());
    {
        // The inner block ends the owner's life before the last checks, which rely on its
        // destruction to uninstall it.
        CEditorSettingsOwner owner;
        InstallEditorSettings(&owner);
        QList<CEditorSettings> changed; // what each change had before
        // The signal carries the old value, and the new one is read through CurrentEditorSettings.
        // Connected without a receiver object, the lambda runs inside Set, so the list is filled
        // when Set returns.
        QObject::connect(&owner, &CEditorSettingsOwner::Changed,
                         [&changed](const CEditorSettings& previous) { changed << previous; });
        // A change is made on a copy and handed over whole, so two altered fields give one
        // announcement.
        CEditorSettings next = owner.Get();
        next.m_looks.m_tabWidth = 9;
        next.m_lineNumbers = true;
        owner.Set(next);
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed[0].m_looks.m_tabWidth, 4);
        EXPECT_FALSE(changed[0].m_lineNumbers);
        EXPECT_EQ(CurrentEditorSettings().m_looks.m_tabWidth, 9);
        EXPECT_TRUE(CurrentEditorSettings().m_lineNumbers);

        // The same value again is no change; the margins alone leave the looks alone.
        owner.Set(next);
        EXPECT_EQ(changed.size(), 1);
        CEditorSettings margins = next;
        margins.m_foldMargin = true;
        EXPECT_TRUE(margins.SameLooks(next));
        EXPECT_FALSE(margins == next);
        // Keywords count as part of the looks, unlike the margins, although they are stored
        // outside m_looks.
        margins.m_keywords.m_set0 += "Math ";
        EXPECT_FALSE(margins.SameLooks(next));
        owner.Set(margins);
        EXPECT_EQ(changed.size(), 2);
    }
    // The owner gone, the defaults stand again.
    EXPECT_EQ(InstalledEditorSettings(), nullptr);
    // Back to 4 from the 9 that the owner held.
    EXPECT_EQ(CurrentEditorSettings().m_looks.m_tabWidth, 4);
}
} // namespace
