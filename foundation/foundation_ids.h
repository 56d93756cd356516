#pragma once
// Ids and names the foundation library shares with the rest of the program.

// String-table ids of settings sections and keys (resources/strings/foundation.txt).
enum : int {
    IDS_SECTION_INIT = 205,      // "Init"
    IDS_KEY_SAVEONCOMPILE = 206, // "SaveOnCompile"
    IDS_SECTION_GENERAL = 251,   // "General"
    IDS_SECTION_SERVER = 312,    // "Server"
    IDS_KEY_ROOT = 313,          // "Root"
    IDS_KEY_PHPINI = 607,        // "PHPIni"
    IDS_KEY_HIDEERRWARN = 608,   // "HideErrWarn"
    IDS_KEY_PHPEXE = 609,        // "PHPExe"
};

// The program's settings file in the program folder.
#define QUARN_SETTINGS_FILE "Settings.ini"
// Sections of the history lists.
#define QUARN_SECTION_MRU "MRU"
#define QUARN_SECTION_HISTORY "History"
