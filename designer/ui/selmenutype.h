#pragma once
// The "Add Web menu" dialog: a top menu (kind 0) or a left-side menu (kind 1).
#include <QDialog>

class QRadioButton;

class CSelMenuType : public QDialog {
    Q_OBJECT
public:
    explicit CSelMenuType(QWidget* parent = nullptr);
    int DoModal();
    // After OK: 0 top menu, 1 left-side menu.
    int MenuKind() const { return m_kind; }
    void accept() override;

private:
    QRadioButton* m_top;
    QRadioButton* m_left;
    int m_kind = 0;
};
