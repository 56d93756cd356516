#pragma once
// The on/off options of the main frame's View and Options menus: which value each
// command flips, where it is stored, and whether the settings file is written at
// once (the others reach the file at the next save, at the latest at close).
#include <QString>

class CIniFile;
struct CFrameOptions;

struct COptionToggle {
    int command;
    const char* section;
    const char* key;
    bool savesAtOnce;
};

// The toggle of a command id, or nullptr.
const COptionToggle* FindOptionToggle(int command);

// The current value of a toggle: the frame's value where the frame holds one,
// else the stored value (a missing key gives the built-in default).
bool GetToggleValue(const COptionToggle& toggle, const CFrameOptions& options, const CIniFile& settings);
// Flips the value, stores it as 1 or 0 and, for those that save at once, writes the
// settings file. Returns the new value.
bool FlipToggle(const COptionToggle& toggle, CFrameOptions& options, CIniFile& settings);
