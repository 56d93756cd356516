#pragma once
// "ASCII Character Codes": a chart of codes 0 to 127 or 128 to 255, one button
// switching between the two halves.
#include <QDialog>

class QLabel;
class QPushButton;

class CASCIIDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 29001, IDC_LOWER = 1078, IDC_SWITCH = 1079, IDC_UPPER = 1080 };

    explicit CASCIIDlg(QWidget* parent = nullptr);

    // The chart of codes first to first + 127 as a picture.
    static QPixmap RenderChart(int first);

private:
    void OnSwitch();

    QLabel* m_lower;
    QLabel* m_upper;
    QPushButton* m_switch;
};
