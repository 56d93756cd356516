#pragma once
// The five-way question before saving several files: Yes, Yes to all, No, No to all, Cancel.
#include <QDialog>

class CChoiceDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChoiceDlg(const QString& message, QWidget* parent = nullptr);
    // IDOK for Yes, IDCANCEL for the four others.
    int DoModal();
    // 6 Yes, 1 Yes to all, 7 No, 0 No to all, 2 Cancel (also the close box).
    int GetChoice() const { return m_choice; }

    void reject() override;

private:
    void End(int choice);

    QString m_message;
    short m_choice = 6;
};
