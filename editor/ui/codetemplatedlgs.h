#pragma once
// The code-template picker (Insert/Code template) and the manager (Insert/Manage
// Code Templates...).
#include <QDialog>

class CPickEdit;
class CPickList;
class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class ToolsPickDLG : public QDialog {
    Q_OBJECT
public:
    explicit ToolsPickDLG(QWidget* parent = nullptr);
    int DoModal();
    // After OK the chosen title, empty without a selection.
    QString GetChosen() const { return m_chosen; }
    void accept() override;

private:
    CPickEdit* m_edit;
    CPickList* m_list;
    QString m_chosen;
};

class CDlgEditTemplate : public QDialog {
    Q_OBJECT
public:
    // initialText: the view's selection, offered as a new template.
    explicit CDlgEditTemplate(const QByteArray& initialText, QWidget* parent = nullptr);
    int DoModal();
    void reject() override;

    // Inserts the template of that title at the edit box's caret, fields asked first.
    void InsertSnippet(const QString& title);

private:
    void OnInitDialog();
    void OnSelChange();
    void OnNew();
    void OnUpdate();
    void OnDelete();
    void OnConfirmDelete();
    void OnTest();
    void OnPropertyTemplate();
    void OnSetCursor();
    void SaveQuestion();
    bool WriteCurrent();
    void LoadTitle(const QString& title);
    // Asks for a new title until it is unused; empty when cancelled.
    QString AskNewTitle();
    void SelectTitle(const QString& title);
    QString SelectedTitle() const;
    void RefreshEnabling();

    QListWidget* m_list;
    QPlainTextEdit* m_code;
    QCheckBox* m_confirm;
    QPushButton* m_update;
    QPushButton* m_delete;
    QByteArray m_initialText;
    QString m_currentFile;
    bool m_modified = false;
    bool m_loading = false;
};
