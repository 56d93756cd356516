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

// The debug commands of the Build menu and the Build toolbar.
namespace langtools {
inline constexpr int kIdInspectVariable = 33610;
inline constexpr int kIdToggleBreakpoint = 33612;
inline constexpr int kIdClearAllBreakpoints = 33613;
inline constexpr int kIdConnectDebugger = 33614;
inline constexpr int kIdBreak = 33615;
inline constexpr int kIdContinue = 33616;
inline constexpr int kIdStepInto = 33617;
inline constexpr int kIdStepOver = 33618;
inline constexpr int kIdStepOut = 33619;
inline constexpr int kIdRunToCursor = 33620;
inline constexpr int kIdStopDebugging = 33621;
inline constexpr int kIdViewLocals = 33622;
inline constexpr int kIdViewStackFrames = 33623;
inline constexpr int kIdBreakpoints = 33624;
inline constexpr int kIdWatch = 33625;
inline constexpr int kIdStartDebug = 33626;
inline constexpr int kIdAddToWatch = 33627;
inline constexpr int kIdDebuggerHelp = 33628;
inline constexpr int kIdDebuggerRequirements = 33629;

// Editor markers of the debugger.
inline constexpr int kMarkerBreakpoint = 1;
inline constexpr int kMarkerDisabledBreakpoint = 2;
inline constexpr int kMarkerCurrentLine = 3;

// The companion browser: its link id, the close request and its text.
inline constexpr const char* kBrowserLinkId = "PVL";
inline constexpr const char* kBrowserCloseText = "close";
// The prompt of Inspect Variable and Add to Watch without a selection.
inline constexpr const char* kInspectPrompt = "Variable to inspect";
}
