#pragma once
// The editor's look and switches shared by every code view: fonts, colours per kind
// of text, syntax colouring, auto indent, tab width, background spell checking.
#include "platform/wintypes.h"

#include <QString>

class CIniFile;

// Colour elements: the kinds of text the settings give a colour (and bold/italic).
enum ScintillaColorElement : int {
    ELEM_DEFAULT = 0,
    ELEM_KEYWORDS = 1,
    ELEM_COMMENTS = 2,
    ELEM_STRINGS = 3,
    ELEM_NUMBERS = 4,
    ELEM_OPERATORS = 5,
    ELEM_CONSTANTS = 6,
    ELEM_UNUSED7 = 7,
    ELEM_PREPROCESSOR = 8,
    ELEM_UNUSED9 = 9,
    ELEM_UNUSED10 = 10,
    ELEM_KEYWORDS2 = 11,
    ELEM_GLOBALS = 12,
    ELEM_BACKGROUND = 13,
    ELEM_CARET = 14,
};

struct ScintillaStyleEntry {
    COLORREF color = 0;
    int bold = 0;
    int italic = 0;
};

// The editor font: height in logical units (negative = character height) and face.
struct ScintillaFont {
    static constexpr int kMaxFaceLength = 31;
    int lfHeight = 0;
    QString lfFaceName;
};

class CScintillaSettings {
public:
    static constexpr int kEntries = 20;
    static constexpr int kLexerStyles = 20;

    CScintillaSettings() = default;
    virtual ~CScintillaSettings();
    CScintillaSettings(const CScintillaSettings&) = default;
    CScintillaSettings& operator=(const CScintillaSettings&) = default;

    virtual int Load();
    virtual int Save();

    void SetDefaults();

    // The style entry a colour element uses (through the element table); nullptr
    // when the element or its table slot is out of range.
    ScintillaStyleEntry* Element(int element);
    const ScintillaStyleEntry* Element(int element) const;
    COLORREF ElementColor(int element) const;
    // Elements 7, 9 and 10 have no key of their own: they take the DEFAULT colour,
    // as every load gives them.
    void ColourUnusedAsDefault();

    // Every member equal.
    bool operator==(const CScintillaSettings& other) const;
    bool operator!=(const CScintillaSettings& other) const { return !(*this == other); }

    ScintillaStyleEntry m_styles[kEntries];
    ScintillaFont m_font;
    int m_elementTable[kEntries] = {};
    int m_styleTable[kLexerStyles] = {};
    int m_syntaxColouring = 0;
    int m_autoIndent = 0;
    int m_tabWidth = 0;
    int m_backgroundSpellChecking = 0;
};

// The record as the EDITOR section of the program's settings file.
class JSScintillaSettings : public CScintillaSettings {
public:
    // Reads theSettings; TRUE only when every key was there.
    int Load() override;
    // Writes the section and saves theSettings to its file; returns 1.
    int Save() override;
    void CopyFrom(const CScintillaSettings& other);

    // The same on any store (Save writes and saves that store).
    int LoadFrom(const CIniFile& store);
    int SaveTo(CIniFile& store) const;
};

// Vertical pixels per inch used to turn points into font heights and back; the
// main window measures its screen at start-up, 96 until then.
int GetEditorPixelsPerInch();
void SetEditorPixelsPerInch(int pixelsPerInch);
// Rounded a * b / c, -1 when c is 0 or the result does not fit.
int EditorMulDiv(int a, int b, int c);
// -MulDiv(height, 72, ppi): the font's size in points.
int EditorFontHeightToPoints(int height);
int EditorPointsToFontHeight(int points);
