#pragma once
// A small captionless popup with one arrow button; a click sends the command
// 1324 to the window that owns it.
#include <QDialog>

class CBmpBtn;
class CCmdTarget;

class CCaptionDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 339, IDC_BUTTON = 1121, ID_COMMAND = 1324 };
    // target receives the command; without one only the signal tells of the click.
    explicit CCaptionDlg(QWidget* parent = nullptr, CCmdTarget* target = nullptr);
    CBmpBtn* Button() const { return m_button; }

signals:
    void commandSent(int id);

private:
    CBmpBtn* m_button;
    CCmdTarget* m_target;
};
