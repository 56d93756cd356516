#pragma once
// The About box: the program's title and version, its maker, the libraries it
// stands on, and two links (web site and mail).
#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    QLabel* m_web;
    QLabel* m_mail;
};
