#pragma once
// Insert Solution: the snippet library as a tree, the selected solution's
// description, and its three steps into the active code window: A copies its
// resources next to the page, B inserts its head code before "</head>", C inserts
// its object code at the caret.
#include <QDialog>

class CETreeCtrl;
class CLinkLabel;
class QPlainTextEdit;
class QPushButton;

class CInsertSolutionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInsertSolutionDlg(QWidget* parent = nullptr);
    QString GetSolutionBase() const;
    CETreeCtrl* Tree() const { return m_tree; }

    void OnSelChanged();
    void OnSeeDemo();
    void OnViewResources();
    void OnCopy();
    void OnLocateHead();
    void InsertCode(bool head);

private:
    void SetStepColour(CLinkLabel* label, bool available);

    QString m_library;
    CETreeCtrl* m_tree;
    QPlainTextEdit* m_description;
    QPushButton* m_demo;
    QPushButton* m_copy;
    QPushButton* m_viewResources;
    QPushButton* m_locateHead;
    QPushButton* m_insertHead;
    QPushButton* m_insertObject;
    CLinkLabel* m_stepA;
    CLinkLabel* m_stepB;
    CLinkLabel* m_stepC;
};
