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

// Pop-up menus of the pane lists.
enum : int {
    IDR_LIST_MENU = 143,   // 0 Functions list, 1 Output list
    IDR_DOCDIR_MENU = 150, // Document Dir list
};

// Commands of the main frame.
enum : int {
    // View
    ID_VIEW_INFO_PANE = 32793,
    ID_VIEW_PROJECT_PANE = 32794,
    ID_VIEW_MAIN_TOOLBAR = 33516,
    ID_VIEW_BUILD_BAR = 33517,
    ID_VIEW_STYLE_BAR = 33236,
    ID_VIEW_HTML_OBJECT_BAR = 33237,
    ID_VIEW_LINE_NUMBERS = 33107,
    ID_VIEW_FOLD_MARGIN = 33574,
    ID_VIEW_PAGE_VIEWER = 33119,
    ID_VIEW_RESOURCE_MANAGER = 33234,
    // Options
    ID_OPT_SAVE_ON_COMPILE = 32782,
    ID_OPT_AUTOCOMPLETE = 32843,
    ID_OPT_LIST_UNIQUE = 33552,
    ID_OPT_AUTO_RELOAD = 33108,
    ID_OPT_LOAD_WORKSPACE = 33132,
    ID_OPT_MAXIMIZE = 33233,
    ID_OPT_OPEN_EXPORTED = 33519,
    ID_OPT_NO_QUICKHELP = 33568,
    ID_OPT_CONFIRM_TRANSFERS = 33636,
    ID_OPT_ASSOCIATE_JS = 33594,
    ID_OPT_CUSTOMIZE = 33575,
    // File, Build, Insert and Automate
    ID_FILE_OPEN_DLG = 33126,
    ID_FILE_OPEN_ALT = 57610,
    ID_FILE_NEW_FROM_TEMPLATE = 33506,
    ID_FILE_CLOSE_ALL = 32795,
    ID_FILE_SAVE_ALL = 32796,
    ID_MANAGE_WEBSITES = 33632,
    ID_LOCAL_SERVER = 33638,
    ID_VERIFY_LINKS = 33523,
    ID_ERROR_NEXT = 32933,
    ID_ERROR_FIRST = 32934,
    ID_ERROR_PREVIOUS = 32935,
    ID_ERROR_LAST = 32936,
    ID_INSERT_SOLUTION = 33631,
    ID_RUN_AUTOSCRIPT = 32829,
    ID_NEW_AUTOSCRIPT = 32830,
    ID_AUTOSCRIPTS = 32835,
    ID_INSTALL_COMPONENTS = 33608,
    ID_DOWNLOAD_COMPONENTS = 33609,
    // Help
    ID_HELP_MANUAL = 32797,
    ID_HELP_CONTEXT = 32803,
    ID_HELP_PHP_MANUAL = 33654,
    ID_HELP_DOM2 = 33127,
    ID_HELP_ASCII = 33607,
    ID_WEB_SITE = 32773,
    ID_WEB_PRODUCT = 33530,
    ID_WEB_WELCOME = 33564,
    ID_WEB_NEWS = 33565,
    ID_WEB_FORUM = 33566,
    ID_WEB_FEEDBACK = 33105,
    ID_WEB_NEWSLETTER = 33113,
    ID_WEB_PROMOTE = 33798,
    // Lists in the panes
    ID_FUNC_GOTO = 33091,
    ID_FUNC_REFRESH = 32790,
    ID_FUNC_CALL = 33128,
    ID_FUNC_COPY = 32791,
    ID_FUNC_COPY_ALL = 32792,
    ID_OUTPUT_COPY_LINE = 33557,
    ID_OUTPUT_COPY_ALL = 33558,
    ID_OUTPUT_CLEAR = 33559,
    ID_OUTPUT_GOTO_ERROR = 33606,
    ID_DOCDIR_OPEN_IN_EDITOR = 33092,
    ID_DOCDIR_OPEN_NATIVE = 33093,
    ID_DOCDIR_REFRESH = 33094,
    ID_DOCDIR_EXPLORER = 33098,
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
    IDC_TAB_CONTAINER = 0xE900,
    IDC_OUTPUT_LIST = 0,
    IDC_FUNCTIONS_LIST = 102,
    IDC_DOCDIR_LIST = 0,
    IDC_FILE_TREE = 4,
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
    IDS_CALL_FUNCTION_HINT = 143,
    IDS_NO_ERRORS_FOUND = 211,
    IDS_JS_MANUAL = 257,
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

// Settings keys of the main frame's commands.
inline constexpr char kKeyMaximize[] = "Maximize";
inline constexpr char kKeyGetPut[] = "GetPut";
inline constexpr char kKeyOpenfileDir[] = "OpenfileDir";
inline constexpr char kKeyFirstTime[] = "FirstTime";
inline constexpr char kKeyProjectDir[] = "ProjectDir";
inline constexpr char kKeyProjectMask[] = "ProjectMask";

// Folders and files of the program folder the commands use.
inline constexpr char kProjectsFolder[] = "Projects";
inline constexpr char kHelloWorldFile[] = "Projects/HelloWorld.js";
inline constexpr char kAutoScriptsFolder[] = "AutoScripts";
inline constexpr char kAutoScriptTemplate[] = "Template/AutoScript.js";
inline constexpr char kDom2File[] = "Bin/DOM2-Core.txt";
inline constexpr char kPhpManual[] = "php_manual_en.chm";
