#pragma once
// Command, string and resource ids of the code editor. Shared by the editor's
// parts: each keeps its own block; add new blocks, keep the others.

// ---- Insert commands: formatting tags and simple inserts ----------------------
constexpr int ID_FORMAT_BOLD = 33267;
constexpr int ID_FORMAT_ITALIC = 33268;
constexpr int ID_FORMAT_UNDERLINE = 33269;
constexpr int ID_FORMAT_H1 = 32908;
constexpr int ID_FORMAT_H2 = 32909;
constexpr int ID_FORMAT_H3 = 32911;
constexpr int ID_FORMAT_ALIGN_LEFT = 33254;
constexpr int ID_FORMAT_CENTER = 33256;
constexpr int ID_FORMAT_ALIGN_RIGHT = 33255;
constexpr int ID_FORMAT_FONT_COLOR = 33235;
constexpr int ID_INSERT_UNORDERED_LIST = 33258;
constexpr int ID_INSERT_ORDERED_LIST = 33257;
constexpr int ID_INSERT_NEW_LINE = 33247;
constexpr int ID_INSERT_NEW_PARAGRAPH = 33248;
constexpr int ID_INSERT_HORIZONTAL_RULE = 33246;
constexpr int ID_INSERT_NBSP = 33520;

// Style bar combo boxes (CBN_SELENDOK reaches the active view with these ids).
constexpr int ID_STYLEBAR_FONT_NAME = 32917;
constexpr int ID_STYLEBAR_BLOCK_FORMAT = 33227;
constexpr int ID_STYLEBAR_FONT_SIZE = 32926;

// Colours, date and time.
constexpr int ID_INSERT_COLOR_HEX = 32867;
constexpr int ID_INSERT_COLOR_RGB = 32868;
constexpr int ID_INSERT_DATE = 32864;
constexpr int ID_INSERT_TIME = 32865;
constexpr int ID_INSERT_DATE_TIME = 32866;

// Elements made by the page designer's dialogs and generators.
constexpr int ID_INSERT_TABLE = 33238;
constexpr int ID_INSERT_SYMBOL = 33129;
constexpr int ID_INSERT_LINK = 33252;
constexpr int ID_INSERT_ANCHOR = 33230;
constexpr int ID_INSERT_LAYER = 33229;
constexpr int ID_INSERT_IMAGE = 33231;
constexpr int ID_INSERT_SOUND = 33500;
constexpr int ID_INSERT_VIDEO = 33501;
constexpr int ID_INSERT_FLASH = 33504;
constexpr int ID_INSERT_SHOCKWAVE = 33505;
constexpr int ID_INSERT_FORM = 2979;
constexpr int ID_INSERT_FORM_BUTTON = 33241;
constexpr int ID_INSERT_FORM_CHECKBOX = 33242;
constexpr int ID_INSERT_FORM_RADIO = 33243;
constexpr int ID_INSERT_FORM_LIST = 33244;
constexpr int ID_INSERT_FORM_TEXT = 33245;
constexpr int ID_INSERT_FORM_HIDDEN = 33521;
constexpr int ID_INSERT_HTA_TAG = 33580;

// Resource Manager requests to the active view.
constexpr int ID_RESOURCE_SHOW_DOC_FOLDER = 1224;
constexpr int ID_RESOURCE_INSERT_IMAGE = 1225;
constexpr int ID_RESOURCE_INSERT_MEDIA = 1226;
constexpr int ID_RESOURCE_INSERT_OBJECT = 1227;

// ---- Operators menu: statement skeletons and operators ------------------------
constexpr int ID_OPERATOR_IF = 32920;
constexpr int ID_OPERATOR_IF_ELSE = 32903;
constexpr int ID_OPERATOR_FOR = 32876;
constexpr int ID_OPERATOR_WHILE = 32877;
constexpr int ID_OPERATOR_DO_WHILE = 32878;
constexpr int ID_OPERATOR_SWITCH = 32879;
constexpr int ID_OPERATOR_SCRIPT = 32901;
constexpr int ID_OPERATOR_FUNCTION = 32880;
constexpr int ID_OPERATOR_EQUAL = 32882;
constexpr int ID_OPERATOR_LESS = 32886;
constexpr int ID_OPERATOR_GREATER = 32888;
constexpr int ID_OPERATOR_LESS_EQUAL = 32890;
constexpr int ID_OPERATOR_GREATER_EQUAL = 32891;
constexpr int ID_OPERATOR_NOT_EQUAL = 32884;
constexpr int ID_OPERATOR_NOT_LESS = 32893;
constexpr int ID_OPERATOR_NOT_GREATER = 32895;
constexpr int ID_OPERATOR_AND = 32897;
constexpr int ID_OPERATOR_OR = 32899;

