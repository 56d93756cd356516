/*
 * Holds the editor's font, colours and switches, fills them with defaults, and reads and writes
 * them as one settings section. A colour element is looked up through m_elementTable, which gives
 * its index in m_styles; loading, saving and colour queries all go through Element(). The table is
 * not stored and starts as all zeros, so SetDefaults or CopyFrom has to run before LoadFrom, or
 * every element would share entry 0. Font sizes are points in the store and pixel heights in
 * memory.
 */
#include "editor/scintillasettings.h"
#include "foundation/settings/sectionnames.h"

#include "editor/editor_ids.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/settings/inifile.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {
// Heights already computed are not converted when this changes, so it has to be set before
// SetDefaults or LoadFrom to affect them.
int g_pixelsPerInch = 96;

// Ties a string resource id, whose text is the key name, to a colour element; both key tables use
// it.
struct ColorKey {
    int keyId;
    int element;
};

// Colour keys in the order they are written and read.
const ColorKey kColorKeys[] = {
    {IDS_EDITOR_BACKGROUND_COLOR, ELEM_BACKGROUND}, {IDS_EDITOR_DEFAULT, ELEM_DEFAULT},
    {IDS_EDITOR_STRINGS, ELEM_STRINGS},             {IDS_EDITOR_NUMBERS, ELEM_NUMBERS},
    {IDS_EDITOR_OPERATORS, ELEM_OPERATORS},         {IDS_EDITOR_COMMENTS, ELEM_COMMENTS},
    {IDS_EDITOR_PREPROCESSOR, ELEM_PREPROCESSOR},   {IDS_EDITOR_KEYWORDS, ELEM_KEYWORDS},
    {IDS_EDITOR_KEYWORDS2, ELEM_KEYWORDS2},         {IDS_EDITOR_GLOBALS, ELEM_GLOBALS},
    {IDS_EDITOR_CONSTANTS, ELEM_CONSTANTS},         {IDS_EDITOR_CARET, ELEM_CARET},
};

// Bold/italic keys in the order they are written and read.
const ColorKey kStyleKeys[] = {
    {IDS_EDITOR_DEFAULT_STYLE, ELEM_DEFAULT},           {IDS_EDITOR_STRINGS_STYLE, ELEM_STRINGS},
    {IDS_EDITOR_NUMBERS_STYLE, ELEM_NUMBERS},           {IDS_EDITOR_OPERATORS_STYLE, ELEM_OPERATORS},
    {IDS_EDITOR_COMMENTS_STYLE, ELEM_COMMENTS},         {IDS_EDITOR_PREPROCESSOR_STYLE, ELEM_PREPROCESSOR},
    {IDS_EDITOR_KEYWORDS_STYLE, ELEM_KEYWORDS},         {IDS_EDITOR_KEYWORDS2_STYLE, ELEM_KEYWORDS2},
    {IDS_EDITOR_GLOBALS_STYLE, ELEM_GLOBALS},           {IDS_EDITOR_CONSTANTS_STYLE, ELEM_CONSTANTS},
};

struct ElementDefault {
    COLORREF color;
    int bold;
};

// Indexed by element number, 0 to 14, as it stands before the swap in SetDefaults.
const ElementDefault kElementDefaults[15] = {
    {RGB(0, 0, 0), 0},       {RGB(0, 0, 255), 0},   {RGB(0, 128, 0), 0},   {RGB(255, 0, 255), 0},
    {RGB(255, 0, 255), 0},   {RGB(0, 0, 0), 0},     {RGB(0, 0, 0), 0},     {RGB(0, 0, 0), 0},
    {RGB(0, 0, 128), 1},     {RGB(0, 0, 0), 0},     {RGB(0, 0, 0), 0},     {RGB(0, 0, 0), 1},
    {RGB(0, 0, 128), 1},     {RGB(255, 255, 255), 0}, {RGB(0, 0, 0), 0},
};

// Lexer style of the C-family lexer -> colour element.
const int kDefaultStyleTable[CScintillaSettings::kLexerStyles] = {
    ELEM_DEFAULT,  ELEM_COMMENTS, ELEM_COMMENTS, ELEM_DEFAULT,   ELEM_NUMBERS, ELEM_KEYWORDS, ELEM_STRINGS,
    ELEM_DEFAULT,  ELEM_DEFAULT,  ELEM_PREPROCESSOR, ELEM_OPERATORS, ELEM_DEFAULT, ELEM_DEFAULT, ELEM_CONSTANTS,
    ELEM_DEFAULT,  ELEM_DEFAULT,  ELEM_KEYWORDS, ELEM_DEFAULT,   ELEM_DEFAULT, ELEM_DEFAULT,
};

QString Section() { return QString::fromLatin1(kSecEditor); }
} // namespace

int GetEditorPixelsPerInch() { return g_pixelsPerInch; }

void SetEditorPixelsPerInch(int pixelsPerInch)
{
    if (pixelsPerInch > 0)
        g_pixelsPerInch = pixelsPerInch;
}

int EditorMulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // 64 bits wide, so multiplying two ints cannot overflow.
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t divisor = c;
    // Rounds half away from zero.
    std::int64_t q = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
    // The quotient was taken from magnitudes, so the sign goes back on here.
    if ((product < 0) != (divisor < 0))
        q = -q;
    if (q > INT32_MAX || q < INT32_MIN)
        return -1;
    return int(q);
}

// A height of -13 at 96 pixels per inch gives -936 / 96 = -9.75, rounded to -10 and negated to 10
// points.
int EditorFontHeightToPoints(int height) { return -EditorMulDiv(height, 72, g_pixelsPerInch); }

// 10 points at 96 pixels per inch is 960 / 72 = 13.3, rounded to 13 and negated to -13, the form
// that means character height.
int EditorPointsToFontHeight(int points) { return -EditorMulDiv(points, g_pixelsPerInch, 72); }

CScintillaSettings::~CScintillaSettings() = default;

// The base class has no store, so loading and saving both return 0; JSScintillaSettings overrides
// them.
int CScintillaSettings::Load() { return 0; }

int CScintillaSettings::Save() { return 0; }

void CScintillaSettings::SetDefaults()
{
    for (int i = 0; i < kEntries; ++i) {
        m_styles[i] = ScintillaStyleEntry();
        if (i < 15) {
            m_styles[i].color = kElementDefaults[i].color;
            m_styles[i].bold = kElementDefaults[i].bold;
        }
        // Entries from 15 up have no named element: they stay zeroed and their table slots point
        // to entry 0.
        m_elementTable[i] = i < 15 ? i : 0;
    }
    // Elements 11 and 12 use each other's entry: Element(ELEM_KEYWORDS2) finds 12 in slot 11 and
    // returns m_styles[12].
    m_elementTable[ELEM_KEYWORDS2] = ELEM_GLOBALS;
    m_elementTable[ELEM_GLOBALS] = ELEM_KEYWORDS2;
    // The entries follow the element table, so element 11's defaults live in entry 12.
    std::swap(m_styles[ELEM_KEYWORDS2], m_styles[ELEM_GLOBALS]);
    for (int i = 0; i < kLexerStyles; ++i)
        m_styleTable[i] = kDefaultStyleTable[i];
    m_font = ScintillaFont();
    m_font.lfHeight = EditorPointsToFontHeight(10);
    m_font.lfFaceName = QStringLiteral("Courier New");
    m_syntaxColouring = 1;
    m_autoIndent = 1;
    m_tabWidth = 4;
    m_backgroundSpellChecking = 1;
}

// Checks the table value as well as the element, since m_elementTable is public and can be set
// from outside. The pointer leads into this object, and a write through it shows in every element
// mapped to the same entry.
ScintillaStyleEntry* CScintillaSettings::Element(int element)
{
    if (element < 0 || element >= kEntries)
        return nullptr;
    const int entry = m_elementTable[element];
    if (entry < 0 || entry >= kEntries)
        return nullptr;
    return &m_styles[entry];
}

const ScintillaStyleEntry* CScintillaSettings::Element(int element) const
{
    return const_cast<CScintillaSettings*>(this)->Element(element);
}

COLORREF CScintillaSettings::ElementColor(int element) const
{
    const ScintillaStyleEntry* entry = Element(element);
    return entry ? entry->color : 0;
}

void CScintillaSettings::ColourUnusedAsDefault()
{
    const COLORREF defaultColour = ElementColor(ELEM_DEFAULT);
    for (int element : {int(ELEM_UNUSED7), int(ELEM_UNUSED9), int(ELEM_UNUSED10)})
        if (ScintillaStyleEntry* entry = Element(element))
            entry->color = defaultColour;
}

// Compares raw entries and table slots, not the colours they resolve to, so two records that look
// alike through different tables are unequal.
bool CScintillaSettings::operator==(const CScintillaSettings& other) const
{
    for (int i = 0; i < kEntries; ++i) {
        const ScintillaStyleEntry& a = m_styles[i];
        const ScintillaStyleEntry& b = other.m_styles[i];
        if (a.color != b.color || a.bold != b.bold || a.italic != b.italic || m_elementTable[i] != other.m_elementTable[i])
            return false;
    }
    for (int i = 0; i < kLexerStyles; ++i)
        if (m_styleTable[i] != other.m_styleTable[i])
            return false;
    return m_font.lfHeight == other.m_font.lfHeight && m_font.lfFaceName == other.m_font.lfFaceName &&
           m_syntaxColouring == other.m_syntaxColouring && m_autoIndent == other.m_autoIndent &&
           m_tabWidth == other.m_tabWidth && m_backgroundSpellChecking == other.m_backgroundSpellChecking;
}

int JSScintillaSettings::Load() { return LoadFrom(theSettings); }

int JSScintillaSettings::Save() { return SaveTo(theSettings); }

