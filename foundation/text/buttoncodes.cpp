/*
 * Turns a button's code text into a ButtonCodes record, and reads or replaces single codes in such
 * a text. ParseButtonCodes starts from the default look and walks the text from left to right,
 * handing each letter and value to ApplyCode, which writes straight into the record. Codes that
 * touch the same field therefore depend on their order: a later one generally wins, and a preset
 * or scheme overwrites what came before it. The Get and Set functions search the raw text instead
 * and need no parsed record.
 */
#include "foundation/text/buttoncodes.h"

#include "platform/stringtable.h"

#include <QStringList>

#include <climits>

namespace {

// atoi: leading blanks, a sign and digits; anything else ends the number. Clamped
// instead of overflowing.
int AtoI(QStringView text)
{
    int i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Clamping after each digit keeps the next multiplication within long long: "99999999999"
        // ends as 2147483647, and with a minus sign as -2147483647.
        if (value > INT_MAX)
            value = INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// The result is 0 for an empty value and also for a character outside Latin-1. ApplyCode relies on
// this: a non-zero result proves that value[0] exists.
char FirstChar(QStringView value)
{
    return value.isEmpty() ? 0 : static_cast<char>(value[0].toLatin1());
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

std::int32_t ColorField(QChar code) { return static_cast<std::int32_t>(ColorFromCode(code)); }

// Sets one look field by number, from "<index>#<value>": "11#3" sets FrameWidth to 3, and "0#7"
// sets Face to the colour of code 7. A missing '#', an index that does not start with a digit or
// one above 15 changes nothing.
void ApplyFieldCode(ButtonLook& look, QStringView value)
{
    const qsizetype hash = value.indexOf(u'#');
    if (hash < 0)
        return;
    const QStringView indexText = value.left(hash);
    if (indexText.isEmpty() || !IsDigit(indexText[0]))
        return;
    const int index = AtoI(indexText);
    const QStringView v = value.mid(hash + 1);
    switch (index) {
    case 0: case 1: case 2: case 3: case 4: case 8:
        if (!v.isEmpty())
            look[index] = ColorField(v[0]);
        break;
    // The caption colour comes in two forms, told apart by length. "9" is the colour code for red,
    // "255" is the COLORREF number of the same red, and "-1" gives kNone.
    case 5:
        if (v.size() == 1)
            look[index] = ColorField(v[0]);
        else if (!v.isEmpty())
            look[index] = AtoI(v);
        break;
    // These fields are plain numbers, and an empty value stores 0 where the colour fields would
    // keep what they had.
    case 6: case 7: case 9: case 10: case 11: case 12: case 13: case 14:
        look[index] = AtoI(v);
        break;
    case 15:
        if (!v.isEmpty())
            look[index] = FirstChar(v);
        break;
    default:
        break;
    }
}

// Fills the look from one comma-separated text: up to six colour codes in the first item for
// fields 0 to 5, then one item each for fields 6 to 14. "78,2,3" sets Face, Highlight, CaptionX
// and CaptionY; fields without an item keep their values.
void ApplyScheme(ButtonLook& look, const QString& scheme)
{
    const QString text = scheme.left(255);
    // Splitting keeps empty parts, so even an empty text gives one item and items[0] exists.
    const QStringList items = text.split(u',');
    const QString& first = items[0];
    for (int i = 0; i < 6 && i < first.size(); ++i)
        look[i] = ColorField(first[i]);
    static const int order[] = {6, 7, 8, 9, 10, 11, 12, 13};
    for (int k = 0; k < 8 && k + 1 < items.size(); ++k) {
        const QString& item = items[k + 1];
        // Field 8 is the caption shadow's colour, the one item in this run that holds a colour
        // code instead of a number.
        if (order[k] == 8) {
            if (!item.isEmpty())
                look[8] = ColorField(item[0]);
        } else {
            look[order[k]] = AtoI(item);
        }
    }
    if (items.size() > 9) {
        // The last field takes the whole rest of the text.
        qsizetype at = 0;
        // More than nine items means at least nine commas, so each search succeeds and at ends
        // just after the ninth.
        for (int k = 0; k < 9; ++k)
            at = text.indexOf(u',', at) + 1;
        look[14] = AtoI(QStringView(text).mid(at));
    }
}

// Sets a group of fields for a common kind of button and leaves the others alone. Codes placed
// after the preset can still refine it: "s:L~L:1~" ends with FrameWidth 1, the reverse order with
// 0.
void ApplyPreset(ButtonCodes& codes, char preset)
{
    ButtonLook& look = codes.look;
    switch (preset) {
    case 'B':
    case 'G':
        codes.frameStyle = 'R';
        codes.align = 'G';
        // This field holds the character of a code, not a colour value as the other colour fields
        // do.
        look[ButtonLook::DisabledCaption] = preset == 'B' ? 'C' : '0';
        break;
    case 'C':
    case 'T':
        codes.kind = 'C';
        codes.normalImage = QStringLiteral("=C");
        codes.pressedImage = preset == 'C' ? QStringLiteral("=T") : QStringLiteral("=F");
        codes.disabledImage = QStringLiteral("=L");
        look[ButtonLook::FrameWidth] = 0;
        codes.placement = 'L';
        codes.align = 'L';
        look[ButtonLook::CaptionX] = 19;
        break;
    case 'R':
        codes.kind = 'R';
        codes.normalImage = QStringLiteral("=U");
        codes.pressedImage = QStringLiteral("=D");
        codes.disabledImage = QStringLiteral("=P");
        look[ButtonLook::FrameWidth] = 0;
        codes.placement = 'L';
        codes.align = 'L';
        look[ButtonLook::CaptionX] = 19;
        break;
    case 'H':
    case 'P':
        codes.pattern = '1';
        codes.disabledImage = preset == 'H' ? QStringLiteral("=HP") : QStringLiteral("=VP");
        break;
    case 'L':
        look[ButtonLook::FrameWidth] = 0;
        look[ButtonLook::Outline] = 0;
        codes.align = 'L';
        look[ButtonLook::DisabledCaption] = '0';
        break;
    case 'V':
        codes.frameStyle = 'D';
        look[ButtonLook::FrameWidth] = 1;
        look[ButtonLook::FrameGap] = 1;
        look[ButtonLook::InnerFrameWidth] = 1;
        look[ButtonLook::Outline] = 0;
        break;
    default:
        break;
    }
}

void ApplyCode(ButtonCodes& codes, QChar letter, QStringView value)
{
    ButtonLook& look = codes.look;
    // An empty value makes this 0. The B, J, N, S and T codes store it as it is, while L, O, d and
    // W leave their look fields alone.
    const char c = FirstChar(value);
    switch (letter.unicode()) {
    case u'B': codes.placement = c; break;
    case u'C': codes.caption = value.toString(); break;
    case u'D': codes.pressedImage = value.toString(); break;
    case u'F':
        codes.fontSpec = c == 'D'   ? QStringLiteral("16,0,0,Arial")
                         : c == 'd' ? QStringLiteral("-11,0,0,Arial")
                                    : value.toString();
        break;
    case u'J': codes.align = c; break;
    case u'L':
        if (c >= '0' && c <= '9')
            look[ButtonLook::FrameWidth] = c - '0';
        break;
    case u'N': codes.pattern = c; break;
    case u'O':
        if (c >= '0' && c <= '9')
            look[ButtonLook::Outline] = c - '0';
        break;
    case u'P': codes.disabledImage = value.toString(); break;
    case u'R': codes.hoverImage = value.toString(); break;
    case u'S':
        codes.frameStyle = c;
        if (c == 'D') {
            static const int fields[] = {ButtonLook::FrameWidth, ButtonLook::FrameGap, ButtonLook::InnerFrameWidth,
                                         ButtonLook::Outline};
            // The digits after 'D' fill the fields in the order of the table, up to the first
            // character that is no digit: "S:D132~" sets FrameWidth 1, FrameGap 3 and
            // InnerFrameWidth 2 and keeps Outline.
            for (int i = 0; i < 4 && i + 1 < value.size() && IsDigit(value[i + 1]); ++i)
                look[fields[i]] = value[i + 1].unicode() - u'0';
        }
        break;
    case u'T':
        codes.kind = c;
        if (c == 'S') {
            // The second character picks the image set and the third the repeat interval. "T:Su5~"
            // gives the images "=su", "=suH" and "=suD" and the digit '5', which RepeatIntervalMs
            // turns into 500 ms.
            const QString base = QStringLiteral("=s") + (value.size() > 1 ? value.mid(1, 1).toString() : QString());
            codes.normalImage = base;
            codes.pressedImage = base + u'H';
            codes.disabledImage = base + u'D';
            codes.repeatDigit = value.size() > 2 ? static_cast<char>(value[2].toLatin1()) : '0';
            look[ButtonLook::FrameWidth] = 0;
            look[ButtonLook::Outline] = 0;
        }
        break;
    case u'U': codes.normalImage = value.toString(); break;
    case u'W':
        if (c == 'R' && value.size() > 1) {
            COLORREF color = 0;
            // The value arrives without its key and '~', but ParseButtonColor looks for a complete
            // W code, so both are put back.
            const QString code = QStringLiteral("W:") + value.toString() + u'~';
            if (ParseButtonColor(code, color))
                look[ButtonLook::Face] = static_cast<std::int32_t>(color);
        } else if (c) {
            look[ButtonLook::Face] = ColorField(value[0]);
        }
        break;
    case u'c': {
        // The value is the number of a string table entry. AtoI would read other text as 0, so it
        // must start with a digit; when no entry is found the look stays unchanged.
        if (value.isEmpty() || !IsDigit(value[0]))
            break;
        if (const QString* scheme = platform::FindString(AtoI(value)))
            ApplyScheme(look, *scheme);
        break;
    }
    case u'd':
        if (c)
            look[ButtonLook::DisabledCaption] = c;
        break;
    case u'f': ApplyFieldCode(look, value); break;
    case u'o':
        // One number serves both directions, so the shadow lies on a diagonal; field codes 9 and
        // 10 set them apart.
        look[ButtonLook::CaptionShadowX] = AtoI(value);
        look[ButtonLook::CaptionShadowY] = look[ButtonLook::CaptionShadowX];
        break;
    case u's': ApplyPreset(codes, c); break;
    case u'u':
        // Once a cursor is set, later u codes are ignored, unlike the other codes.
        if (codes.cursor.isEmpty())
            codes.cursor = value.toString();
        break;
    case u'w': codes.sound = value.toString() + QStringLiteral(".wav"); break;
    default: break;
    }
}

} // namespace

ButtonCodes ParseButtonCodes(const QString& fullText)
{
    ButtonCodes codes;
    codes.look = GetDefaultButtonLook();
    // The default look leaves this field at 0, which is no colour code, so the parser supplies one
    // before any code can change it.
    codes.look[ButtonLook::DisabledCaption] = '8';
    // A view into fullText, with no copy. What is kept from it must be turned into a QString of
    // its own, as toString does.
    const QStringView text = QStringView(fullText).left(kButtonCodeTextLimit);
    if (!text.contains(u':')) {
        codes.caption = text.toString();
        return codes;
    }
    qsizetype pos = 0;
    for (;;) {
        const qsizetype colon = text.indexOf(u':', pos);
        if (colon < 0)
            break;
        // Only the first character before the ':' names the code. In "C:OK~W:7~" the first round
        // gives 'C' with "OK" and continues at the W. A ':' inside a terminated value is no
        // separator, because the next search starts after the '~'.
        const QStringView head = text.mid(pos, colon - pos);
        const qsizetype tilde = text.indexOf(u'~', colon + 1);
        const QStringView value = tilde < 0 ? text.mid(colon + 1) : text.mid(colon + 1, tilde - colon - 1);
        if (!head.isEmpty())
            ApplyCode(codes, head[0], value);
        // An unterminated value is also what is left to parse: each round still
        // moves past its ':', so the loop always ends.
        pos = tilde < 0 ? colon + 1 : tilde + 1;
    }
    return codes;
}

int RepeatIntervalMs(char digit)
{
    // Covers '0' and the 0 of a record without a digit, so the interval is never below the
    // minimum; '5' gives 500.
    if (digit < '1' || digit > '9')
        return kMinRepeatIntervalMs;
    return (digit - '0') * 100;
}

COLORREF ColorFromCode(QChar code)
{
    switch (code.unicode()) {
    case u'0': return RGB(0, 0, 0);
    case u'1': return RGB(128, 0, 0);
    case u'2': return RGB(0, 128, 0);
    case u'3': return RGB(128, 128, 0);
    case u'4': return RGB(0, 0, 128);
    case u'5': return RGB(128, 0, 128);
    case u'6': return RGB(0, 128, 128);
    case u'7': return RGB(192, 192, 192);
    case u'8': return RGB(128, 128, 128);
    case u'9': return RGB(255, 0, 0);
    case u'A': return RGB(0, 255, 0);
    case u'B': return RGB(255, 255, 0);
    case u'C': return RGB(0, 0, 255);
    case u'D': return RGB(255, 0, 255);
    case u'E': return RGB(0, 255, 255);
    // The added bit lies above the three colour bytes. CodeFromColor compares the whole value, so
    // a plain RGB(166, 202, 240) does not come back as 'G'.
    case u'G': return RGB(166, 202, 240) | 0x02000000u;
    // White is both the colour of 'F' and the answer for unknown codes.
    default: return RGB(255, 255, 255);
    }
}

// Tries each code through ColorFromCode, so the two cannot drift apart. A colour outside the table
// gives 'F', so only table colours survive the way there and back.
QChar CodeFromColor(COLORREF color)
{
    static const char codes[] = "0123456789ABCDEG";
    for (const char* c = codes; *c; ++c) {
        if (ColorFromCode(QLatin1Char(*c)) == color)
            return QLatin1Char(*c);
    }
    return u'F';
}

QString GetButtonCodeValue(const QString& text, QChar letter)
{
    const QString key = QString(letter) + u':';
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype tilde = text.indexOf(u'~', at + 2);
    if (tilde < 0)
        return QString();
    return text.mid(at + 2, tilde - at - 2);
}

// Works on the text alone and keeps the other codes and their order: "C:Old~W:7~" with "C:New~"
// becomes "C:New~W:7~". A code too short to hold a key leaves the text unchanged.
QString SetButtonCodeValue(const QString& text, const QString& code)
{
    if (code.size() < 2)
        return text;
    QString key = code.left(2);
    // Several f codes can stand in one text, one for each field, so the index belongs to the key:
    // "f:11#3~" replaces the code starting "f:11#" and leaves "f:12#2~" alone.
    if (code[0] == u'f') {
        const qsizetype hash = code.indexOf(u'#');
        if (hash > 0)
            key = code.left(hash + 1);
    }
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return text + code;
    const qsizetype tilde = text.indexOf(u'~', at + key.size());
    QString out = text;
    // An old code without a '~' runs to the end of the text, and all of that is replaced.
    out.replace(at, (tilde < 0 ? text.size() : tilde + 1) - at, code);
    return out;
}

QString ButtonColorCode(COLORREF color)
{
    return QStringLiteral("W:R%1G%2B%3~").arg(GetRValue(color)).arg(GetGValue(color)).arg(GetBValue(color));
}

bool ParseButtonColor(const QString& text, COLORREF& color)
{
    const QString value = GetButtonCodeValue(text, u'W');
    if (value.size() < 2 || value[0] != u'R')
        return false;
    const qsizetype g = value.indexOf(u'G');
    const qsizetype b = value.indexOf(u'B');
    // AtoI stops at the next letter, so each number ends by itself: "R10G20B30" gives 10, 20 and
    // 30. A missing G or B part counts as 0.
    const int red = AtoI(QStringView(value).mid(1));
    const int green = g < 0 ? 0 : AtoI(QStringView(value).mid(g + 1));
    const int blue = b < 0 ? 0 : AtoI(QStringView(value).mid(b + 1));
    color = RGB(red, green, blue);
    return true;
}

// Missing items keep the defaults of ButtonFontSpec. "-11,0,0,Arial" gives height -11, neither
// bold nor italic, and the face Arial.
ButtonFontSpec ParseButtonFontSpec(const QString& spec)
{
    ButtonFontSpec font;
    const QStringList items = spec.split(u',');
    if (!items.isEmpty())
        font.height = AtoI(items[0]);
    // Any text that does not start with '0' switches bold on, so "1" and "700" both do; an empty
    // item leaves it off.
    if (items.size() > 1)
        font.bold = !items[1].isEmpty() && items[1][0] != u'0';
    if (items.size() > 2)
        font.italic = !items[2].isEmpty() && items[2][0] != u'0';
    if (items.size() > 3) {
        qsizetype at = 0;
        // The face is the whole rest after the third comma, so a comma inside it is kept.
        for (int k = 0; k < 3; ++k)
            at = spec.indexOf(u',', at) + 1;
        font.face = spec.mid(at);
    }
    return font;
}
