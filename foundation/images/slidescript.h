#pragma once
// The slide script: lines such as "BMP(0)=title.bmp;", "DisplayBMP(0)(10,20)",
// "Wait(500)". Reading and parsing need no window; the player that runs the
// commands is foundation/ui/mediaplayer.h.
#include <QByteArray>
#include <QList>
#include <QString>

enum class SlideOp { None, LoadBmp, OpenFlc, DisplayBmp, PlayFlc, PlayWav, PlayWavSync, Repaint, Wait, WaitFlc, StopFlc };

struct SlideCommand {
    SlideOp op = SlideOp::None;
    int slot = -1;
    QString file; // resolved against the script's folder when relative
    int x = 0;
    int y = 0;
    int ms = 0;
};

constexpr int kSlideBitmapSlots = 5;
constexpr int kSlideMediaSlots = 8;
// Longer lines are skipped whole: cutting one would name another file.
constexpr int kSlideLineLimit = 89;

// One trimmed line; None for anything unknown, malformed or with a slot out of range.
SlideCommand ParseSlideLine(const QByteArray& line, const QString& scriptFolder);
// The commands of a whole script in order, unknown lines left out.
QList<SlideCommand> ParseSlideScript(const QByteArray& script, const QString& scriptFolder);

// By the last three characters after a '.': "WAV" 0, "MID" 1, "AVI" 2, "FLC" 3, else 0xFFFF.
int MediaTypeFromName(const QString& name);
