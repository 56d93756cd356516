#pragma once
// Ids of the web-menu builder: dialogs, controls and string-table texts.

namespace webmenu {
// String table: the COLORDEF block of "webmenu.js", "!!" standing for a line break.
constexpr int IDS_COLORDEF_TEMPLATE = 246;
// Add Menu: the style sheet and script links for the head, the messages for a page
// without head or body tag, the top bar's script after the body tag, and the body
// tag's attributes.
constexpr int IDS_WEBMENU_HEAD = 148;
constexpr int IDS_NO_HEAD_TAG = 149;
constexpr int IDS_NO_BODY_TAG = 150;
constexpr int IDS_WEBMENU_TOP_INIT = 151;
constexpr int IDS_WEBMENU_BODY_ATTRS = 153;

constexpr int IDD_WEBMENU = 157;
constexpr int IDD_WEBMENU_COLORS = 132;
constexpr int IDD_SELECT_MENU_TYPE = 174;
constexpr int IDD_WEBMENU_INFO = 187;

// "Web Menu" dialog.
constexpr int IDC_PREVIEW = 1004;
constexpr int IDC_ITEM_TEXT = 1030;
constexpr int IDC_ADD_RIGHT = 1007;
constexpr int IDC_ADD_BELOW = 1006;
constexpr int IDC_MOVE_FIRST = 1008;
constexpr int IDC_MOVE_PREVIOUS = 1009;
constexpr int IDC_MOVE_NEXT = 1010;
constexpr int IDC_MOVE_LAST = 1011;
constexpr int IDC_DELETE = 1016;
constexpr int IDC_LINK = 1081;
constexpr int IDC_FRAME = 1020;
constexpr int IDC_ITEM_LENGTH = 1021;
constexpr int IDC_LEFT = 1022;
constexpr int IDC_TOP = 1023;
constexpr int IDC_WIDTH = 1036;
constexpr int IDC_SAVE_PREVIEW = 1027;
constexpr int IDOK_SAVE = 1;
constexpr int IDCANCEL_CLOSE = 2;

// "Web Menu Color Scheme" dialog: samples by level, then the other controls.
constexpr int IDC_SAMPLE0_HIGHLIGHT = 1030;
constexpr int IDC_SAMPLE0_ITEM1 = 1028;
constexpr int IDC_SAMPLE0_ITEMS = 1029;
constexpr int IDC_SAMPLE1_HIGHLIGHT = 1006;
constexpr int IDC_SAMPLE1_ITEM8 = 1008;
constexpr int IDC_SAMPLE1_ITEM9 = 1012;
constexpr int IDC_SAMPLE1_ITEM11 = 1013;
constexpr int IDC_SAMPLE2_HIGHLIGHT = 1007;
constexpr int IDC_SAMPLE2_ITEM12 = 1009;
constexpr int IDC_SAMPLE2_ITEM13 = 1010;
constexpr int IDC_SAMPLE2_ITEM15 = 1011;
constexpr int IDC_COLOR_HINT = 1031;
constexpr int IDC_TARGET_TEXT = 1032;
constexpr int IDC_TARGET_BACKGROUND = 1033;
constexpr int IDC_SAVE_PRESET = 1034;
constexpr int IDC_PRESETS = 1035;

// "Add Web menu" and "Web Menu Info".
constexpr int IDC_TOP_MENU = 1094;
constexpr int IDC_LEFT_MENU = 1095;
constexpr int IDC_HIDE_INFO = 1135;
}
