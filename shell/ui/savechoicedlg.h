#pragma once
// The Save-changes question of Close All: Yes, No, Yes to all, No to all, Cancel.
// Each button's objectName is the choice it stands for.
#include <QDialog>

class CSaveChoiceDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { NoToAll = 0, YesToAll = 1, Cancel = 2, Yes = 6, No = 7 };

    CSaveChoiceDlg(const QString& message, QWidget* parent);
    // The button that closed the dialog; Cancel when it was closed otherwise.
    int GetChoice() const { return m_choice; }

private:
    int m_choice = Cancel;
};
