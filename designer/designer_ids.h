/*
 * Sets out two separate number spaces as compile-time constants: the small numbers the editing
 * component understands and the larger ids the program's menus and toolbars send to the designer
 * view. The same action usually has a number in each, such as 33267 and 28 for bold, and
 * CommandTable is what joins them. The status flags describe the state the component reports for
 * one of its own numbers. Some entries are the first and last id of a range, and the order in
 * which ranges are searched matters where they overlap.
 */
#pragma once
// Ids of the page designer: the program's command ids that reach the designer
// view and the editing component's own command numbers.

namespace designer {

// The editing component's commands (its command group).
namespace cmp {
// The numbers are the component's own, so the gaps (13, 22, 26, 49, 53 and 59) must stay: closing
// one up would shift later names onto other commands. None is negative, which leaves -1 free to
// mean "no row" in CommandRow.
constexpr int NUDGE_ELEMENT = 2;
constexpr int SET_SNAP_GRID = 3;
constexpr int MAKE_ABSOLUTE = 4;
constexpr int LOCK_ELEMENT = 5;
constexpr int SEND_TO_BACK = 6;
constexpr int BRING_TO_FRONT = 7;
constexpr int SEND_BACKWARD = 8;
constexpr int BRING_FORWARD = 9;
constexpr int SEND_BEHIND_TEXT = 10;
constexpr int BRING_ABOVE_TEXT = 11;
constexpr int CONSTRAIN = 12;
constexpr int INSERT_ROW = 14;
constexpr int INSERT_COLUMN = 15;
constexpr int DELETE_ROWS = 16;
constexpr int DELETE_COLUMNS = 17;
constexpr int MERGE_CELLS = 18;
constexpr int SPLIT_CELL = 19;
constexpr int INSERT_CELL = 20;
constexpr int DELETE_CELLS = 21;
constexpr int ACTIVATE_ACTIVEX = 23;
constexpr int ACTIVATE_APPLETS = 24;
constexpr int ACTIVATE_DTCS = 25;
// Also a key for CCommandSnapshot::Value, like 36, 37 and 38 below, so changing one of these
// breaks the reading of values as well as the sending of commands.
constexpr int BLOCK_FORMAT = 27;
constexpr int BOLD = 28;
constexpr int BROWSE_MODE = 29;
constexpr int COPY = 30;
constexpr int CUT = 31;
constexpr int DELETE = 32;
constexpr int EDIT_MODE = 33;
constexpr int FIND = 34;
constexpr int FONT = 35;
constexpr int FONT_NAME = 36;
constexpr int FONT_SIZE = 37;
constexpr int FONT_COLOR = 38;
constexpr int BLOCK_FORMAT_LIST = 39;
constexpr int HYPERLINK = 40;
constexpr int IMAGE = 41;
constexpr int INDENT = 42;
constexpr int ITALIC = 43;
constexpr int JUSTIFY_CENTER = 44;
constexpr int JUSTIFY_LEFT = 45;
constexpr int JUSTIFY_RIGHT = 46;
constexpr int ORDERED_LIST = 47;
constexpr int OUTDENT = 48;
constexpr int PASTE = 50;
constexpr int PRINT = 51;
constexpr int REDO = 52;
constexpr int SELECT_ALL = 54;
constexpr int SHOW_BORDERS = 55;
constexpr int SHOW_DETAILS = 56;
constexpr int UNDERLINE = 57;
constexpr int UNDO = 58;
constexpr int UNORDERED_LIST = 60;
} // namespace cmp

// Command-status flags as the component reports them.
enum : int { CMDF_SUPPORTED = 1, CMDF_ENABLED = 2, CMDF_LATCHED = 4, CMDF_NINCHED = 8 };

// The program's command ids handled by the designer view.
enum : int {
    // The enum is unscoped and based on int, so the ids fit int parameters, switch cases and the
    // bounds of RouteEntry without a cast.
    ID_INDENT = 116,
    ID_OUTDENT = 117,
    ID_BACKGROUND_COLOR = 146,
    ID_INSERT_RESOURCE_IMAGE = 1225,
    ID_INSERT_RESOURCE_MEDIA = 1226,
    ID_INSERT_RESOURCE_SHOCKWAVE = 1227,
    ID_INSERT_FORM = 2979,
    ID_INSERT_SCRIPT = 32785,
    ID_TOGGLE_STYLE_BAR = 32786,
    // These three must equal the code editor's ids of the same names; a static_assert in
    // designmarkup.cpp stops the build when they drift apart.
    ID_INSERT_DATE = 32864,
    ID_INSERT_TIME = 32865,
    ID_INSERT_DATE_TIME = 32866,
    ID_HEADING1 = 32908,
    ID_HEADING2 = 32909,
    // 32910 is skipped, so the three headings cannot be handled as one range from 32908 without
    // taking in an id that is not named here.
    ID_HEADING3 = 32911,
    ID_STYLE_FONT_NAME = 32917,
    ID_STYLE_FONT_SIZE = 32926,
    ID_FORMAT_STYLE = 32943,
    ID_DESIGNER_OPTIONS = 32947,
    ID_TOGGLE_OBJECT_BAR = 32954,
    ID_FILE_SAVE_AS_PAGE = 32963,
    ID_FORMAT_BACKGROUND = 32971,
    ID_VIEW_TAGS = 32978,
    ID_TOOLS_ADD_EDIT = 32984,
    // Spans 32985 to 33010 and so encloses the font colours, 32990 to 33006. FindRoute returns the
    // first range that holds an id, so where both ranges are searched the narrower one has to come
    // first.
    ID_TOOL_FIRST = 32985,
    ID_TOOL_LAST = 33010,
    ID_FONT_COLOR_FIRST = 32990,
    ID_FONT_COLOR_LAST = 33006,
    ID_VIEW_IN_BROWSER_ALT = 33018,
    ID_SWITCH_TO_CODE = 33110,
    ID_STYLE_COLOR_DROPDOWN = 33125,
    ID_STYLE_BLOCK_DROPDOWN = 33128,
    ID_INSERT_SYMBOL = 33129,
    // Covers 17 ids, as many as the font colours. The next id, 33227, is already taken by
    // ID_STYLE_TEXT_STYLE, so this range cannot grow upwards.
    ID_BACK_COLOR_FIRST = 33210,
    ID_BACK_COLOR_LAST = 33226,
    ID_STYLE_TEXT_STYLE = 33227,
    ID_FORMAT_COLOR = 33228,
    ID_INSERT_LAYER = 33229,
    ID_INSERT_ANCHOR = 33230,
    ID_INSERT_IMAGE = 33231,
    ID_FONT_COLOR = 33235,
    ID_INSERT_TABLE = 33238,
    ID_INSERT_BUTTON = 33241,
    ID_INSERT_CHECKBOX = 33242,
    ID_INSERT_RADIO = 33243,
    ID_INSERT_LIST_MENU = 33244,
    ID_INSERT_TEXT_FIELD = 33245,
    ID_HORIZONTAL_RULE = 33246,
    ID_NEW_LINE = 33247,
    ID_NEW_PARAGRAPH = 33248,
    ID_FORWARD_FIRST = 33251,
    ID_INSERT_LINK = 33252,
    ID_FORMAT_FONT = 33253,
    ID_ALIGN_LEFT = 33254,
    ID_ALIGN_RIGHT = 33255,
    ID_CENTER = 33256,
    ID_NUMBER_LIST = 33257,
    ID_BULLET_LIST = 33258,
    ID_DELETE = 33261,
    ID_SELECT_ALL = 33266,
    ID_BOLD = 33267,
    ID_ITALIC = 33268,
    ID_UNDERLINE = 33269,
    // The eight table ids run in the same order as component commands 14 to 21, but the
    // positioning ids from 33280 keep another distance from theirs, so no single offset turns an
    // id into a component number.
    ID_TABLE_INSERT_ROW = 33272,
    ID_TABLE_INSERT_COLUMN = 33273,
    ID_TABLE_DELETE_ROWS = 33274,
    ID_TABLE_DELETE_COLUMNS = 33275,
    ID_TABLE_MERGE_CELLS = 33276,
    ID_TABLE_SPLIT_CELL = 33277,
    ID_TABLE_INSERT_CELL = 33278,
    ID_TABLE_DELETE_CELLS = 33279,
    ID_POS_ABSOLUTE = 33280,
    ID_POS_LOCK = 33281,
    ID_POS_SEND_TO_BACK = 33282,
    ID_POS_BRING_TO_FRONT = 33283,
    ID_POS_SEND_BACKWARD = 33284,
    ID_POS_BRING_FORWARD = 33285,
    ID_POS_SEND_BELOW_TEXT = 33286,
    ID_POS_BRING_ABOVE_TEXT = 33287,
    ID_POS_UNIDIRECTIONAL = 33288,
    ID_POS_MOVE_OBJECT = 33289,
    ID_POS_SET_GRID = 33290,
    ID_BROWSE_MODE = 33291,
    ID_INSERT_SOUND = 33500,
    ID_INSERT_VIDEO = 33501,
    ID_INSERT_FLASH = 33504,
    ID_INSERT_SHOCKWAVE = 33505,
    ID_RELOAD = 33507,
    ID_EXPORT_MHTML = 33510,
    ID_EXPORT_TEXT = 33511,
    ID_PUBLISH = 33512,
    ID_QUICK_PREVIEW = 33514,
    ID_PAGE_PROPERTIES = 33515,
    ID_VIEW_IN_BROWSER = 33518,
    ID_NON_BREAKING_SPACE = 33520,
    ID_INSERT_HIDDEN_FIELD = 33521,
    ID_EDIT_MODE = 33522,
    ID_ADD_WEB_MENU = 33524,
    ID_SET_MENU_COLORS = 33525,
    ID_EDIT_WEB_MENU = 33526,
    ID_BLOCK_FORMAT_FIRST = 33531,
    ID_BLOCK_FORMAT_LAST = 33551,
    ID_VIEW_IN_BROWSER_LOCAL = 33639,
    ID_VIEW_IN_BROWSER_INTERNET = 33640,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT = 57607,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_FIND = 57636,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
};

} // namespace designer
