#pragma once
// New-document templates: File/Save as Template... stores the active document in
// the program's "Template" folder with a description kept in "Template.ini"; File/
// New from Template... picks one of them for a new document.
#include "foundation/settings/inifile.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The template folder ("Template" in the program folder, ending in '/') and the
// description list ("Template.ini" in the program folder, section "Description").
QString DocTemplateFolder();
QString DocTemplateDescriptionFile();
QStringList ListDocTemplates();

class CSaveAsTemplate : public QDialog {
    Q_OBJECT
public:
    explicit CSaveAsTemplate(QWidget* parent = nullptr);
    int DoModal();
    QString GetName() const { return m_name; }
    QString GetDescription() const { return m_description; }
    CIniFile& Store() { return m_store; }
    void accept() override;

private:
    void OnSelChange();
    QLineEdit* m_nameEdit;
    QListWidget* m_list;
    QPlainTextEdit* m_descriptionEdit;
    QPushButton* m_ok;
    QString m_name;
    QString m_description;
    CIniFile m_store;
};

class CSelTemplateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSelTemplateDlg(QWidget* parent = nullptr);
    int DoModal();
    // After OK the chosen file name, empty when none is selected.
    QString GetSelected() const { return m_selected; }
    void accept() override;

private:
    QListWidget* m_list;
    QLabel* m_description;
    QString m_selected;
    CIniFile m_store;
};

// Save as Template for a document: on OK saves it into the template folder (it
// then is the template's document) and records the description. False when
// cancelled or the save failed.
class CDocument;
bool SaveDocumentAsTemplate(CDocument* doc, QWidget* parent);
// New from Template: runs the chooser; on OK the chosen template (full path, or
// empty for none) becomes the pending template of the next new code view. False on Cancel.
bool ChooseNewDocumentTemplate(QWidget* parent);
