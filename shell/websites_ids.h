#pragma once
// Dialog and control ids of the web-site manager, the site settings and the
// Local Server dialog.
enum : int {
    IDD_WEB_MANAGER = 211,
    IDC_SITE_LIST = 1143,
    IDC_NEW_SITE = 1140,
    IDC_EDIT_SITE = 1066,
    IDC_DELETE_SITE = 1084,
    IDC_OPEN_SITE = 1155,

    IDD_WEBSITE_SETTINGS = 212,
    IDC_SITE_NAME = 1069,
    IDC_SITE_ROOT_FOLDER = 1144,
    IDC_SITE_URL = 1148,
    IDC_SITE_FTP_HOST = 1146,
    IDC_SITE_HOST_FOLDER = 1147,
    IDC_SITE_USER = 1027,
    IDC_SITE_PASSWORD = 1149,
    IDC_SITE_RETRIES = 1150,
    IDC_SITE_RETRY_DELAY = 1151,
    IDC_SITE_PORT = 1152,
    IDC_SITE_PASSIVE = 1153,

    IDD_LOCAL_SERVER = 213,
    IDC_SERVER_ROOT = 1001,
    IDC_SERVER_BROWSE = 1154,
};
