#pragma once
// Ids and names of the page viewer, the function-call dialog and page saving.

namespace pageviewer {
constexpr int IDD_PAGE_VIEWER = 167;
constexpr int IDD_FUNCTION_CALL = 183;
constexpr int IDD_SAVE_PAGE = 192;

// Page viewer.
constexpr int IDC_VIEW_CURRENT = 1054;
constexpr int IDC_REFRESH = 1055;
constexpr int IDC_BROWSER = 1056;
constexpr int IDC_BACK = 1057;
constexpr int IDC_FORWARD = 1058;
constexpr int IDC_STOP = 1059;
constexpr int IDC_CALL_FUNCTION = 1060;
constexpr int IDC_STATUS = 1068;

// Function-call dialog.
constexpr int IDC_FUNCTION = 1069;
constexpr int IDC_CLEAR_HISTORY = 1071;
constexpr int IDC_DECLARED = 1072;
constexpr int IDC_VALUES = 1073;

// The hidden page-saving window's browser.
constexpr int IDC_SAVE_BROWSER = 1143;

// The call history in the program folder: one section per page.
constexpr char kHistoryFile[] = "History.ini";
constexpr char kKeyFunctions[] = "Functions";
constexpr char kValuesSuffix[] = "#0";

// What a page is saved as: the entries of the original Save As type list.
constexpr int kSaveWebArchive = 1;
constexpr int kSaveText = 3;
}
