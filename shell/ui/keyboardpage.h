#pragma once
// The Keyboard page of the Customize dialog: every command of the menus with its
// keys, and the registered commands that stand in no menu under "Keys only"; a new key is typed into the key field, which shows the command that has
// it now; Assign asks before it takes a key from another command; Remove drops the
// chosen key; Reset brings back the program's first keys. Nothing changes before
// Apply or OK.
#include "platform/ui/customizepage.h"
#include "shell/ui/shortcuttable.h"

class QKeySequenceEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class CCustomizeManager;
class CMainFrame;

class CKeyboardPage : public CCustomizePage {
    Q_OBJECT
public:
    CKeyboardPage(CMainFrame* frame, CCustomizeManager* manager);

    void PreparePage() override;
    bool ApplyPage() override;

    // The command's name as its menu item shows it, without '&', "..." and key hint.
    QString CommandName(int id) const;

private:
    void FillCommands();
    // Registered commands with no menu item, under "Keys only".
    void AddKeysOnly();
    QString KeysOnlyName(int id) const;
    void ShowCommandKeys();
    void ShowKeyOwner();
    void OnAssign();
    void OnRemove();
    void OnReset();
    int CurrentCommand() const;
    void RefreshKeysColumn();

    CMainFrame* m_frame;
    CCustomizeManager* m_manager;
    CShortcutTable m_table;
    QTreeWidget* m_commands;
    QListWidget* m_current;
    QKeySequenceEdit* m_newKey;
    QLabel* m_assignedTo;
    QPushButton* m_assign;
    QPushButton* m_remove;
};
