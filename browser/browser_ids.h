#pragma once
// Pavilo's resource, command, control, string and timer numbers, and its settings.
// The framework commands (File Open, Close, Print, About, the bar toggles) are the
// platform's own ids.
#include "platform/afxres.h"
using afx::ID_APP_ABOUT;
using afx::ID_FILE_CLOSE;
using afx::ID_FILE_OPEN;
using afx::ID_FILE_PRINT;
using afx::ID_VIEW_STATUS_BAR;
using afx::ID_VIEW_TOOLBAR;

// Menus, accelerators and toolbars (resources/pavilo/menus).
enum : int {
    IDR_PAVILO_MAINFRAME = 128,
    IDR_PAVILO_FONT_POPUP = 132,
};

enum : int {
    // Browsing.
    ID_GO_BACK = 32787,
    ID_GO_FORWARD = 32788,
    ID_VIEW_STOP = 32778,
    ID_VIEW_REFRESH = 32779,
    ID_GO_START_PAGE = 32789,
    ID_GO_SEARCH_THE_WEB = 32790,
    // The two drop-down buttons only keep themselves enabled.
    ID_FAVORITES_DROPDOWN = 32792,
    ID_FONT_DROPDOWN = 32793,
    // Text size: largest .. smallest.
    ID_VIEW_FONTS_LARGEST = 32782,
    ID_VIEW_FONTS_LARGE = 32783,
    ID_VIEW_FONTS_MEDIUM = 32784,
    ID_VIEW_FONTS_SMALL = 32785,
    ID_VIEW_FONTS_SMALLEST = 32786,
    // Hands the shown file to the editor.
    ID_OPEN_IN_EDITOR = 32819,
    // The maker's pages and mail address.
    ID_HELP_NEWSLETTER = 32801,
    ID_HELP_FORUM = 32802,
    ID_HELP_QUESTIONS = 32803,
    ID_HELP_MAIL = 32804,
    ID_HELP_PRODUCT = 32805,
    ID_HELP_WEB_SITE = 32807,
    ID_HELP_NEWS = 32812,
    // Enter in the address box.
    ID_ADDRESS_ENTER = 1,
    // The Favorites menu: one command per shortcut.
    ID_FAVORITE_FIRST = 3584,
    ID_FAVORITE_LAST = 4095,
};

// Controls (objectName = the number).
enum : int {
    IDC_TOOLBAR = 59392,
    IDC_ADDRESS_BOX = 59393,
    IDC_ANIMATION = 59394,
    IDC_REBAR = 59396,
    IDD_PAVILO_ABOUT = 100,
};

// Strings (resources/pavilo/strings.txt).
enum : int {
    IDS_NO_LINK_WITH_EDITOR = 500,
    IDS_PAGE_NEWSLETTER = 738,
    IDS_PAGE_FORUM = 741,
    IDS_PAGE_QUESTIONS = 742,
    IDS_PAGE_NEWS = 743,
    IDS_PAGE_PRODUCT = 745,
    IDS_PAGE_WEB_SITE = 747,
    IDS_MAIL_ADDRESS = 746,
    IDS_BUTTON_FIRST = 748, // Back .. Font, in toolbar order
    IDS_ADDRESS_BAND = 757,
    IDS_OPEN_FILTER = 1201,
    IDS_PAVILO_TITLE = 57344,
};

// Closing: the report to the editor goes first, the window goes this long after.
inline constexpr int PAVILO_TIMER_CLOSE = 505;
inline constexpr int PAVILO_CLOSE_DELAY_MS = 800;

// Settings.ini in the program folder: the page the editor asks Pavilo to show.
inline constexpr char PAVILO_SECTION[] = "Pavilo";
inline constexpr char PAVILO_KEY_OPEN[] = "Open";

// The debugging endpoint Quarn asks for, and the only form Pavilo accepts.
inline constexpr char PAVILO_DEBUG_VARIABLE[] = "QTWEBENGINE_REMOTE_DEBUGGING";
// How long a held page waits for the debugger before it opens by itself.
inline constexpr int PAVILO_HOLD_LIMIT_MS = 30000;