// One-line JavaScript snippets: the string-table text with the command's id.
constexpr int ID_SNIPPET_FIRST = 33011;
constexpr int ID_SNIPPET_LAST = 33083;
constexpr int ID_SNIPPET_MATH_ABS = 33561;
// Script tracing calls (menu "Misc").
constexpr int ID_TRACE_PROPERTIES = 33120;
constexpr int ID_TRACE_LABEL = 33121;
constexpr int ID_TRACE0 = 33122;

// ---- Text commands ------------------------------------------------------------
constexpr int ID_EDIT_COMMENT = 108;
constexpr int ID_EDIT_UNCOMMENT = 109;
constexpr int ID_EDIT_SORT_ASCENDING = 33585;
constexpr int ID_EDIT_SORT_DESCENDING = 33586;
constexpr int ID_EDIT_SELECT_TO_BRACE = 33560;
constexpr int ID_EDIT_FOLD_SELECTION = 33577;
constexpr int ID_EDIT_TOGGLE_ALL_FOLDS = 33576;
constexpr int ID_OPTIONS_WORD_WRAP = 33130;
constexpr int ID_EDIT_SELECT_ALL_TEXT = 33562;
constexpr int ID_EDIT_GO_TO_LINE = 33103;
constexpr int ID_POPUP_OPERATORS = 33125;
constexpr int ID_POPUP_CLEANUP = 33104;
constexpr int ID_BUILD_RUN_ANNOTATION = 33567;
// Submenus of menu resource 129 shown by the two pop-ups.
constexpr int IDR_CODE_EDITOR_MENU = 129;
constexpr int CODE_MENU_OPERATORS_INDEX = 11;
constexpr int CODE_MENU_CLEANUP_INDEX = 6;

// ---- PHP inserts --------------------------------------------------------------
constexpr int ID_PHP_BLOCK = 33653;
constexpr int ID_PHP_IF_ELSEIF_ELSE = 33655;
constexpr int ID_PHP_FOREACH = 33656;
constexpr int ID_PHP_IDENTICAL = 33660;
constexpr int ID_PHP_NOT_IDENTICAL = 33661;
constexpr int ID_PHP_CONCAT_ASSIGN = 33662;
constexpr int ID_PHP_CLASS_CONSTRUCTOR = 33650;
constexpr int ID_PHP_GET_SET = 33648;
constexpr int ID_PHP_FUNCTION_FIRST = 33672;
constexpr int ID_PHP_FUNCTION_LAST = 33796;

// ---- String table: insert templates -------------------------------------------
constexpr int IDS_FLASH_OBJECT_TEMPLATE = 157;
constexpr int IDS_SHOCKWAVE_OBJECT_TEMPLATE = 158;

// ---- Functions list and go to definition --------------------------------------
// Keywords of the Functions list tokenizer; the string ids are also the token codes.
constexpr int IDS_KEYWORD_FUNCTION = 500; // "function"
constexpr int IDS_KEYWORD_NEW = 501;      // "new"

