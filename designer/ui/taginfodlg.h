#pragma once
// The "Web Menu Info" notice shown after a menu was added to a page; its check
// box stops it for good ("General"/"HideTagInfo").
#include <QDialog>

class QCheckBox;

class CTagInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTagInfoDlg(QWidget* parent = nullptr);
    int DoModal();
    void accept() override;

private:
    QCheckBox* m_hide;
};

// The notice after a web menu was added to a page, unless the user stopped it
// ("General"/"HideTagInfo" present, whatever its value).
void ShowWebMenuInfo(QWidget* parent);
