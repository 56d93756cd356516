/*
 * Builds five small pictures as XPM text and keeps them in memory. Xpm() joins a header, colour
 * lines and pixel rows into the C source form of an XPM image; CodeListImages() calls it for each
 * picture on first use and then hands out the same list. A picture's index is its type number, so
 * the order of the entries must stay.
 */
#include "editor/ui/listimages.h"

namespace {
// The header reads width, height, number of colours, characters per pixel: "16 16 6 1" promises 6
// colour strings and 16 rows of 16 characters. Nothing here checks this, so header and strings
// must be changed together.
QByteArray Xpm(const char* header, std::initializer_list<const char*> colours, std::initializer_list<const char*> rows)
{
    // XPM readers know the text form by this leading comment, so it must stay first.
    QByteArray text = "/* XPM */\nstatic char *image[] = {\n\"";
    text += header;
    text += "\",\n";
    // Wrapping the quote in a QByteArray makes + join text; two plain char pointers could not be
    // added.
    for (const char* c : colours)
        text += QByteArray("\"") + c + "\",\n";
    for (const char* r : rows)
        text += QByteArray("\"") + r + "\",\n";
    text += "};\n";
    return text;
}
}

const QList<QByteArray>& CodeListImages()
{
    // Built once, on the first call; the returned reference stays valid for the rest of the run.
    static const QList<QByteArray> images = {
        // 0: blank
        Xpm("16 16 2 1", {"  c None", ". c #FFFFFF"},
            {"................", "................", "................", "................", "................",
             "................", "................", "................", "................", "................",
             "................", "................", "................", "................", "................",
             "................"}),
        // 1: three boxes joined by grey lines
        Xpm("16 16 6 1", {"  c None", "g c #808080", "b c #0000FF", "m c #FF00FF", "c c #00FFFF", "k c #000000"},
            {"                ", " kkkkk          ", " kbbbk          ", " kbbbkgggggg    ", " kkkkk     g    ",
             "   g       g    ", "   g     kkkkk  ", "   g     kmmmk  ", "   g     kmmmk  ", "   g     kkkkk  ",
             "   g            ", " kkkkk          ", " kccck          ", " kccck          ", " kkkkk          ",
             "                "}),
        // 2: a page with a navy bar and marks
        Xpm("16 16 6 1", {"  c None", "k c #000000", "w c #FFFFFF", "n c #000080", "m c #FF00FF", "g c #C0C0C0"},
            {"                ", "  kkkkkkkkkk    ", "  knnnnnnnnk    ", "  knnnnnnnnkk   ", "  kwwwwwwwwwk   ",
             "  kwmmwwmmwwk   ", "  kwwwwwwwwwk   ", "  kwmmmwwmmwk   ", "  kwwwwwwwwwk   ", "  kwmmwmmmwwk   ",
             "  kwwwwwwwwwk   ", "  kwmmmmwwwwk   ", "  kwwwwwwwwwk   ", "  kgggggggggk   ", "  kkkkkkkkkkk   ",
             "                "}),
        // 3: a block striped green and yellow with a dark green side
        Xpm("16 16 8 1",
            {"  c None", "k c #000000", "G c #00C000", "y c #FFFF00", "d c #006000", "l c #80FF80", "o c #C0C000",
             "w c #FFFFFF"},
            {"                ", "     kkkkkkkkk  ", "    klwlwlwlwkk ", "   kkkkkkkkkkdk ", "   kGGGGGGGGkdk ",
             "   kyyyyyyyykdk ", "   kGGGGGGGGkdk ", "   kyyyyyyyykdk ", "   kGGGGGGGGkdk ", "   kyyyyyyyykdk ",
             "   kGGGGGGGGkdk ", "   kooooooooodk ", "   kGGGGGGGGkk  ", "   kkkkkkkkkk   ", "                ",
             "                "}),
        // 4: a lightning bolt
        Xpm("16 16 5 1", {"  c None", "k c #000000", "y c #FFFF00", "o c #FFC000", "w c #FFFFC0"},
            {"                ", "       kkkkk    ", "      kwyyk     ", "     kwyyk      ", "    kwyyk       ",
             "   kwyyykkkk    ", "  kyyyyyyyk     ", "   kkkkyyk      ", "     kyyk       ", "    kyok        ",
             "   kyok         ", "  kyok          ", "  kok           ", " kok            ", " kk             ",
             "                "}),
    };
    return images;
}
