#pragma once
// "Add & Edit Tools": the user's tools in file order, with their command,
// arguments, initial folder and switches. Update, New, Delete and Close with Yes
// rewrite the whole file; moves change only the list until the next save.
#include "langtools/exetool.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CAddToolsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAddToolsDlg(QWidget* parent = nullptr);
    int DoModal();

    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnUpdate();
    void OnCancelUpdate();
    void OnMove(int controlId);
    void OnEditScript();
    void OnClose();
    const CExeToolMgr& Tools() const { return m_tools; }

    void reject() override { OnClose(); }

private:
    QPushButton* Button(int id, const QString& text);
    void OnSelectionChanged();
    void LoadFields();
    void StoreFields();
    void Save();
    void UpdateControls();
    void FillList(int select);
    void ShowMacroMenu(int controlId);
    void OnBrowseCommand();
    void OnBrowseFolder();
    int Selected() const;

    CExeToolMgr m_tools;
    bool m_editing = false;
    QListWidget* m_list;
    QLineEdit* m_command;
    QLineEdit* m_arguments;
    QLineEdit* m_folder;
    QCheckBox* m_useOutput;
    QCheckBox* m_useScript;
};
