#pragma once
// Command and control ids of the Project pane's file tree.
namespace filetree {
enum : int {
    IDR_TREE_MENU = 114, // 0 an item is selected, 1 nothing is selected, 2 never shown
    ID_TREE_RENAME = 32771,
    ID_TREE_DELETE = 32772,
    ID_TREE_PROPERTIES = 32773,
    ID_TREE_OPEN = 57601,
    ID_TREE_REFRESH = 33642,
    ID_TREE_OPEN_IN_EDITOR = 33643,
    ID_TREE_CHANGE_SITE = 33644,
    ID_TREE_GET = 33645,
    ID_TREE_PUT = 33646,

    IDD_FILE_PROPERTIES = 28320,
    IDC_PROP_NAME = 1201,
    IDC_PROP_FOLDER = 1202,
    IDC_PROP_TYPE = 1203,
    IDC_PROP_SIZE = 1204,
    IDC_PROP_CREATED = 1205,
    IDC_PROP_MODIFIED = 1206,
    IDC_PROP_ACCESSED = 1207,
    IDC_PROP_OWNER = 1208,
    IDC_PROP_PERMISSIONS = 1209,
};
}
