#pragma once
// "Local Server": the root folder that the user's local web server serves. Files
// below it are shown in the browser through http://localhost/ (View in Browser -
// localhost, the tool macro $(LocalhostFilePath)).
#include <QDialog>

class QLineEdit;
class CGetDirButton;

class CLocalServerDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLocalServerDlg(QWidget* parent = nullptr);
    int DoModal();
    // Stores the root folder (an empty one removes the setting) and saves.
    void accept() override;

private:
    QLineEdit* m_root;
    CGetDirButton* m_browse;
};
