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
    IDS_PHP_LOG_TEXT = 602,      // why php.ini is to be changed
    IDS_PHP_LOG_ACTION = 603,    // what OK and Cancel do
    IDS_PHP_LOG_CAPTION = 604,   // "Error reporting"
    IDS_PHP_INI_MISSING = 606,   // php.ini not found: locate it?
};

// What stands for the Windows and System folders in text macros.
#define QUARN_WINDOWS_DIR "/etc"
#define QUARN_SYSTEM_DIR "/usr/bin"

// The program's settings file in the program folder.
inline constexpr char kSettingsFile[] = "Settings.ini";

// Token codes of CTokenizer. Keywords have codes 0 and above (their number);
// punctuation, operators and the kinds of token have fixed negative codes.
enum TokenCode : int {
    TK_END = -1,
    TK_STRING = -2,
    TK_NUMBER = -3,
    TK_COMMENT = -4,
    TK_COMMA = -5,
    TK_COLON = -6,
    TK_SEMICOLON = -7,
    TK_LPAREN = -8,
    TK_RPAREN = -9,
    TK_LBRACKET = -10,
    TK_RBRACKET = -11,
    TK_LBRACE = -12,
    TK_RBRACE = -13,
    TK_DOT = -14,
    TK_PLUS = -15,
    TK_MINUS = -16,
    TK_STAR = -17,
    TK_SLASH = -18,
    TK_EQUAL = -19,        // "==": a keyword-map entry only, never scanned
    TK_NOT_EQUAL = -20,    // "<>" and the map entry "!="
    TK_LESS = -21,
    TK_LESS_EQUAL = -22,
    TK_GREATER = -23,
    TK_GREATER_EQUAL = -24,
    TK_AMPERSAND = -25,
    TK_PIPE = -26,
    TK_ASSIGN = -27,       // "=" and ":="
    TK_IDENTIFIER = -28,
    TK_QUESTION = -29,
    TK_EXCLAMATION = -30,
    TK_TILDE = -31,
    TK_BACKQUOTE = -32,
    TK_AT = -33,
    TK_HASH = -34,
    TK_DOLLAR = -35,
    TK_PERCENT = -36,
    TK_CARET = -37,
    TK_LITERAL = -38,
};

// The tokenizer's keyword file: section and the most keys read from it.
inline constexpr const char* WORDMAP_SECTION = "WordMap";
inline constexpr int WORDMAP_MAX_KEYS = 30000;

// Application ids of the inter-program link, and the profile key holding its values.
inline constexpr char LINK_PROFILE_KEY[] = "Software/Ostrany";
inline constexpr char LINK_APP_QUARN[] = "QUARN";
inline constexpr char LINK_APP_PAVILO[] = "PVL";
inline constexpr char LINK_APP_FENNIC[] = "FNC";
// The sibling program's file in the program folder, used when it has not registered.
inline constexpr char LINK_FENNIC_PROGRAM[] = "Fennic";

// Command codes of the inter-program link.
enum : unsigned {
    LINK_CODE_OPEN = 0,         // open a file or address in the receiver's editor
    LINK_CODE_OPEN_AND_FIND = 1, // "path;text": open the file and select the text
    LINK_CODE_PAGE_LOADED = 3,  // the companion browser has loaded the page under debugging
    LINK_CODE_DISCONNECT = 4,   // the companion browser is closing
    LINK_CODE_CLOSE = 5,        // the companion browser is asked to close
};

// Dialog templates and controls of the small prompts (objectName = the number).
enum : int {
    IDD_CHOICE = 144,
    IDI_CHOICE = 145,
    IDD_DIRLIST = 147,
    IDD_GETSTR = 153,
    IDD_ZVMESSAGE = 166,
    IDC_GETSTR_TEXT = 1028,
    IDC_CHOICE_TEXT = 1030,
    IDC_CHOICE_YES_ALL = 1031,
    IDC_CHOICE_NO_ALL = 1032,
    IDC_CHOICE_NO = 1033,
    IDC_DIRLIST_LIST = 1034,
    IDC_DIRLIST_EDIT = 1035,
    IDC_ZV_CHECK = 1045,
    IDC_DIRLIST_DELETE = 1085,
    IDC_DIRLIST_NEW = 1093,
    IDC_DIRLIST_PREVIEW = 1094,
    IDC_DIRLIST_PROMPT = 1095,
    IDC_ZV_TEXT1 = 1156,
    IDC_ZV_TEXT2 = 1157,
    // Sent by a CPickList to its parent after it copied its selection into the edit.
    IDN_PICKLIST_COPIED = 1244,
};

// Results of CChoiceDlg::GetChoice and CDirList::GetResult.
enum : int {
    CHOICE_NO_TO_ALL = 0, CHOICE_YES_TO_ALL = 1, CHOICE_CANCEL = 2, CHOICE_YES = 6, CHOICE_NO = 7,
    DIRLIST_RUN = 1, DIRLIST_CANCEL = 2, DIRLIST_EDIT = 100, DIRLIST_NEW = 101,
};