// ---- Code view: set-up, markers, bookmarks and case commands --------------------
constexpr int ID_EDIT_GOTO_MATCHING_BRACE = 32771;
constexpr int ID_VIEW_LINE_NUMBERS = 33107;
constexpr int ID_VIEW_FOLD_MARGIN = 33574;
constexpr int ID_EDIT_TOGGLE_BOOKMARK = 33569;
constexpr int ID_EDIT_SET_BOOKMARK = 33573;
constexpr int ID_EDIT_CLEAR_BOOKMARK = 104;
constexpr int ID_EDIT_NEXT_BOOKMARK = 33570;
constexpr int ID_EDIT_PREVIOUS_BOOKMARK = 33571;
constexpr int ID_EDIT_CLEAR_ALL_BOOKMARKS = 32787;
constexpr int ID_EDIT_UPPER_CASE = 32788;
constexpr int ID_EDIT_LOWER_CASE = 32789;
constexpr int ID_EDIT_INCREASE_INDENT = 105;
constexpr int ID_EDIT_DECREASE_INDENT = 106;
constexpr int ID_FILE_RELOAD = 33507;
constexpr int ID_FILE_SEND_EMAIL = 33513;
// The file behind a code window: designer, browsers, web-site transfer.
constexpr int ID_CODE_VIEW_DESIGNER = 33110;
constexpr int ID_CODE_VIEW_IN_BROWSER = 33518;
constexpr int ID_CODE_VIEW_IN_BROWSER_LOCALHOST = 33639;
constexpr int ID_CODE_VIEW_IN_BROWSER_INTERNET = 33640;
constexpr int ID_CODE_FILE_GET = 33634;
constexpr int ID_CODE_FILE_PUT = 33635;
constexpr int ID_CODE_PUBLISH_WITH_SKIFFER = 33512;
// Status-bar indicator of the caret's line and column.
constexpr int ID_INDICATOR_CARET_POS = 213;
// Status-bar indicator of the document's encoding.
constexpr int ID_INDICATOR_DOC_ENCODING = 59143;
// View timers: the one-off re-layout after creation and the flash of a found line.
constexpr int TIMER_VIEW_RELAYOUT = 229;
constexpr int TIMER_VIEW_FLASH = 300;
constexpr int kRelayoutDelayMs = 5;
// A line longer than this (a minified script) is not read again for the Functions
// list on each change.
constexpr long kLongLineLimit = 1L << 20;
constexpr int kFlashIntervalMs = 300;
// Editor markers and their masks.
constexpr int MARKER_BOOKMARK = 0;
constexpr int MARKER_BREAKPOINT = 1;
constexpr int MARKER_BREAKPOINT_DISABLED = 2;
constexpr int MARKER_CURRENT_LINE = 3;
constexpr int MARKER_MASK_BOOKMARK = 1 << MARKER_BOOKMARK;
// Margins: line numbers, symbols (editor markers), folding.
constexpr int MARGIN_LINE_NUMBERS = 0;
constexpr int MARGIN_SYMBOLS = 1;
constexpr int MARGIN_FOLD = 2;
constexpr int kLineNumberMarginWidth = 36;
constexpr int kFoldMarginWidth = 16;
// String table: settings names read by the code view.
constexpr int IDS_KEY_MAXIMIZE = 163; // "Maximize" in "General"
// The keyword lists in the program folder and their sections.
inline constexpr char kKeywordsFile[] = "Keywords.ini";
// The editor's switches in the settings file: "Intellisense" Auto, ListUnique and
// Scanlines, "General" LineNo and FoldMargin.
inline constexpr char kKeyAuto[] = "Auto";
inline constexpr char kKeyListUnique[] = "ListUnique";
inline constexpr char kKeyScanlines[] = "Scanlines";
inline constexpr char kKeyLineNo[] = "LineNo";
inline constexpr char kKeyFoldMargin[] = "FoldMargin";
inline constexpr char kKeyPageHeader[] = "PageHeader";
inline constexpr char kKeyPageFooter[] = "PageFooter";

// ---- Auto-completion and call tips ----------------------------------------------
// The completion database's folder in the program folder: the index and every
// object file live there, so one name serves both.
constexpr const char COMPLETION_DB_FOLDER[] = "AutoComplete";
constexpr const char COMPLETION_DB_INDEX[] = "AutoComplete.ini";
constexpr const char COMPLETION_ALIAS_SECTION[] = "Alias";
constexpr const char COMPLETION_GLOBAL_OBJECT[] = "_Global";
// Images of completion list items (registered with the list as types 0 to 4).
constexpr int COMPLETION_IMAGE_KEYWORD = 0;
constexpr int COMPLETION_IMAGE_WORD = 1;
constexpr int COMPLETION_IMAGE_PROPERTY = 2;
constexpr int COMPLETION_IMAGE_METHOD = 3;
constexpr int COMPLETION_IMAGE_TEMPLATE = 4;

