// Pushing the editor settings into a real editing control.
#include "editor/scintillasettings.h"
#include "editor/ui/applyscintillasettings.h"

#include <QByteArray>
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Sci = QsciScintillaBase;

// Lexer styles of the C-family lexer.
enum : int { C_DEFAULT = 0, C_COMMENT = 1, C_COMMENTLINE = 2, C_NUMBER = 4, C_WORD = 5, C_STRING = 6,
             C_PREPROCESSOR = 9, C_IDENTIFIER = 11 };

// Uses a real control, so what is checked is what the control stored, read back by message, and
// not what was sent to it.
class ApplyScintillaSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctrl = std::make_unique<QsciScintillaBase>();
        // The lexer and its keyword list decide which style a character gets: "var" is in list 0
        // and so becomes C_WORD, which the colour checks below rely on.
        ctrl->SendScintilla(Sci::SCI_SETLEXER, Sci::SCLEX_CPP);
        ctrl->SendScintilla(Sci::SCI_SETKEYWORDS, 0UL, "var function");
        ctrl->SendScintilla(Sci::SCI_SETTEXT, 0UL, "var x = 1; // note\n");
        // Each test starts from the defaults and changes only the settings it is about.
        settings.SetDefaults();
    }
    long Get(unsigned int msg, unsigned long style) { return ctrl->SendScintilla(msg, style); }
    QByteArray Font(int style)
    {
        // The control writes the face name with its closing zero into this buffer and is not told
        // the size, so test fonts need names shorter than 64 characters.
        char buf[64] = {};
        ctrl->SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style), buf);
        return QByteArray(buf);
    }
    int StyleAt(long pos) { return int(ctrl->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))); }

    std::unique_ptr<QsciScintillaBase> ctrl;
    JSScintillaSettings settings;
};

TEST_F(ApplyScintillaSettingsTest, DefaultsGiveBlackCourierOnWhiteWithColouredKinds)
{
    // The constructor does all the work; the object is not used afterwards.
    CApplyScintillaSettings apply(settings, ctrl.get());

    // RGB keeps red in the lowest byte, as the control does, so values compare directly: blue,
    // RGB(0, 0, 255), is 0xFF0000 on both sides.
    EXPECT_EQ(long(RGB(0, 0, 0)), Get(Sci::SCI_STYLEGETFORE, Sci::STYLE_DEFAULT));
    EXPECT_EQ(long(RGB(255, 255, 255)), Get(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT));
    EXPECT_EQ(10, Get(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT));
    EXPECT_EQ(QByteArray("Courier New"), Font(Sci::STYLE_DEFAULT));

    EXPECT_EQ(long(RGB(0, 0, 255)), Get(Sci::SCI_STYLEGETFORE, C_WORD));
    EXPECT_EQ(long(RGB(0, 128, 0)), Get(Sci::SCI_STYLEGETFORE, C_COMMENTLINE));
    EXPECT_EQ(long(RGB(255, 0, 255)), Get(Sci::SCI_STYLEGETFORE, C_STRING));
    EXPECT_EQ(long(RGB(255, 0, 255)), Get(Sci::SCI_STYLEGETFORE, C_NUMBER));
    EXPECT_EQ(long(RGB(0, 0, 128)), Get(Sci::SCI_STYLEGETFORE, C_PREPROCESSOR));
    // The preprocessor style is bold by default and the keyword style is not, so weight must be
    // set per style.
    EXPECT_EQ(1, Get(Sci::SCI_STYLEGETBOLD, C_PREPROCESSOR));
    EXPECT_EQ(0, Get(Sci::SCI_STYLEGETBOLD, C_WORD));
    // Lexer styles keep the editor font and background.
    EXPECT_EQ(QByteArray("Courier New"), Font(C_WORD));
    EXPECT_EQ(10, Get(Sci::SCI_STYLEGETSIZE, C_WORD));
    EXPECT_EQ(long(RGB(255, 255, 255)), Get(Sci::SCI_STYLEGETBACK, C_COMMENT));

    EXPECT_EQ(4, ctrl->SendScintilla(Sci::SCI_GETTABWIDTH));
    // The indent has no check against a setting of its own: it follows the tab width, here 4 and
    // in the next test 2.
    EXPECT_EQ(4, ctrl->SendScintilla(Sci::SCI_GETINDENT));
    EXPECT_EQ(long(RGB(0, 0, 0)), ctrl->SendScintilla(Sci::SCI_GETCARETFORE));
    // The text was coloured again.
    EXPECT_EQ(C_WORD, StyleAt(0));
    // In "var x = 1; // note" the comment begins at 11, so 12 is its second slash.
    EXPECT_EQ(C_COMMENTLINE, StyleAt(12));
}

