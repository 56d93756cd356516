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

// Build and Run for PHP.
namespace langtools {
inline constexpr int kIdExecuteThroughConsole = 33652;
inline constexpr int kIdPhpLint = 33651;
inline constexpr const char* kKeyConsoleWarn = "ConsoleWarn";
inline constexpr const char* kKeySaveOnCompile = "SaveOnCompile";
// The console runner beside the program.
inline constexpr const char* kRunnerName = "Tamble";
// Dialog "Missing: PHP Interpreter" and its controls.
inline constexpr int kIdPhpNotFoundDlg = 29003;
inline constexpr int kIdPhpSiteLink = 1013;
inline constexpr int kIdPhpBrowse = 1082;
inline constexpr const char* kPhpSite = "https://www.php.net/downloads";
}

// External tools: the Tools menu and the dialog "Add & Edit Tools".
namespace langtools {
inline constexpr int kIdEditTools = 32984;
inline constexpr int kIdFirstTool = 32985;
inline constexpr int kIdLastTool = 33010;
inline constexpr const char* kToolsScriptTemplate = "Bin/tools.js";
inline constexpr const char* kToolsMenuName = "Tools";
inline constexpr int kIdAddToolsDlg = 152;
inline constexpr int kIdToolList = 1021;
inline constexpr int kIdToolCommand = 1025;
inline constexpr int kIdToolCommandBrowse = 1026;
inline constexpr int kIdToolArguments = 1003;
inline constexpr int kIdToolArgumentMacros = 1038;
inline constexpr int kIdToolFolder = 1004;
inline constexpr int kIdToolFolderMacros = 1039;
inline constexpr int kIdToolFolderBrowse = 1028;
inline constexpr int kIdToolUseOutput = 1052;
inline constexpr int kIdToolUseScript = 1053;
inline constexpr int kIdToolEditScript = 1054;
inline constexpr int kIdToolUpdate = 1;
inline constexpr int kIdToolCancelUpdate = 1027;
inline constexpr int kIdToolNew = 1022;
inline constexpr int kIdToolEdit = 1024;
inline constexpr int kIdToolDelete = 1023;
inline constexpr int kIdToolMoveUp = 1055;
inline constexpr int kIdToolMoveDown = 1056;
inline constexpr int kIdToolMoveTop = 1057;
inline constexpr int kIdToolMoveBottom = 1058;
inline constexpr int kIdToolClose = 2;
}

// The macro recorder (Automate menu).
namespace langtools {
inline constexpr int kIdRecordMacro = 33590;
inline constexpr int kIdPlayMacro = 33591;
inline constexpr int kIdMacros = 33592;
inline constexpr const char* kMacrosFolder = "Macros";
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
