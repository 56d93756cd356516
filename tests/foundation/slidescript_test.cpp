/*
 * Turns slide show script text into commands and checks each field of the result. ParseSlideLine
 * reads one line and joins relative file names to the folder it is given; ParseSlideScript does
 * the same for a whole script and leaves out lines it cannot use. A separate check maps file names
 * to media type numbers by their extension.
 */
#include "foundation/images/slidescript.h"

#include <gtest/gtest.h>

namespace {

// The rows mark the limits of the slots: BMP takes 4 but not 5, FLC takes 7 but not 8, and -1 is
// refused. Command names match in either case, and blanks, a closing semicolon or a CR at the end
// do no harm.
TEST(SlideScript, LineTable)
{
    const QString dir = QStringLiteral("/shows/intro");
    // A slot of -1 and an empty file are what commands without these parts must report.
    struct Case {
        const char* line;
        SlideOp op;
        int slot;
        const char* file;
        int x, y, ms;
    } cases[] = {
        {"BMP(0)=title.bmp;", SlideOp::LoadBmp, 0, "/shows/intro/title.bmp", 0, 0, 0},
        {"  bmp(4)=/abs/pic.bmp;  ", SlideOp::LoadBmp, 4, "/abs/pic.bmp", 0, 0, 0},
        {"BMP(1)=pics\\a.bmp", SlideOp::LoadBmp, 1, "/shows/intro/pics/a.bmp", 0, 0, 0},
        {"BMP(5)=x.bmp;", SlideOp::None, -1, "", 0, 0, 0},
        {"BMP(0)=;", SlideOp::None, -1, "", 0, 0, 0},
        {"BMP(0)", SlideOp::None, -1, "", 0, 0, 0},
        {"FLC(7)=anim.flc (10,20)", SlideOp::OpenFlc, 7, "/shows/intro/anim.flc", 10, 20, 0},
        {"FLC(8)=anim.flc (10,20)", SlideOp::None, -1, "", 0, 0, 0},
        {"FLC(1)=anim.flc", SlideOp::None, -1, "", 0, 0, 0},
        {"DisplayBMP(2)(-5,7)", SlideOp::DisplayBmp, 2, "", -5, 7, 0},
        {"DISPLAYBMP(2)(5)", SlideOp::None, -1, "", 0, 0, 0},
        {"PlayFLC(3)", SlideOp::PlayFlc, 3, "", 0, 0, 0},
        {"WaitFLC(0)", SlideOp::WaitFlc, 0, "", 0, 0, 0},
        {"StopFLC(-1)", SlideOp::None, -1, "", 0, 0, 0},
        {"PlayWAV(ding.wav)", SlideOp::PlayWav, -1, "/shows/intro/ding.wav", 0, 0, 0},
        {"PlayWAVSync(a (b).wav)", SlideOp::PlayWavSync, -1, "/shows/intro/a (b).wav", 0, 0, 0},
        {"Repaint", SlideOp::Repaint, -1, "", 0, 0, 0},
        {"Wait(250)\r", SlideOp::Wait, -1, "", 0, 0, 250},
        {"Wait(abc)", SlideOp::None, -1, "", 0, 0, 0},
        {"Wait(", SlideOp::None, -1, "", 0, 0, 0},
        {"Unknown(1)", SlideOp::None, -1, "", 0, 0, 0},
        {"", SlideOp::None, -1, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const SlideCommand cmd = ParseSlideLine(c.line, dir);
        EXPECT_EQ(cmd.op, c.op);
        // For a refused line only the operation is promised; the other values in its row are not
        // compared.
        if (c.op == SlideOp::None)
            continue;
        EXPECT_EQ(cmd.slot, c.slot);
        EXPECT_EQ(cmd.file, QString::fromLatin1(c.file));
        EXPECT_EQ(cmd.x, c.x);
        EXPECT_EQ(cmd.y, c.y);
        EXPECT_EQ(cmd.ms, c.ms);
    }
}

// The first line has 7 + 100 + 5 = 112 characters. It must vanish as a whole, with no tail read as
// a line of its own, and the lines after it must still be parsed. The last one counts without a
// line break.
TEST(SlideScript, OverLongLinesAreSkippedWhole)
{
    const QByteArray longName(100, 'a');
    const QByteArray script = "BMP(0)=" + longName + ".bmp;\nWait(10)\nRepaint";
    const QList<SlideCommand> commands = ParseSlideScript(script, QString());
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[0].op, SlideOp::Wait);
    EXPECT_EQ(commands[1].op, SlideOp::Repaint);
}

// 0xFFFF answers for an unknown type. A name that is only an extension, or one with a cut-off
// extension, is unknown too.
TEST(SlideScript, MediaTypeFromName)
{
    EXPECT_EQ(MediaTypeFromName(QStringLiteral("ding.wav")), 0);
    EXPECT_EQ(MediaTypeFromName(QStringLiteral("song.MID")), 1);
    EXPECT_EQ(MediaTypeFromName(QStringLiteral("clip.Avi")), 2);
    EXPECT_EQ(MediaTypeFromName(QStringLiteral("a.flc")), 3);
    EXPECT_EQ(MediaTypeFromName(QStringLiteral("noextension")), 0xFFFF);
    EXPECT_EQ(MediaTypeFromName(QStringLiteral(".wav")), 0xFFFF);
    EXPECT_EQ(MediaTypeFromName(QStringLiteral("x.wa")), 0xFFFF);
    EXPECT_EQ(MediaTypeFromName(QStringLiteral("x.mp3")), 0xFFFF);
}

} // namespace
