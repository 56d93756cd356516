#pragma once
// The file tree's Properties: name, folder, kind, size, dates, owner and
// permissions of one file or folder, read when the dialog is made.
#include <QDialog>

class CFilePropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CFilePropertiesDlg(const QString& path, QWidget* parent = nullptr);
};
