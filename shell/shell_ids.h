#pragma once
// Named constants of the application shell: resources, control ids, timers,
// string ids, settings sections and keys.

// Resources.
enum : int {
    IDR_MAINFRAME = 128,       // main accelerator table and Main toolbar
    IDR_CODE_EDITOR = 129,     // the code editor's menu and document template
    IDR_DESIGNER = 28254,      // the page designer's document template
    IDR_TOOLBAR_MAIN = 128,
    IDR_TOOLBAR_HTML_OBJECT = 136,
    IDR_TOOLBAR_BUILD = 141,
    IDR_TOOLBAR_STYLE = 144,
    IDB_SPLASH = 28256,
    IDD_ABOUTBOX = 100,
    IDD_PAGE_VIEWER = 167,
    IDD_RESOURCE_MANAGER = 330,
    IDD_WATCH = 29002,
    IDD_INSERT_SOLUTION = 210,
    IDD_QUICK_HELP = 28262,
};

// Control ids of the main frame's bars and panes.
enum : int {
    IDW_TOOLBAR_MAIN = 59402,
    IDW_TOOLBAR_BUILD = 59403,
    IDW_TOOLBAR_HTML_OBJECT = 59404,
    IDW_STYLE_BAR = 59405,
    IDW_STATUS_BAR = 59393,
    ID_INDICATOR_CARET = 213,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    IDW_INFO_PANE = 101,
    IDW_PROJECT_PANE = 103,
    IDC_STYLE_BLOCK_FORMAT = 33227,
    IDC_STYLE_FONT_NAME = 32917,
    IDC_STYLE_FONT_SIZE = 32926,
    IDC_ABOUT_WEB = 1040,
    IDC_ABOUT_MAIL = 1041,
};

// Main frame timers.
enum : int {
    TIMER_STARTUP = 277,  // once, 1 ms after creation
    TIMER_CARET = 278,    // every 750 ms
    TIMER_SPELL = 280,    // every 15 s
    TIMER_ATTACH = 281,   // once, 100 ms after the companion browser's page loaded
};

// Strings.
enum : int {
    IDS_CARET_PANE = 213, // its text sets the caret pane's width
    IDS_APP_TITLE = 57344,
};

// The single-instance name.
inline constexpr char kInstanceName[] = "Ostrany Tolvane App";
// Document names of the two templates, the keys of OpenWithTemplate.
inline constexpr char kCodeDocName[] = "Untitled";
inline constexpr char kDesignerDocName[] = "Zolt";
inline constexpr char kCodeDocString[] = "\nUntitled\njs\nAll Files (*.*)\n.js\njs.Document\nTolvane File";
inline constexpr char kDesignerDocString[] =
    "\nZolt\nZolt\nHTML files (*.htm)\n.htm\nZolt.Document\nVelquor Fennic Document";

// Settings sections and keys read when the main frame is created.
inline constexpr char kSecGeneral[] = "General";
inline constexpr char kSecIntellisense[] = "Intellisense";
inline constexpr char kKeyAuto[] = "Auto";
inline constexpr char kKeyListUnique[] = "ListUnique";
inline constexpr char kKeyScanlines[] = "Scanlines";
inline constexpr char kKeyLineNo[] = "LineNo";
inline constexpr char kKeyFoldMargin[] = "FoldMargin";
inline constexpr char kKeyAutoReload[] = "AutoReload";
inline constexpr char kKeyLoadWorkspace[] = "LoadWorkspace";
inline constexpr char kKeyNoQuickHelp[] = "NoQuickHelp";
inline constexpr char kKeyFennic[] = "Fennic";
inline constexpr char kKeyCleanupAfterVisual[] = "CleanupAfterVisual";
inline constexpr char kKeyXMLAutoformat[] = "XMLAutoformat";
inline constexpr char kKeyXMLListFatal[] = "XMLListFatal";
inline constexpr char kKeyOpenExported[] = "OpenExported";

// Files of the program folder.
inline constexpr char kSettingsFile[] = "Settings.ini";
inline constexpr char kScriptPrefixFile[] = "Bin/classes.js";
inline constexpr char kProgramFile[] = "Quarn";

// The ".js" association.
inline constexpr char kJsDesktopId[] = "quarn-js.desktop";
inline constexpr char kJsDocTypeId[] = "js.Document";
