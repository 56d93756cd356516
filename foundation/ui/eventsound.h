#pragma once
// The short sounds that end a run or go with a question.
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
