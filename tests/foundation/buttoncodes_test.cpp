/*
 * Checks the tilde-terminated text codes that describe a button: what ParseButtonCodes makes of a
 * text, and how the helpers read or replace one code inside it. Parsing starts from a default look
 * that each code partly overwrites, so the checks cover the values set as well as the defaults
 * that must survive a bad code. Most cases sit in one table that pairs a text with its check. The
 * colour scheme case must load its string before it parses.
 */
#include "foundation/text/buttoncodes.h"

#include "platform/stringtable.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kSilver = RGB(192, 192, 192);

TEST(ButtonCodes, PlainTextIsTheCaptionWithTheDefaultLook)
{
    const ButtonCodes codes = ParseButtonCodes(QStringLiteral("Cl&ose"));
    EXPECT_EQ(codes.caption, QStringLiteral("Cl&ose"));
    // The look array holds colours, widths and character codes side by side, so colours are cast
    // back to COLORREF before they are compared.
    EXPECT_EQ(COLORREF(codes.look[ButtonLook::Face]), kSilver);
    EXPECT_EQ(codes.look[ButtonLook::FrameWidth], 2);
    EXPECT_EQ(codes.look[ButtonLook::Outline], 1);
    EXPECT_EQ(codes.look[ButtonLook::CaptionShadowX], 1);
    EXPECT_EQ(codes.look[ButtonLook::DisabledCaption], '8');
    EXPECT_EQ(codes.kind, 'P');
    EXPECT_EQ(codes.frameStyle, 'S');
}

