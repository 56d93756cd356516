/*
 * Holds the completion list pictures as XPM text compiled into the program and hands them to the
 * editor control. CompletionImageXpm maps a picture number to its array, and
 * RegisterCompletionImages walks the numbers, turns each array into a pixmap and registers it
 * under that same number. The number is thus the only link between a list item and its picture, so
 * the switch and the loop have to cover the same range.
 */
#include "editor/ui/completionimages.h"

#include <QPixmap>
#include <Qsci/qsciscintillabase.h>

namespace {

// Keyword: a plain white square.
const char* const kKeyword[] = {
    "16 16 2 1",
    ". c None",
    "w c #FFFFFF",
    "................",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    ".wwwwwwwwwwwwww.",
    "................",
};

// Document word: three boxes, blue, magenta and cyan, joined by grey lines.
const char* const kWord[] = {
    "16 16 6 1",
    ". c None",
    "k c #000000",
    "g c #808080",
    "b c #0000FF",
    "m c #FF00FF",
    "c c #00FFFF",
    "................",
    ".kkkkk..........",
    ".kbbbk..........",
    ".kbbbkggggggg...",
    ".kkkkk......g...",
    "...g........g...",
    "...g......kkkkk.",
    "...g......kmmmk.",
    "...g......kmmmk.",
    "...g......kkkkk.",
    "...g............",
    ".kkkkk..........",
    ".kccck..........",
    ".kccck..........",
    ".kkkkk..........",
    "................",
};

// Property: a black-outlined page with a navy bar and magenta marks.
const char* const kProperty[] = {
    "16 16 6 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "n c #000080",
    "m c #FF00FF",
    "g c #C0C0C0",
    "................",
    "..kkkkkkkkkk....",
    "..knnnnnnnnk....",
    "..knnnnnnnnkk...",
    "..kwwwwwwwwwk...",
    "..kwmmwwggwwk...",
    "..kwwwwwwwwwk...",
    "..kwmmwwggwwk...",
    "..kwwwwwwwwwk...",
    "..kwmmwwggwwk...",
    "..kwwwwwwwwwk...",
    "..kwmmwwggwwk...",
    "..kwwwwwwwwwk...",
    "..kkkkkkkkkkk...",
    "................",
    "................",
};

// Method or function: a block striped green and yellow with a dark green side.
const char* const kMethod[] = {
    "16 16 8 1",
    ". c None",
    "k c #000000",
    "g c #00C000",
    "y c #FFFF00",
    "d c #006000",
    "l c #80FF80",
    "o c #C0C000",
    "e c #004000",
    "................",
    "................",
    "...kkkkkkkkk....",
    "..klllllllkdk...",
    ".kgggggggkddk...",
    ".kyyyyyyykddk...",
    ".kgggggggkddk...",
    ".kyyyyyyykddk...",
    ".kgggggggkddk...",
    ".kyyyyyyykddk...",
    ".kgggggggkddk...",
    ".koooooooodek...",
    ".kkkkkkkkkkk....",
    "................",
    "................",
    "................",
};

// Code template: a yellow lightning bolt outlined in black.
const char* const kTemplate[] = {
    "16 16 5 1",
    ". c None",
    "k c #000000",
    "y c #FFFF00",
    "o c #FFC000",
    "w c #FFFFFF",
    "........kkkk....",
    ".......kyyyk....",
    "......kyyyk.....",
    ".....kyyyk......",
    "....kyyyk.......",
    "...kyyykkkkk....",
    "..kyyyyyyyyk....",
    "..kkkkkoyyk.....",
    "......koyk......",
    ".....koyk.......",
    "....koyk........",
    "...kwyk.........",
    "...kyk..........",
    "..kyk...........",
    "..kk............",
    "................",
};

} // namespace

// In each array the first string gives width, height, number of colours and characters per pixel,
// then come the colour lines and the pixel rows. "16 16 2 1" therefore needs 2 colour lines and 16
// rows of 16 characters, 19 strings in all. A changed row or colour count must agree with that
// first string, since the arrays carry no other length.
const char* const* CompletionImageXpm(int image)
{
    switch (image) {
    case 0: return kKeyword;
    case 1: return kWord;
    case 2: return kProperty;
    case 3: return kMethod;
    case 4: return kTemplate;
    default: return nullptr;
    }
}

// The loop stops at 4 because CompletionImageXpm has no array beyond it. A further picture needs
// both a new case there and a higher bound here. QPixmap parses the XPM text while registering, so
// a QGuiApplication must exist before this is called.
void RegisterCompletionImages(QsciScintillaBase* ctrl)
{
    // The Qt port of the control takes its list pictures as pixmaps.
    for (int image = 0; image <= 4; ++image)
        ctrl->SendScintilla(QsciScintillaBase::SCI_REGISTERIMAGE, static_cast<unsigned long>(image), QPixmap(CompletionImageXpm(image)));
}
