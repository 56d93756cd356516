#pragma once
// The notice shown when a page cannot be handed to the sibling program Fennic:
// the link failed, with a link to where Fennic can be downloaded.
#include "foundation/app/applink.h"

#include <QDialog>

class CLinkLabel;

enum : int {
    IDD_FNC = 155,
    IDC_FNC_DOWNLOAD = 1049,
};

// Where the download link points: Settings.ini "General" "FennicDownload", else the maker's page.
QString FennicDownloadAddress();

class CFNCDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFNCDlg(QWidget* parent = nullptr);
    int DoModal();

private:
    CLinkLabel* m_link = nullptr;
};

// Asks Fennic to open the file, starting it when it does not run; when that fails
// the notice runs modally. True when Fennic took the file.
bool HandToFennic(const QString& path, LinkWindow sender);
