#pragma once
// Chooses a file of one folder (files matching a pattern) with a preview of its
// text; the caller acts on the result: Run, Edit or New. Delete works in place.
#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;

class CDirList : public QDialog {
    Q_OBJECT
public:
    CDirList(const QString& title, const QString& prompt, const QString& pattern, const QString& folder,
             QWidget* parent = nullptr);
    int DoModal();
    // 1 Run, 100 Edit, 101 New, 2 Cancel.
    int GetResult() const { return m_result; }
    QString GetSelectedName() const { return m_selected; }

    void UpdatePreview();
    void OnDelete();

private:
    void OnInitDialog();
    void End(int result);
    QString PathOf(const QString& name) const;

    QListWidget* m_list;
    QPlainTextEdit* m_preview;
    QLabel* m_promptLabel;
    QString m_selected;
    int m_result = 2;
    QString m_title, m_prompt, m_folder, m_pattern;
};
