// The editor settings record: its defaults, and the EDITOR section it is kept in.
#include "editor/editor_ids.h"
#include "editor/scintillasettings.h"
#include "foundation/settings/appsettings.h"
#include "foundation/settings/inifile.h"
#include "platform/stringtable.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The 28 keys of a complete section. Background and caret have a colour but no style key. A key
// added to the record belongs here too and changes the count checked after saving.
const char* const kAllKeys[] = {
    "SYNTAX_COLOURING", "AUTOINDENT", "TABSIZE", "BackgroundSpellChecking", "FACENAME", "POINTSIZE",
    "BACKGROUND_COLOR", "DEFAULT", "STRINGS", "NUMBERS", "OPERATORS", "COMMENTS", "PREPROCESSOR",
    "KEYWORDS", "KEYWORDS2", "GLOBALS", "CONSTANTS", "CARET", "DEFAULT_STYLE", "STRINGS_STYLE",
    "NUMBERS_STYLE", "OPERATORS_STYLE", "COMMENTS_STYLE", "PREPROCESSOR_STYLE", "KEYWORDS_STYLE",
    "KEYWORDS2_STYLE", "GLOBALS_STYLE", "CONSTANTS_STYLE",
};

// Gives each test a temporary folder of its own, so a settings file written by one test is not
// seen by the next.
class ScintillaSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::AddStringTableText(testenv::ReadFile(QUARN_SOURCE_DIR "/resources/strings/editorsettings.txt"));
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a usable folder.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Settings.ini");
    }
    // A store holding a complete section written from the defaults.
    void WriteDefaults(CIniFile& store)
    {
        // Loading also ties the store to the path, even if there is no file yet; SaveTo then
        // writes to that place.
        store.Load(path);
        JSScintillaSettings s;
        s.SetDefaults();
        ASSERT_EQ(1, s.SaveTo(store));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ScintillaSettingsTest, DefaultsMatchTheDocumentedLook)
{
    JSScintillaSettings s;
    s.SetDefaults();
    struct Case { int element; COLORREF color; int bold; };
    const Case cases[] = {
        {ELEM_DEFAULT, RGB(0, 0, 0), 0},         {ELEM_KEYWORDS, RGB(0, 0, 255), 0},
        {ELEM_COMMENTS, RGB(0, 128, 0), 0},      {ELEM_STRINGS, RGB(255, 0, 255), 0},
        {ELEM_NUMBERS, RGB(255, 0, 255), 0},     {ELEM_PREPROCESSOR, RGB(0, 0, 128), 1},
        {ELEM_KEYWORDS2, RGB(0, 0, 0), 1},       {ELEM_GLOBALS, RGB(0, 0, 128), 1},
        {ELEM_BACKGROUND, RGB(255, 255, 255), 0}, {ELEM_CARET, RGB(0, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Colours are asked for by element, so the check goes through the element table and covers
        // the mapping as well as the stored values.
        EXPECT_EQ(c.color, s.ElementColor(c.element));
        EXPECT_EQ(c.bold, s.Element(c.element)->bold);
        EXPECT_EQ(0, s.Element(c.element)->italic);
    }
    // Keywords2 and globals trade entries.
    EXPECT_EQ(12, s.m_elementTable[ELEM_KEYWORDS2]);
    // Because of this swap an element's number is not the index of its entry; use Element() or
    // ElementColor() to reach it.
    EXPECT_EQ(11, s.m_elementTable[ELEM_GLOBALS]);
    // Different style numbers may lead to the same element: 5 and 16 both show as keywords and
    // change colour together.
    EXPECT_EQ(ELEM_KEYWORDS, s.m_styleTable[5]);
    EXPECT_EQ(ELEM_KEYWORDS, s.m_styleTable[16]);
    EXPECT_EQ(ELEM_PREPROCESSOR, s.m_styleTable[9]);
    EXPECT_EQ(ELEM_CONSTANTS, s.m_styleTable[13]);
    EXPECT_EQ(QStringLiteral("Courier New"), s.m_font.lfFaceName);
    EXPECT_EQ(10, EditorFontHeightToPoints(s.m_font.lfHeight));
    EXPECT_EQ(1, s.m_syntaxColouring);
    EXPECT_EQ(1, s.m_autoIndent);
    EXPECT_EQ(4, s.m_tabWidth);
    EXPECT_EQ(1, s.m_backgroundSpellChecking);
}

TEST_F(ScintillaSettingsTest, MissingSectionLoadsNothingAndDefaultsStand)
{
    CIniFile store;
    store.Load(path); // no file yet
    JSScintillaSettings s;
    s.SetDefaults();
    // Zero reports that nothing was loaded. The comparison with a second fresh record shows that
    // the failed load left the defaults in place.
    EXPECT_EQ(0, s.LoadFrom(store));
    JSScintillaSettings d;
    d.SetDefaults();
    EXPECT_EQ(d.m_tabWidth, s.m_tabWidth);
    EXPECT_EQ(d.m_font.lfFaceName, s.m_font.lfFaceName);
    EXPECT_EQ(d.ElementColor(ELEM_KEYWORDS), s.ElementColor(ELEM_KEYWORDS));
}

TEST_F(ScintillaSettingsTest, SaveWritesEveryKeyToTheFileAndLoadGivesTheRecordBack)
{
    JSScintillaSettings s;
    s.SetDefaults();
    // The values set here differ from the defaults, for instance a tab width of 7 instead of 4, so
    // a field lost in saving or loading would come back as its default and be noticed.
    s.m_syntaxColouring = 0;
    s.m_autoIndent = 0;
    s.m_tabWidth = 7;
    s.m_backgroundSpellChecking = 0;
    s.m_font.lfFaceName = QStringLiteral("DejaVu Sans Mono");
    s.m_font.lfHeight = EditorPointsToFontHeight(13);
    s.Element(ELEM_KEYWORDS)->color = RGB(1, 2, 3);
    s.Element(ELEM_KEYWORDS)->italic = 1;
    s.Element(ELEM_GLOBALS)->color = RGB(9, 8, 7);
    s.Element(ELEM_KEYWORDS2)->bold = 0;
    s.Element(ELEM_CARET)->color = RGB(200, 0, 0);
    s.Element(ELEM_BACKGROUND)->color = RGB(10, 20, 30);

    CIniFile store;
    store.Load(path);
    ASSERT_EQ(1, s.SaveTo(store));
    ASSERT_TRUE(QFile::exists(path));

    // A second store reads the file anew, so the values cannot come from the first one's memory.
    CIniFile reread;
    reread.Load(path);
    // The exact count also catches a key written in addition to the known ones.
    EXPECT_EQ(28, reread.GetKeyNames("EDITOR").size());
    for (const char* key : kAllKeys) {
        QString value;
        EXPECT_TRUE(reread.GetString("EDITOR", key, value)) << key;
    }
    QString text;
    reread.GetString("EDITOR", "KEYWORDS", text);
    // A colour is kept as decimal red, green and blue; a style begins with bold and then italic,
    // so "0,1,0,0" is italic without bold.
    EXPECT_EQ(QStringLiteral("1,2,3"), text);
    reread.GetString("EDITOR", "KEYWORDS_STYLE", text);
    EXPECT_EQ(QStringLiteral("0,1,0,0"), text);
    reread.GetString("EDITOR", "POINTSIZE", text);
    EXPECT_EQ(QStringLiteral("13"), text);

    JSScintillaSettings back;
    back.SetDefaults();
    ASSERT_EQ(1, back.LoadFrom(reread));
    EXPECT_EQ(0, back.m_syntaxColouring);
    EXPECT_EQ(0, back.m_autoIndent);
    EXPECT_EQ(7, back.m_tabWidth);
    EXPECT_EQ(0, back.m_backgroundSpellChecking);
    EXPECT_EQ(QStringLiteral("DejaVu Sans Mono"), back.m_font.lfFaceName);
    EXPECT_EQ(s.m_font.lfHeight, back.m_font.lfHeight);
    for (int element = 0; element <= ELEM_CARET; ++element) {
        SCOPED_TRACE(element);
        // The unused elements have no keys in the section, so there is nothing to read back for
        // them.
        if (element == ELEM_UNUSED7 || element == ELEM_UNUSED9 || element == ELEM_UNUSED10)
            continue;
        EXPECT_EQ(s.ElementColor(element), back.ElementColor(element));
        EXPECT_EQ(s.Element(element)->bold, back.Element(element)->bold);
        EXPECT_EQ(s.Element(element)->italic, back.Element(element)->italic);
    }
}

TEST_F(ScintillaSettingsTest, PointSizeSurvivesAtOtherScreenDensities)
{
    // Heights are whole pixels, so both conversions must round. At 96 pixels per inch, 10 points
    // are 13.33 pixels, kept as 13; back again that is 9.75 points, which has to become 10 and not
    // 9.
    for (int ppi : {72, 96, 120, 144, 192}) {
        SetEditorPixelsPerInch(ppi);
        for (int points : {6, 8, 9, 10, 11, 12, 14, 18, 36}) {
            EXPECT_EQ(points, EditorFontHeightToPoints(EditorPointsToFontHeight(points))) << ppi << " " << points;
        }
    }
    // The density outlives this test, and later font heights depend on it.
    SetEditorPixelsPerInch(96);
}

TEST_F(ScintillaSettingsTest, AnyMissingKeyMakesTheWholeSectionCountAsNone)
{
    for (const char* key : kAllKeys) {
        SCOPED_TRACE(key);
        CIniFile store;
        // Each round starts from a complete section, so exactly one key is missing when the record
        // is loaded.
        WriteDefaults(store);
        store.SetString("EDITOR", key, QString()); // removes it
        JSScintillaSettings s;
        s.SetDefaults();
        // A single gap is enough for a result of 0, so a partly written section is refused as a
        // whole.
        EXPECT_EQ(0, s.LoadFrom(store));
    }
}

TEST_F(ScintillaSettingsTest, UnusedElementsTakeTheDefaultColourOnLoad)
{
    CIniFile store;
    WriteDefaults(store);
    // Changed after the defaults were written, so the colour expected below can only come from
    // this key.
    store.SetColor("EDITOR", "DEFAULT", RGB(50, 60, 70));
    JSScintillaSettings s;
    s.SetDefaults();
    ASSERT_EQ(1, s.LoadFrom(store));
    for (int element : {int(ELEM_UNUSED7), int(ELEM_UNUSED9), int(ELEM_UNUSED10)})
        EXPECT_EQ(RGB(50, 60, 70), s.ElementColor(element));
}

TEST_F(ScintillaSettingsTest, DamagedValuesLoadAsTheStoreReadsThemWithoutHarm)
{
    CIniFile store;
    WriteDefaults(store);
    store.SetString("EDITOR", "TABSIZE", "wide");
    store.SetString("EDITOR", "COMMENTS", "green");
    store.SetString("EDITOR", "KEYWORDS_STYLE", "7,-3");
    store.SetString("EDITOR", "AUTOINDENT", "yes");
    store.SetString("EDITOR", "FACENAME", QString(40, QChar('F')));
    JSScintillaSettings s;
    s.SetDefaults();
    // All keys are present, so the load succeeds; unreadable contents do not count as a missing
    // key.
    EXPECT_EQ(1, s.LoadFrom(store));
    // Text that is not a number reads as 0. That holds for "yes" as well, which therefore switches
    // auto-indent off.
    EXPECT_EQ(0, s.m_tabWidth);
    EXPECT_EQ(0, s.m_autoIndent);
    EXPECT_EQ(RGB(0, 0, 0), s.ElementColor(ELEM_COMMENTS));
    // Any nonzero number counts as set, so 7 and -3 both become 1, and the two values missing at
    // the end do no harm.
    EXPECT_EQ(1, s.Element(ELEM_KEYWORDS)->bold);
    EXPECT_EQ(1, s.Element(ELEM_KEYWORDS)->italic);
    // Too long for the font record: the face it had stays.
    EXPECT_EQ(QStringLiteral("Courier New"), s.m_font.lfFaceName);

    // A name that fits is taken whole.
    store.SetString("EDITOR", "FACENAME", QString(31, QChar('G')));
    // 31 characters are the longest name that fits, as a Windows font record holds 32 including
    // the closing null.
    EXPECT_EQ(1, s.LoadFrom(store));
    EXPECT_EQ(QString(31, QChar('G')), s.m_font.lfFaceName);
}

TEST_F(ScintillaSettingsTest, CopyFromTakesEveryField)
{
    JSScintillaSettings a;
    a.SetDefaults();
    a.m_tabWidth = 2;
    a.m_font.lfFaceName = "Mono";
    // One entry is changed in each of the three tables, by raw index. The numbers are mere marks
    // that differ from the defaults, to show that the tables are copied too and not just the
    // single fields.
    a.m_styleTable[3] = -1;
    a.m_elementTable[19] = 5;
    a.m_styles[17].color = RGB(4, 4, 4);
    a.m_backgroundSpellChecking = 0;
    JSScintillaSettings b;
    b.SetDefaults();
    b.CopyFrom(a);
    EXPECT_EQ(2, b.m_tabWidth);
    EXPECT_EQ(QStringLiteral("Mono"), b.m_font.lfFaceName);
    EXPECT_EQ(-1, b.m_styleTable[3]);
    EXPECT_EQ(5, b.m_elementTable[19]);
    EXPECT_EQ(RGB(4, 4, 4), b.m_styles[17].color);
    EXPECT_EQ(0, b.m_backgroundSpellChecking);
}

TEST_F(ScintillaSettingsTest, RecordLoadAndSaveUseTheProgramSettingsFile)
{
    // Save and Load without an argument work on the program-wide settings, which this call points
    // at the test's own file.
    LoadSettingsFile(path); // no file yet: the first save creates it
    JSScintillaSettings record;
    record.SetDefaults();
    record.m_tabWidth = 3;
    ASSERT_EQ(1, record.Save());
    CIniFile reread;
    reread.Load(path);
    int tab = 0;
    EXPECT_TRUE(reread.GetInt("EDITOR", "TABSIZE", tab));
    EXPECT_EQ(3, tab);
    // Back to a tab width of 4, so the 3 expected after loading must come from the file.
    record.SetDefaults();
    EXPECT_EQ(1, record.Load());
    EXPECT_EQ(3, record.m_tabWidth);
}

TEST_F(ScintillaSettingsTest, SaveIntoAFolderThatIsGoneReportsFailure)
{
    CIniFile store;
    // The folder "gone" is not created, so the file cannot be written, and SaveTo has to pass that
    // on as 0.
    store.Load(dir.filePath("gone/Settings.ini"));
    JSScintillaSettings s;
    s.SetDefaults();
    EXPECT_EQ(0, s.SaveTo(store));
}

} // namespace