TEST_F(ApplyScintillaSettingsTest, ChangedSettingsReachTheControl)
{
    settings.m_font.lfFaceName = "DejaVu Sans Mono";
    // lfHeight holds a converted height, not points; 14 has to survive the way there and back to
    // the control.
    settings.m_font.lfHeight = EditorPointsToFontHeight(14);
    settings.Element(ELEM_BACKGROUND)->color = RGB(20, 20, 20);
    settings.Element(ELEM_DEFAULT)->color = RGB(220, 220, 220);
    settings.Element(ELEM_KEYWORDS)->color = RGB(255, 128, 0);
    settings.Element(ELEM_KEYWORDS)->italic = 1;
    settings.Element(ELEM_CARET)->color = RGB(255, 0, 0);
    settings.m_tabWidth = 2;
    CApplyScintillaSettings apply(settings, ctrl.get());

    EXPECT_EQ(QByteArray("DejaVu Sans Mono"), Font(C_DEFAULT));
    EXPECT_EQ(14, Get(Sci::SCI_STYLEGETSIZE, C_WORD));
    EXPECT_EQ(long(RGB(20, 20, 20)), Get(Sci::SCI_STYLEGETBACK, C_WORD));
    // Identifiers show the default element's colour, so changing that one element reaches them
    // too.
    EXPECT_EQ(long(RGB(220, 220, 220)), Get(Sci::SCI_STYLEGETFORE, C_IDENTIFIER));
    EXPECT_EQ(long(RGB(255, 128, 0)), Get(Sci::SCI_STYLEGETFORE, C_WORD));
    EXPECT_EQ(1, Get(Sci::SCI_STYLEGETITALIC, C_WORD));
    EXPECT_EQ(long(RGB(255, 0, 0)), ctrl->SendScintilla(Sci::SCI_GETCARETFORE));
    EXPECT_EQ(2, ctrl->SendScintilla(Sci::SCI_GETTABWIDTH));
    EXPECT_EQ(2, ctrl->SendScintilla(Sci::SCI_GETINDENT));
}

TEST_F(ApplyScintillaSettingsTest, SyntaxColouringOffMakesEveryStyleLookLikeTheDefault)
{
    settings.m_syntaxColouring = 0;
    settings.Element(ELEM_DEFAULT)->color = RGB(1, 2, 3);
    CApplyScintillaSettings apply(settings, ctrl.get());
    // These styles have different colours when colouring is on, and the preprocessor one is also
    // bold; 16 has no name in the enum above. All must fall back to the plain text look, including
    // the weight.
    for (int style : {int(C_WORD), int(C_COMMENT), int(C_PREPROCESSOR), 16}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(long(RGB(1, 2, 3)), Get(Sci::SCI_STYLEGETFORE, static_cast<unsigned long>(style)));
        EXPECT_EQ(long(RGB(255, 255, 255)), Get(Sci::SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
        EXPECT_EQ(0, Get(Sci::SCI_STYLEGETBOLD, static_cast<unsigned long>(style)));
    }
}

TEST_F(ApplyScintillaSettingsTest, KeywordsTwoAndGlobalsChangeNoColour)
{
    // The colours of styles 0 to 19 after this first pass are the baseline. If one of the two
    // elements fed any of them, the second pass would turn it into RGB(9, 9, 9) or RGB(8, 8, 8)
    // and the comparison would fail.
    CApplyScintillaSettings before(settings, ctrl.get());
    std::vector<long> fores;
    for (int style = 0; style < 20; ++style)
        fores.push_back(Get(Sci::SCI_STYLEGETFORE, static_cast<unsigned long>(style)));
    settings.Element(ELEM_KEYWORDS2)->color = RGB(9, 9, 9);
    settings.Element(ELEM_GLOBALS)->color = RGB(8, 8, 8);
    CApplyScintillaSettings after(settings, ctrl.get());
    for (int style = 0; style < 20; ++style)
        EXPECT_EQ(fores[size_t(style)], Get(Sci::SCI_STYLEGETFORE, static_cast<unsigned long>(style))) << style;
}

TEST_F(ApplyScintillaSettingsTest, DamagedSizesLeaveTheControlUsable)
{
    // A valid pass comes first, so the control already has a tab width of 4, which is also the
    // default that the two damaged widths, -3 and 0, must end in.
    CApplyScintillaSettings first(settings, ctrl.get());
    settings.m_tabWidth = -3;
    settings.m_font.lfHeight = EditorPointsToFontHeight(-8); // a negative point size
    CApplyScintillaSettings damaged(settings, ctrl.get());
    EXPECT_EQ(4, ctrl->SendScintilla(Sci::SCI_GETTABWIDTH));
    // Only a positive size is required; which one replaces the negative value is left open.
    EXPECT_GT(Get(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT), 0);
    settings.m_tabWidth = 0;
    CApplyScintillaSettings zero(settings, ctrl.get());
    EXPECT_EQ(4, ctrl->SendScintilla(Sci::SCI_GETTABWIDTH));
}

TEST_F(ApplyScintillaSettingsTest, SetStyleSkipsSizeAndFaceWhenNotGiven)
{
    CApplyScintillaSettings::SetStyle(ctrl.get(), 5, RGB(1, 1, 1), RGB(2, 2, 2), 17, "Mono");
    // Leaving out size and face means "keep what is there", not "reset": the colours are replaced
    // while 17 and "Mono" from the first call remain.
    CApplyScintillaSettings::SetStyle(ctrl.get(), 5, RGB(3, 3, 3), RGB(4, 4, 4));
    EXPECT_EQ(long(RGB(3, 3, 3)), Get(Sci::SCI_STYLEGETFORE, 5));
    EXPECT_EQ(long(RGB(4, 4, 4)), Get(Sci::SCI_STYLEGETBACK, 5));
    EXPECT_EQ(17, Get(Sci::SCI_STYLEGETSIZE, 5));
    EXPECT_EQ(QByteArray("Mono"), Font(5));
}

} // namespace