// ---- Editor settings: the EDITOR section and its keys (string-table ids) ------
constexpr int IDS_EDITOR_SECTION = 700;              // "EDITOR"
constexpr int IDS_EDITOR_SYNTAX_COLOURING = 701;
constexpr int IDS_EDITOR_AUTOINDENT = 702;
constexpr int IDS_EDITOR_TABSIZE = 703;
constexpr int IDS_EDITOR_FACENAME = 704;
constexpr int IDS_EDITOR_POINTSIZE = 705;
constexpr int IDS_EDITOR_BACKGROUND_COLOR = 706;
constexpr int IDS_EDITOR_DEFAULT = 707;
constexpr int IDS_EDITOR_STRINGS = 708;
constexpr int IDS_EDITOR_NUMBERS = 709;
constexpr int IDS_EDITOR_OPERATORS = 710;
constexpr int IDS_EDITOR_COMMENTS = 711;
constexpr int IDS_EDITOR_PREPROCESSOR = 712;
constexpr int IDS_EDITOR_KEYWORDS = 713;
constexpr int IDS_EDITOR_KEYWORDS2 = 714;
constexpr int IDS_EDITOR_GLOBALS = 715;
constexpr int IDS_EDITOR_CONSTANTS = 716;
constexpr int IDS_EDITOR_CARET = 717;
constexpr int IDS_EDITOR_DEFAULT_STYLE = 718;
constexpr int IDS_EDITOR_STRINGS_STYLE = 719;
constexpr int IDS_EDITOR_NUMBERS_STYLE = 720;
constexpr int IDS_EDITOR_OPERATORS_STYLE = 721;
constexpr int IDS_EDITOR_COMMENTS_STYLE = 722;
constexpr int IDS_EDITOR_PREPROCESSOR_STYLE = 723;
constexpr int IDS_EDITOR_KEYWORDS_STYLE = 724;
constexpr int IDS_EDITOR_KEYWORDS2_STYLE = 725;
constexpr int IDS_EDITOR_GLOBALS_STYLE = 726;
constexpr int IDS_EDITOR_CONSTANTS_STYLE = 727;
constexpr int IDS_EDITOR_BACKGROUND_SPELLCHECK = 109; // "BackgroundSpellChecking"

// ---- Find and replace ---------------------------------------------------------
constexpr int ID_EDIT_FIND_WORD_NEXT = 32804;     // Ctrl+F3
constexpr int ID_EDIT_FIND_WORD_PREVIOUS = 32805; // Ctrl+Shift+F3
// Dialog templates and their controls.
constexpr int IDD_FIND = 2002;
constexpr int IDD_REPLACE = 2001;
constexpr int IDC_FIND_REGEXP = 2000;
constexpr int IDC_FIND_WHAT = 1152;
constexpr int IDC_REPLACE_WITH = 1153;
constexpr int IDC_FIND_WHOLE_WORD = 1040;
constexpr int IDC_FIND_MATCH_CASE = 1041;
constexpr int IDC_FIND_DIRECTION = 1072;
constexpr int IDC_FIND_UP = 1056;
constexpr int IDC_FIND_DOWN = 1057;
constexpr int IDC_FIND_NEXT = 1;
constexpr int IDC_FIND_CANCEL = 2;
constexpr int IDC_REPLACE = 1024;
constexpr int IDC_REPLACE_ALL = 1025;
constexpr int IDC_FIND_HELP = 1038;
// Request flags of the find dialog.
constexpr int FR_DOWN = 0x1;
constexpr int FR_WHOLEWORD = 0x2;
constexpr int FR_MATCHCASE = 0x4;
constexpr int FR_FINDNEXT = 0x8;
constexpr int FR_REPLACE = 0x10;
constexpr int FR_REPLACEALL = 0x20;
constexpr int FR_DIALOGTERM = 0x40;

// ---- Export of the coloured text ----------------------------------------------
constexpr int ID_FILE_EXPORT = 33563;
constexpr int ID_EDIT_COPY_AS_RTF = 33578;

// ---- Printing ------------------------------------------------------------------
constexpr int ID_FILE_PRINT_OPTIONS = 33579;
constexpr int IDD_PRINT_OPTIONS = 200;
constexpr int IDC_PRINT_HEADER = 1087;
constexpr int IDC_PRINT_FOOTER = 1092;
constexpr int IDS_PRINT_HEADER = 2003; // "%1 - Printed on %2"
constexpr int IDS_PRINT_FOOTER = 2004; // "Page %1"