TEST(ButtonCodes, GrammarTable)
{
    struct Case {
        const char* text;
        std::function<void(const ButtonCodes&)> check;
    } cases[] = {
        {"C:&New~U:<NEW~L:1~B:L~o:0~P:<NEWP~",
         [](const ButtonCodes& c) {
             EXPECT_EQ(c.caption, "&New");
             EXPECT_EQ(c.normalImage, "<NEW");
             EXPECT_EQ(c.disabledImage, "<NEWP");
             EXPECT_EQ(c.placement, 'L');
             EXPECT_EQ(c.look[ButtonLook::FrameWidth], 1);
             EXPECT_EQ(c.look[ButtonLook::CaptionShadowX], 0);
             EXPECT_EQ(c.look[ButtonLook::CaptionShadowY], 0);
         }},
        {"L:1~",
         [](const ButtonCodes& c) {
             // Once a text holds a code, it is no longer taken as the caption itself.
             EXPECT_TRUE(c.caption.isEmpty());
             EXPECT_EQ(c.look[ButtonLook::FrameWidth], 1);
         }},
        // Unterminated: the value is the rest, and the rest is parsed again.
        {"C:abc", [](const ButtonCodes& c) { EXPECT_EQ(c.caption, "abc"); }},
        {"U:a.bmp:W:9",
         [](const ButtonCodes& c) {
             EXPECT_EQ(c.normalImage, "a.bmp:W:9");
             // "a.bmp" counts as the unknown letter 'a'; "W:9" is then read.
             EXPECT_EQ(COLORREF(c.look[ButtonLook::Face]), RGB(255, 0, 0));
         }},
        {"::::~~:", [](const ButtonCodes& c) { EXPECT_TRUE(c.caption.isEmpty()); }},
        {"W:7~", [](const ButtonCodes& c) { EXPECT_EQ(COLORREF(c.look[0]), kSilver); }},
        {"W:R192G192B192~", [](const ButtonCodes& c) { EXPECT_EQ(COLORREF(c.look[0]), kSilver); }},
        {"W:R10G20B30~", [](const ButtonCodes& c) { EXPECT_EQ(COLORREF(c.look[0]), RGB(10, 20, 30)); }},
        {"W:G~", [](const ButtonCodes& c) { EXPECT_EQ(COLORREF(c.look[0]), RGB(166, 202, 240) | 0x02000000u); }},
        {"f:5#F~f:3#9~f:6#7~f:15#C~f:99#1~f:x#1~f:2~",
         [](const ButtonCodes& c) {
             // The slot decides how the value after # is read: F in slot 5 and 9 in slot 3 are
             // colour codes, 7 in slot 6 is a number, and C in slot 15 stays a character. Without
             // a #, f:2 leaves slot 2 grey.
             EXPECT_EQ(COLORREF(c.look[5]), RGB(255, 255, 255));
             EXPECT_EQ(COLORREF(c.look[3]), RGB(255, 0, 0));
             EXPECT_EQ(c.look[6], 7);
             EXPECT_EQ(c.look[15], 'C');
             EXPECT_EQ(COLORREF(c.look[2]), RGB(128, 128, 128));
         }},
        {"f:5#255~", [](const ButtonCodes& c) { EXPECT_EQ(COLORREF(c.look[5]), RGB(255, 0, 0)); }},
        {"S:D3214~",
         [](const ButtonCodes& c) {
             // The digits after the style letter fill frame width, gap, inner width and outline in
             // that order.
             EXPECT_EQ(c.frameStyle, 'D');
             EXPECT_EQ(c.look[ButtonLook::FrameWidth], 3);
             EXPECT_EQ(c.look[ButtonLook::FrameGap], 2);
             EXPECT_EQ(c.look[ButtonLook::InnerFrameWidth], 1);
             EXPECT_EQ(c.look[ButtonLook::Outline], 4);
         }},
        {"S:D1~",
         [](const ButtonCodes& c) {
             EXPECT_EQ(c.look[ButtonLook::FrameWidth], 1);
             EXPECT_EQ(c.look[ButtonLook::FrameGap], 6);
         }},
        {"T:Sx5~",
         [](const ButtonCodes& c) {
             EXPECT_EQ(c.kind, 'S');
             // The image name comes from Sx in lower case, with H and D added for the pressed and
             // disabled images. The trailing 5 becomes the repeat digit.
             EXPECT_EQ(c.normalImage, "=sx");
             EXPECT_EQ(c.pressedImage, "=sxH");
             EXPECT_EQ(c.disabledImage, "=sxD");
             EXPECT_EQ(c.repeatDigit, '5');
             EXPECT_EQ(c.look[ButtonLook::FrameWidth], 0);
             EXPECT_EQ(c.look[ButtonLook::Outline], 0);
         }},
        {"T:S~", [](const ButtonCodes& c) { EXPECT_EQ(c.repeatDigit, '0'); }},
        {"s:R~C:Yes~",
         [](const ButtonCodes& c) {
             EXPECT_EQ(c.kind, 'R');
             EXPECT_EQ(c.normalImage, "=U");
             EXPECT_EQ(c.look[ButtonLook::CaptionX], 19);
             EXPECT_EQ(c.align, 'L');
         }},
        {"s:T~", [](const ButtonCodes& c) { EXPECT_EQ(c.pressedImage, "=F"); }},
        {"s:V~",
         [](const ButtonCodes& c) {
             EXPECT_EQ(c.frameStyle, 'D');
             EXPECT_EQ(c.look[ButtonLook::FrameGap], 1);
             EXPECT_EQ(c.look[ButtonLook::Outline], 0);
         }},
        {"s:B~", [](const ButtonCodes& c) { EXPECT_EQ(c.look[ButtonLook::DisabledCaption], 'C'); }},
        {"s:Z~F:D~", [](const ButtonCodes& c) { EXPECT_EQ(c.fontSpec, "16,0,0,Arial"); }},
        {"F:d~", [](const ButtonCodes& c) { EXPECT_EQ(c.fontSpec, "-11,0,0,Arial"); }},
        {"u:HAND~u:OTHER~w:Sounds/click~",
         [](const ButtonCodes& c) {
             // The first u code wins; a later one does not replace it.
             EXPECT_EQ(c.cursor, "HAND");
             EXPECT_EQ(c.sound, "Sounds/click.wav");
         }},
        {"L:x~O:~d:~", [](const ButtonCodes& c) {
             // A value that is empty or not a digit leaves the default in place.
             EXPECT_EQ(c.look[ButtonLook::FrameWidth], 2);
             EXPECT_EQ(c.look[ButtonLook::DisabledCaption], '8');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(ParseButtonCodes(QString::fromLatin1(c.text)));
    }
}

TEST(ButtonCodes, TextBeyondTheLimitIsNotRead)
{
    // The limit counts the code letter and colon, so the caption keeps the limit less 2
    // characters. The closing ~ lies past the limit, which makes this an unterminated value. 300
    // letters are enough only while the limit is at most 302.
    const QString text = QStringLiteral("C:") + QString(300, u'y') + u'~';
    EXPECT_EQ(ParseButtonCodes(text).caption, QString(kButtonCodeTextLimit - 2, u'y'));
}

TEST(ButtonCodes, ColourSchemeFromTheStringTable)
{
    // The six characters fill slots 0 to 5 as colour codes, so 9 gives red, C blue and E cyan. The
    // numbers follow from slot 6 on; slot 8 is a colour again, where 2 means dark green.
    platform::AddStringTableText("64001\t9C0A4E,3,4,2,0,0,1,5,7,0\n");
    const ButtonCodes codes = ParseButtonCodes(QStringLiteral("c:64001~"));
    EXPECT_EQ(COLORREF(codes.look[0]), RGB(255, 0, 0));
    EXPECT_EQ(COLORREF(codes.look[1]), RGB(0, 0, 255));
    EXPECT_EQ(COLORREF(codes.look[5]), RGB(0, 255, 255));
    EXPECT_EQ(codes.look[6], 3);
    EXPECT_EQ(codes.look[7], 4);
    EXPECT_EQ(COLORREF(codes.look[8]), RGB(0, 128, 0));
    EXPECT_EQ(codes.look[11], 1);
    EXPECT_EQ(codes.look[12], 5);
    EXPECT_EQ(codes.look[13], 7);
    EXPECT_EQ(codes.look[14], 0);
    // A missing string leaves the look as it was.
    EXPECT_EQ(COLORREF(ParseButtonCodes(QStringLiteral("c:64999~")).look[0]), kSilver);
}

TEST(ButtonCodes, ColourCodesBothWays)
{
    // F is absent here because it is the fallback: an unknown letter gives white, and a colour
    // outside the table gives F.
    const char* all = "0123456789ABCDEG";
    for (const char* c = all; *c; ++c)
        EXPECT_EQ(CodeFromColor(ColorFromCode(QLatin1Char(*c))), QLatin1Char(*c));
    EXPECT_EQ(ColorFromCode(u'Z'), RGB(255, 255, 255));
    EXPECT_EQ(CodeFromColor(RGB(1, 2, 3)), u'F');
}

TEST(ButtonCodes, SetAndGetCodes)
{
    // The slot is part of the match, so f:5 changes while f:3 keeps its value and place.
    EXPECT_EQ(SetButtonCodeValue(QStringLiteral("C:x~f:5#F~f:3#9~"), QStringLiteral("f:5#255~")),
              QStringLiteral("C:x~f:5#255~f:3#9~"));
    EXPECT_EQ(SetButtonCodeValue(QStringLiteral("C:x~"), QStringLiteral("U:<JS~")), QStringLiteral("C:x~U:<JS~"));
    EXPECT_EQ(SetButtonCodeValue(QStringLiteral("U:<A~C:x~"), QStringLiteral("U:<B~")), QStringLiteral("U:<B~C:x~"));
    // An old code without its '~' is replaced through the end.
    EXPECT_EQ(SetButtonCodeValue(QStringLiteral("C:x~U:<A"), QStringLiteral("U:<B~")), QStringLiteral("C:x~U:<B~"));

    EXPECT_EQ(GetButtonCodeValue(QStringLiteral("C:x~U:<NEW~"), u'U'), QStringLiteral("<NEW"));
    // Unlike the parser, this lookup needs the closing ~ and returns an empty string without it.
    EXPECT_TRUE(GetButtonCodeValue(QStringLiteral("C:x~U:<NEW"), u'U').isEmpty());
    EXPECT_TRUE(GetButtonCodeValue(QStringLiteral("C:x~"), u'U').isEmpty());

    COLORREF color = 0;
    EXPECT_EQ(ButtonColorCode(RGB(1, 2, 3)), QStringLiteral("W:R1G2B3~"));
    EXPECT_TRUE(ParseButtonColor(ButtonColorCode(kSilver), color));
    EXPECT_EQ(color, kSilver);
    EXPECT_FALSE(ParseButtonColor(QStringLiteral("W:7~"), color));
}

TEST(ButtonCodes, FontSpecAndRepeatInterval)
{
    // The first three commas split the text; the rest is the face name, commas included.
    const ButtonFontSpec spec = ParseButtonFontSpec(QStringLiteral("-11,1,0,Liberation Sans, Bold"));
    EXPECT_EQ(spec.height, -11);
    EXPECT_TRUE(spec.bold);
    EXPECT_FALSE(spec.italic);
    EXPECT_EQ(spec.face, QStringLiteral("Liberation Sans, Bold"));
    // A digit counts tenths of a second, so 5 gives 500 ms; 0 and a non-digit fall back to the
    // minimum.
    EXPECT_EQ(RepeatIntervalMs('5'), 500);
    EXPECT_EQ(RepeatIntervalMs('0'), kMinRepeatIntervalMs);
    EXPECT_EQ(RepeatIntervalMs('x'), kMinRepeatIntervalMs);
}

} // namespace
