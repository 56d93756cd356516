#pragma once
// A notice with OK, Cancel and a "Do not show this message again" check box whose
// state the caller reads afterwards, after Cancel too.
#include <QDialog>

class QCheckBox;
class QLabel;

class CZVMessage : public QDialog {
    Q_OBJECT
public:
    // Caption and the two texts as string-table ids.
    CZVMessage(int captionId, int textId, int secondTextId, QWidget* parent = nullptr);
    CZVMessage(const QString& caption, const QString& text, const QString& secondText, QWidget* parent = nullptr);
    int DoModal();
    // 1 when the box was ticked.
    int GetCheck() const { return m_check; }
    void SetCheck(int check);

    void accept() override;
    void reject() override;

private:
    void Build();
    void UpdateData();

    int m_check = 0;
    QString m_text, m_secondText, m_caption;
    QCheckBox* m_box = nullptr;
};