// Takes the base type, so any settings object can be the source. A member added to the base has to
// be added here and in operator== too, as both list the members by hand.
void JSScintillaSettings::CopyFrom(const CScintillaSettings& other)
{
    for (int i = 0; i < kEntries; ++i) {
        m_styles[i] = other.m_styles[i];
        m_elementTable[i] = other.m_elementTable[i];
    }
    for (int i = 0; i < kLexerStyles; ++i)
        m_styleTable[i] = other.m_styleTable[i];
    m_font = other.m_font;
    m_syntaxColouring = other.m_syntaxColouring;
    m_autoIndent = other.m_autoIndent;
    m_tabWidth = other.m_tabWidth;
    m_backgroundSpellChecking = other.m_backgroundSpellChecking;
}

// Reads the keys in the order SaveTo writes them. Members are assigned along the way, so when 0 is
// returned those read before the missing key already hold new values.
int JSScintillaSettings::LoadFrom(const CIniFile& store)
{
    const QString section = Section();
    int value = 0;

    // The first missing key ends the read: an incomplete section counts as none.
    if (!store.GetInt(section, LoadStr(IDS_EDITOR_SYNTAX_COLOURING), value))
        return 0;
    m_syntaxColouring = value != 0;
    if (!store.GetInt(section, LoadStr(IDS_EDITOR_AUTOINDENT), value))
        return 0;
    m_autoIndent = value != 0;
    short tab = 0;
    if (!store.GetInt(section, LoadStr(IDS_EDITOR_TABSIZE), tab))
        return 0;
    m_tabWidth = tab;
    if (!store.GetInt(section, LoadStr(IDS_EDITOR_BACKGROUND_SPELLCHECK), value))
        return 0;
    m_backgroundSpellChecking = value != 0;

    QString face;
    if (!store.GetString(section, LoadStr(IDS_EDITOR_FACENAME), face))
        return 0;
    // A name longer than the font record holds is refused rather than cut: a cut name
    // would name some other (or no) font. The face the record had stays.
    if (face.size() <= ScintillaFont::kMaxFaceLength)
        m_font.lfFaceName = face;
    if (!store.GetInt(section, LoadStr(IDS_EDITOR_POINTSIZE), value))
        return 0;
    m_font.lfHeight = EditorPointsToFontHeight(value);

    for (const ColorKey& key : kColorKeys) {
        COLORREF colour = 0;
        if (!store.GetColor(section, LoadStr(key.keyId), colour))
            return 0;
        if (ScintillaStyleEntry* entry = Element(key.element))
            entry->color = colour;
    }
    // Has to follow the colour loop, which sets the DEFAULT colour copied here.
    ColourUnusedAsDefault();

    // Background and caret have a colour key but no style key, so their bold and italic keep the
    // values they had.
    for (const ColorKey& key : kStyleKeys) {
        CRect rect;
        if (!store.GetRect(section, LoadStr(key.keyId), rect))
            return 0;
        if (ScintillaStyleEntry* entry = Element(key.element)) {
            // The rectangle serves as a pair of flags: left is bold and top is italic, so (1, 0,
            // 0, 0) means bold only.
            entry->bold = rect.left != 0;
            entry->italic = rect.top != 0;
        }
    }
    return 1;
}

// Writes every key LoadFrom asks for, since a single gap would make the next load return 0.
int JSScintillaSettings::SaveTo(CIniFile& store) const
{
    const QString section = Section();
    store.SetInt(section, LoadStr(IDS_EDITOR_SYNTAX_COLOURING), m_syntaxColouring ? 1 : 0);
    store.SetInt(section, LoadStr(IDS_EDITOR_AUTOINDENT), m_autoIndent ? 1 : 0);
    store.SetInt(section, LoadStr(IDS_EDITOR_TABSIZE), short(m_tabWidth));
    store.SetInt(section, LoadStr(IDS_EDITOR_BACKGROUND_SPELLCHECK), m_backgroundSpellChecking ? 1 : 0);
    store.SetString(section, LoadStr(IDS_EDITOR_FACENAME), m_font.lfFaceName);
    // Points, unlike pixel heights, keep their meaning on a screen with another resolution.
    store.SetInt(section, LoadStr(IDS_EDITOR_POINTSIZE), EditorFontHeightToPoints(m_font.lfHeight));
    // ElementColor goes through the table, so swapped entries are still written under their own
    // element's key.
    for (const ColorKey& key : kColorKeys)
        store.SetColor(section, LoadStr(key.keyId), ElementColor(key.element));
    for (const ColorKey& key : kStyleKeys) {
        const ScintillaStyleEntry* entry = Element(key.element);
        const int bold = entry && entry->bold ? 1 : 0;
        const int italic = entry && entry->italic ? 1 : 0;
        store.SetRect(section, LoadStr(key.keyId), CRect(bold, italic, 0, 0));
    }
    // A settings file that cannot be written is reported, not passed off as saved.
    return store.Save() ? 1 : 0;
}
