#pragma once
// The code grammar of the owner-drawn button: a chain of "<letter>:<value>~" codes
// that describes caption, images, colours, font, frame, kind, cursor and click
// sound. Parsing and rewriting the chain need no window, so they live here.
#include "foundation/text/buttonlook.h"
#include "platform/wintypes.h"

#include <QString>

// Everything one parse of a button's codes gives; defaults are those of a button
// without codes.
struct ButtonCodes {
    QString caption;
    QString normalImage;
    QString pressedImage;
    QString disabledImage;
    QString hoverImage;
    QString fontSpec; // empty: the widget's own font
    QString cursor;   // the first u code only
    QString sound;    // with ".wav" appended
    char align = 'C';      // J: 'L', 'R', 'G' group-box title, else centred
    char placement = 'C';  // B: 'L', 'R', else centred
    char frameStyle = 'S'; // S: 'S', 'D', 'T', 'R', 'B'
    char pattern = '0';    // N: '1' tiles the image
    char kind = 'P';       // T: 'P' push, 'C' check, 'R' radio, 'S' auto-repeat, other: no state
    // Auto-repeat: the interval digit from "T:S<x><n>"; 0 when the code gave none.
    char repeatDigit = 0;
    ButtonLook look;
};

// The text a button's codes are read from is cut to this many characters.
constexpr int kButtonCodeTextLimit = 254;
// The shortest auto-repeat interval: "0" or a missing digit would repeat without pause.
constexpr int kMinRepeatIntervalMs = 100;

// Parses the codes; a text without ':' is all caption. Colour schemes (code c) are
// read from the program's string table.
ButtonCodes ParseButtonCodes(const QString& text);
// Milliseconds between the notifications of an auto-repeat button.
int RepeatIntervalMs(char digit);

// The one-character colour codes.
COLORREF ColorFromCode(QChar code);
QChar CodeFromColor(COLORREF color);

// The value of the first "<letter>:" code up to its '~'; empty when absent or unterminated.
QString GetButtonCodeValue(const QString& text, QChar letter);
// Replaces the code with the same key (letter and ':', for f codes also the index
// and '#') from the key through its '~', or appends it. code is whole: "U:<NEW~".
QString SetButtonCodeValue(const QString& text, const QString& code);
// "W:R%dG%dB%d~" for the colour.
QString ButtonColorCode(COLORREF color);
// Reads a W code in its R, G, B form; false for the one-character form or none.
bool ParseButtonColor(const QString& text, COLORREF& color);

// A caption font: "height,bold,italic,face".
struct ButtonFontSpec {
    int height = 0; // negative: character height; positive: cell height; 0: default
    bool bold = false;
    bool italic = false;
    QString face;
};
ButtonFontSpec ParseButtonFontSpec(const QString& spec);
