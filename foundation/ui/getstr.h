#pragma once
// A one-line text prompt whose caption is the question; OK only while the text is not empty.
#include <QDialog>

class QLineEdit;
class QPushButton;

class CGetStr : public QDialog {
    Q_OBJECT
public:
    CGetStr(const QString& prompt, const QString& text, QWidget* parent = nullptr);
    // IDOK or IDCANCEL, through the prompt service.
    int DoModal();
    // After OK what the user typed; after Cancel the initial text.
    QString GetText() const { return m_text; }

    void accept() override;

private:
    void OnInitDialog();
    void OnChangeText();

    QPushButton* m_ok;
    QLineEdit* m_edit;
    QString m_text;
    QString m_prompt;
};
