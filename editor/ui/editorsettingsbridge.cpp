/*
 * Gives a code view one fixed look: default font and colours, overrides for a few C++ lexer
 * styles, and four-column tabs and indents. Nothing is read or stored here, so loading reports
 * false and auto-indent is on for each caller.
 */
#include "editor/ui/editorsettingsbridge.h"

#include "editor/ui/scintillactrl.h"

namespace {
using B = QsciScintillaBase;
// Style of the "cpp" lexer -> colour (0xBBGGRR), bold.
struct Look {
    int style;
    unsigned colour;
    bool bold;
};
// In this byte order 0xFF0000 is blue, not red.
const Look kLooks[] = {
    {sci::SCE_C_COMMENT, 0x008000, false}, {sci::SCE_C_COMMENTLINE, 0x008000, false},
    {sci::SCE_C_NUMBER, 0xFF00FF, false},  {sci::SCE_C_WORD, 0xFF0000, false},
    {sci::SCE_C_STRING, 0xFF00FF, false},  {sci::SCE_C_PREPROCESSOR, 0x800000, true},
    {sci::SCE_C_WORD2, 0xFF0000, false},
};
}

void EditorSettingsSetDefaults() {}

bool EditorSettingsLoad() { return false; }

bool EditorSettingsAutoIndent() { return true; }

void EditorSettingsPush(CScintillaCtrl& c)
{
    c.send(B::SCI_STYLESETFORE, B::STYLE_DEFAULT, 0);
    c.send(B::SCI_STYLESETBACK, B::STYLE_DEFAULT, 0xFFFFFF);
    c.send(B::SCI_STYLESETSIZE, B::STYLE_DEFAULT, 10);
    c.send(B::SCI_STYLESETFONT, B::STYLE_DEFAULT, "Courier New");
    // Copies the default style onto the other styles, so the per-style colours must come after it
    // or they would be wiped.
    c.send(B::SCI_STYLECLEARALL);
    for (const Look& l : kLooks) {
        c.send(B::SCI_STYLESETFORE, uintptr_t(l.style), l.colour);
        c.send(B::SCI_STYLESETBOLD, uintptr_t(l.style), l.bold ? 1 : 0);
    }
    c.send(B::SCI_SETCARETFORE, 0);
    c.send(B::SCI_COLOURISE, 0, -1);
    c.send(B::SCI_SETTABWIDTH, 4);
    c.send(B::SCI_SETINDENT, 4);
}
