#pragma once
// Dialog and control ids of the element dialogs (form elements, Resource Wizard,
// Media Options); the controls' objectNames are these numbers.

namespace elementdlg {

constexpr int IDD_FORM_PROP = 27934;
constexpr int IDD_FORM_BUTTON = 27932;
constexpr int IDD_CHECKBOX_PROP = 28256;
constexpr int IDD_RADIO_PROP = 28259;
constexpr int IDD_FORM_TEXT = 27933;
constexpr int IDD_FORM_HIDDEN = 27938;
constexpr int IDD_FORM_MENU = 27936;
constexpr int IDD_MENU_ITEM = 27937;
constexpr int IDD_MEDIA_CHOICE = 175;
constexpr int IDD_MEDIA_OPTIONS = 189;

// Form element dialogs.
constexpr int IDC_NAME = 1011;
constexpr int IDC_ACTION = 1012;
constexpr int IDC_METHOD = 1013;
constexpr int IDC_VALUE = 1003; // also the button label and the text field's text
constexpr int IDC_CHARS = 1004; // also the list/menu height
constexpr int IDC_LINES = 1005;
constexpr int IDC_KIND_NORMAL = 1072;
constexpr int IDC_KIND_SUBMIT = 1073;
constexpr int IDC_KIND_RESET = 1074;
constexpr int IDC_CHECKED = 1071;
constexpr int IDC_SELECTED = 1072;
constexpr int IDC_PASSWORD = 1074;
constexpr int IDC_OPTION_LIST = 1081;
constexpr int IDC_ADD = 1082;
constexpr int IDC_MODIFY = 1083;
constexpr int IDC_DELETE = 1084;
constexpr int IDC_MULTIPLE = 1085;
constexpr int IDC_UP = 1086;
constexpr int IDC_DOWN = 1087;
constexpr int IDC_ITEM_SELECTED = 1086; // in the option editor

// Resource Wizard.
constexpr int IDC_COPY_DOCUMENT = 1096;
constexpr int IDC_COPY_SELECTED = 1099;
constexpr int IDC_ABSOLUTE = 1101;
constexpr int IDC_RELATIVE = 1144;
constexpr int IDC_DOCUMENT_FOLDER = 1097;
constexpr int IDC_BROWSE_DOCUMENT = 1098;
constexpr int IDC_SELECTED_FOLDER = 1020;
constexpr int IDC_BROWSE_SELECTED = 1100;

// Media Options.
constexpr int IDC_MEDIA_NAME = 1130;
constexpr int IDC_MEDIA_SOURCE = 1131;
constexpr int IDC_MUTE = 1124;
constexpr int IDC_PLAY_COUNT = 1003;
constexpr int IDC_SHOW_CONTROLS = 1125;
constexpr int IDC_SHOW_DISPLAY = 1126;
constexpr int IDC_SHOW_TRACKER = 1127;
constexpr int IDC_EMBED = 1132;
constexpr int IDC_CLICK_TO_PLAY = 1123;
constexpr int IDC_AUTO_START = 1128;
constexpr int IDC_AUTO_REWIND = 1129;
constexpr int IDC_MEDIA_WIDTH = 1133;
constexpr int IDC_MEDIA_HEIGHT = 1134;

} // namespace elementdlg