// ---- Code templates, new-document templates, solutions, components, spelling --
constexpr int ID_EXPAND_CODE_TEMPLATE = 33124;  // Ctrl+Space
constexpr int ID_INSERT_CODE_TEMPLATE = 32873;  // Ctrl+T
constexpr int ID_MANAGE_CODE_TEMPLATES = 33123; // Ctrl+Shift+T
constexpr int ID_FILE_SAVE_AS_TEMPLATE = 33085;
constexpr int ID_EDIT_SPELL_CHECK = 33595;      // Ctrl+Shift+S
// Code templates picker and manager.
constexpr int IDD_CODE_TEMPLATE_PICK = 179;
constexpr int IDC_PICK_EDIT = 1066;
constexpr int IDC_PICK_LIST = 1067;
constexpr int IDD_MANAGE_CODE_TEMPLATES = 180;
constexpr int IDC_TEMPLATE_NEW = 1070;
constexpr int IDC_TEMPLATE_LIST = 1071;
constexpr int IDC_TEMPLATE_CODE = 1074;
constexpr int IDC_TEMPLATE_CONFIRM_DELETE = 1076;
constexpr int IDC_TEMPLATE_HELP = 1091;
constexpr int IDC_TEMPLATE_TEST = 1092;
constexpr int IDC_TEMPLATE_PROPERTY_TEMPLATE = 1093;
constexpr int IDC_TEMPLATE_PROPERTY = 1094;
constexpr int IDC_TEMPLATE_SET_CURSOR = 1095;
constexpr int IDC_TEMPLATE_DELETE = 6;
constexpr int IDC_TEMPLATE_UPDATE = 5;
// Save as Template and New Document.
constexpr int IDD_SAVE_AS_TEMPLATE = 139;
constexpr int IDC_SAVE_TEMPLATE_NAME = 1030;
constexpr int IDC_SAVE_TEMPLATE_LIST = 1031;
constexpr int IDC_SAVE_TEMPLATE_DESCRIPTION = 1032;
constexpr int IDD_NEW_DOCUMENT = 28254;
constexpr int IDC_NEW_DOCUMENT_LIST = 1028;
constexpr int IDC_NEW_DOCUMENT_DESCRIPTION = 1029;
// Insert Solution.
constexpr int IDD_INSERT_SOLUTION_DLG = 210;
constexpr int IDC_SOLUTION_DESCRIPTION = 1029;
constexpr int IDC_SOLUTION_DEMO = 1129;
constexpr int IDC_SOLUTION_COPY = 1130;
constexpr int IDC_SOLUTION_TREE = 1131;
constexpr int IDC_SOLUTION_LOCATE_HEAD = 1132;
constexpr int IDC_SOLUTION_INSERT_HEAD = 1133;
constexpr int IDC_SOLUTION_INSERT_OBJECT = 1134;
constexpr int IDC_SOLUTION_TO_USE = 1135;
constexpr int IDC_SOLUTION_STEP_A = 1136;
constexpr int IDC_SOLUTION_STEP_B = 1137;
constexpr int IDC_SOLUTION_STEP_C = 1138;
constexpr int IDC_SOLUTION_VIEW_RESOURCES = 1139;
// Install Additional Components.
constexpr int IDD_INSTALL_COMPONENTS = 205;
constexpr int IDC_COMPONENT_LIST = 1096;
constexpr int IDC_COMPONENT_DESCRIPTION = 1097;
constexpr int IDC_COMPONENT_DOWNLOAD = 1098;
// Spell Checker.
constexpr int IDD_SPELL_CHECKER = 33596;
constexpr int IDC_SPELL_DICTIONARY = 1001;
constexpr int IDC_SPELL_BROWSE = 1002;
constexpr int IDC_SPELL_SUGGESTIONS = 1003;
constexpr int IDC_SPELL_TEXT = 1004;
constexpr int IDC_SPELL_WORD = 1005;
constexpr int IDC_SPELL_REPLACE = 1006;
constexpr int IDC_SPELL_NEXT = 1007;
constexpr int IDC_SPELL_RESTART = 1008;
constexpr int IDC_SPELL_DOWNLOAD = 1009;
constexpr int SPELL_END_CLEAN = 20;
// The squiggle of misspelt words: a container indicator, so the style bytes stay the lexer's.
constexpr int SPELL_INDICATOR = 8;
