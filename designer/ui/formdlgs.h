#pragma once
// The form element dialogs of both editors: each collects one element's
// properties and, on OK, builds its markup (GetHTML); Cancel yields none. No
// dialog reads or writes settings: every run starts from the defaults.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Whether RunFormElementDialog serves the command (Form, Button, Check Box,
// Radio Button, List / Menu, Text Field, Hidden Field).
bool ProvidesFormElementDialog(int commandId);
// Runs the command's dialog modally; its markup after OK, empty on Cancel or for
// other commands.
QByteArray RunFormElementDialog(int commandId, QWidget* parent);

// Common to the dialogs: OK runs Accept, which builds the markup and closes, or
// leaves the dialog open when the values are refused.
class CFormElementDlg : public QDialog {
public:
    // The dialog through the prompt service; IDOK or IDCANCEL.
    int DoModal();
    QString GetHTML() const { return m_html; }

protected:
    CFormElementDlg(int id, const QString& title, QWidget* parent);
    // Lays out the rows added so far and the OK and Cancel buttons.
    void Finish();
    QLineEdit* AddEdit(int id, const QString& label, const QString& text = QString());
    QCheckBox* AddCheck(int id, const QString& text, bool checked = false);
    // Builds m_html from the controls; false keeps the dialog open.
    virtual bool Accept() = 0;
    virtual void Opening() {}

    class QFormLayout* m_form;
    QString m_html;
};

class CFormPropDlg : public CFormElementDlg {
public:
    explicit CFormPropDlg(QWidget* parent = nullptr);

private:
    bool Accept() override;
    QLineEdit* m_name;
    QLineEdit* m_action;
    QLineEdit* m_method;
};

class CFormButtonDlg : public CFormElementDlg {
public:
    explicit CFormButtonDlg(QWidget* parent = nullptr);

private:
    bool Accept() override;
    int Kind() const;
    QLineEdit* m_name;
    QLineEdit* m_label;
    QRadioButton* m_kinds[3];
};

class CCheckboxPropDlg : public CFormElementDlg {
public:
    explicit CCheckboxPropDlg(QWidget* parent = nullptr);

private:
    bool Accept() override;
    QCheckBox* m_checked;
    QLineEdit* m_name;
    QLineEdit* m_value;
};

class CRadioPropDlg : public CFormElementDlg {
public:
    explicit CRadioPropDlg(QWidget* parent = nullptr);

private:
    bool Accept() override;
    QLineEdit* m_group;
    QLineEdit* m_value;
    QCheckBox* m_selected;
};

class CFormTextDlg : public CFormElementDlg {
public:
    explicit CFormTextDlg(QWidget* parent = nullptr);

private:
    bool Accept() override;
    QCheckBox* m_password;
    QLineEdit* m_name;
    QLineEdit* m_text;
    QLineEdit* m_chars;
    QLineEdit* m_lines;
};

class CFormHiddenDlg : public CFormElementDlg {
public:
    explicit CFormHiddenDlg(QWidget* parent = nullptr);

private:
    bool Accept() override;
    QLineEdit* m_name;
    QLineEdit* m_value;
};

// One option of a list / menu: its text, value and selected flag.
class CMenuItemDlg : public QDialog {
public:
    explicit CMenuItemDlg(QWidget* parent = nullptr);
    // Shows the fields; on OK they hold the user's entries.
    int DoModal();

    QString m_strItem = QStringLiteral("item");
    QString m_strValue;
    bool m_bSelected = false;

private:
    QLineEdit* m_item;
    QLineEdit* m_value;
    QCheckBox* m_selected;
};

class CFormMenuDlg : public CFormElementDlg {
public:
    explicit CFormMenuDlg(QWidget* parent = nullptr);

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnUp();
    void OnDown();
    void OnMultiple();

private:
    bool Accept() override;
    void Opening() override;
    QTreeWidgetItem* Current() const;
    void Select(QTreeWidgetItem* item);
    void Move(int by);
    void AfterEdit(QTreeWidgetItem* row);

    QLineEdit* m_name;
    QLineEdit* m_height;
    QCheckBox* m_multiple;
    QTreeWidget* m_list;
};
