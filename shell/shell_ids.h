#pragma once
// Named constants of the application shell: resources, control ids, timers,
// string ids, settings sections and keys.
#include "foundation/settings/sectionnames.h"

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
    // The active document's encoding ("UTF-8" or "Windows-1252").
    ID_INDICATOR_ENCODING = 59143,
    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
    IDW_INFO_PANE = 101,
    IDW_PROJECT_PANE = 103,
    IDC_STYLE_BLOCK_FORMAT = 33227,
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

// Settings keys read when the main frame is created.
inline constexpr char kKeyAutoReload[] = "AutoReload";
inline constexpr char kKeyLoadWorkspace[] = "LoadWorkspace";
inline constexpr char kKeyNoQuickHelp[] = "NoQuickHelp";
inline constexpr char kKeyFennic[] = "Fennic";
inline constexpr char kKeyCleanupAfterVisual[] = "CleanupAfterVisual";
inline constexpr char kKeyXMLAutoformat[] = "XMLAutoformat";
inline constexpr char kKeyXMLListFatal[] = "XMLListFatal";
inline constexpr char kKeyOpenExported[] = "OpenExported";

// Files of the program folder.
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

// The link verifier: dialogs, controls, menu, strings and settings.
enum : int {
    IDD_VERIFY_LINKS = 28257,
    IDD_LINK_OPTIONS = 28261,
    IDR_LINK_MENU = 155,
    IDC_VL_RESULTS = 1031,
    IDC_VL_URL_COUNT = 1034,
    IDC_VL_THREAD = 1035,
    IDC_VL_CONNECTION = 1036,
    IDC_VL_THREAD_COUNT = 1037,
    IDC_VL_STOP = 1038,
    IDC_VL_LOCAL_PICK = 1040,
    IDC_VL_LOCAL_FOLDER = 1041,
    IDC_VL_SAME_REPORT = 1042,
    IDC_VL_REPORT_FILE = 1043,
    IDC_VL_SAVE_REPORT = 1044,
    IDC_VL_ADDRESS = 1045,
    IDC_VL_OPTIONS = 1046,
    IDC_VL_REPORT_PICK = 1048,
    IDC_VL_HINT = 1049,
    IDC_VL_OPEN_BROWSER = 1062,
    IDC_VL_OPEN_EDIT = 1063,
    IDC_VL_REPORT_FOLDER = 1003,
    IDC_LO_URL = 1045,
    IDC_LO_STATUS = 1050,
    IDC_LO_TYPE = 1051,
    IDC_LO_SIZE = 1052,
    IDC_LO_MODIFIED = 1053,
    IDC_LO_HEADER = 1054,
    IDC_LO_HEADINGS = 1055,
    IDC_LO_TAB = 1056,
    IDC_LO_SEMICOLON = 1057,
    IDC_LO_COMMA = 1058,
    IDC_LO_SPACE = 1059,
    IDC_LO_OTHER = 1060,
    IDC_LO_OTHER_TEXT = 1061,
    ID_LINK_LOCATE = 33014,
    ID_LINK_OPEN_BROWSER = 33015,
    ID_LINK_REMOVE = 33016,
    ID_LINK_CLEAR = 33017,
    IDS_LV_NO_LOCAL_FOLDER = 231,
    IDS_LV_BAD_URL = 233,
    IDS_LV_SAVE_FAILED = 245,
    IDS_LV_NO_THREAD = 310,
};
inline constexpr char kKeyWebDir[] = "WebDir";
inline constexpr char kKeyReportDir[] = "ReportDir";
inline constexpr char kKeyUseSameReport[] = "UseSameReport";
inline constexpr char kKeyVStatus[] = "VStatus";
inline constexpr char kKeyVType[] = "VType";
inline constexpr char kKeyVSize[] = "VSize";
inline constexpr char kKeyVModified[] = "VModified";
inline constexpr char kKeyVDelimiter[] = "VDelimiter";
inline constexpr char kKeyVHeader[] = "VHeader";
inline constexpr char kKeyVHeadings[] = "VHeadings";
inline constexpr char kKeyVSDelimiter[] = "VSDelimiter";
inline constexpr char kDefaultReportFile[] = "LinkReport.txt";
inline constexpr char kReportsFolder[] = "Reports";

// The Customize dialog, its Keyboard and Toolbars pages, the MDI background and
// the profile names under which the customize manager keeps its state.
enum : int {
    IDD_CUSTOMIZE = 26002,
    IDC_CUST_PAGE_LIST = 26003,
    IDC_CUST_APPLY = 12321,
    IDD_CUST_KEYBOARD = 26010,
    IDC_KEYS_COMMANDS = 26011,
    IDC_KEYS_CURRENT = 26012,
    IDC_KEYS_NEW = 26013,
    IDC_KEYS_ASSIGNED_TO = 26014,
    IDC_KEYS_ASSIGN = 26015,
    IDC_KEYS_REMOVE = 26016,
    IDC_KEYS_RESET = 26017,
    IDD_CUST_TOOLBARS = 26020,
    IDC_BARS_LIST = 26021,
    IDC_BARS_RESET = 26022,
    IDD_CUST_BACKGROUND = 26030,
    IDC_BACK_SHOW = 26031,
    IDC_BACK_LAYOUT = 26032,
    IDC_BACK_PICTURE = 26033,
    IDC_BACK_BROWSE = 26034,
    IDC_BACK_DEFAULT = 26035,
    IDD_CUST_TABBED = 26040,
    IDC_TABBED_ON = 26041,
    IDB_MDI_BACKGROUND = 202,
};
inline constexpr char kProfileShortkeys[] = "CustomizeShortkeys";
inline constexpr char kProfileToolbars[] = "CustomizeToolbars";
inline constexpr char kProfileBackground[] = "CustomizeBackgroundPainter";
inline constexpr char kProfileTabbedMdi[] = "CustomizeTabbedMDI";
inline constexpr char kProfileWorkspaceState[] = "CustomizeWorkspaceState";
