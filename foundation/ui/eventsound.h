#pragma once
// The short sounds that end a run or go with a question, and wave files played on
// request. They play through the media module (mediamodule.h), loaded by the first
// sound; without it, as without an audio device, nothing is heard and nothing is
// reported.
#include <QString>

enum EventSound : int { SOUND_QUESTION = 1, SOUND_ERRORS = 2, SOUND_DONE = 3 };

// Plays "Sounds/<name>.wav" of the program folder without waiting: kind 1
// "Question", 2 "Errors", anything else "Done". A missing file gives the system's
// beep; without an audio device nothing is heard and nothing is reported.
void PlayEventSound(int kind);
// The sound file of a kind.
QString GetEventSoundFile(int kind);
// The file of the last sound asked for (for the program's own checks).
QString GetLastEventSound();

// sndPlaySound's flags as callers pass them.
enum : unsigned { SND_SYNC = 0x0, SND_ASYNC = 0x1, SND_NODEFAULT = 0x2 };

// Plays a ".wav" file without waiting; false for a missing file or without an
// audio device (nothing is heard then, nothing reported).
bool PlayWaveFile(const QString& path);
// Flags: SND_ASYNC returns at once, otherwise the call waits for the end.
bool PlaySoundFile(const QString& path, unsigned flags);
bool HasWaveOut();
