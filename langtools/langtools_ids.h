#pragma once
// Names and numbers of the language tools: settings keys, file names, limits.

namespace langtools {
// Settings ("General" section): the time a script may run before the watchdog
// stops it, in seconds.
inline constexpr const char* kScriptTimeLimitKey = "ScriptTimeLimit";
inline constexpr int kDefaultScriptTimeLimit = 10;

// The prefix put before every executed script, below the program folder.
inline constexpr const char* kScriptPrefixFile = "Bin/classes.js";
// The file name the engine knows the editor's script by.
inline constexpr const char* kScriptFileName = "MyFile";

// fopen's mode 3: create (emptying an existing file) and write.
inline constexpr int kFopenCreateWrite = 3;
inline constexpr int kFileModeCreateWrite = 0x1001;
inline constexpr int kFreadDefaultCount = 100;
}

// Build menu commands of a code view that run the script host.
namespace langtools {
inline constexpr int kIdSyntaxCheck = 33232;
inline constexpr int kIdExecute = 33556;
// Quick help topics the two commands show.
inline constexpr const char* kQuickHelpSyntaxCheck = "SyntaxCheck";
inline constexpr const char* kQuickHelpRun = "Run";
}
