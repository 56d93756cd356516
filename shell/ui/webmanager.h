#pragma once
// "Manage websites": the list of the user's sites with New, Edit, Delete and Open
// site in project pane; and "Website Settings", the values of one site. Every
// change is saved to the settings file at once.
#include <QDialog>
#include <QList>
#include <QPair>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CWebManager : public QDialog {
    Q_OBJECT
public:
    explicit CWebManager(QWidget* parent = nullptr);
    int DoModal();

    void OnSelChangeSites();
    void OnNewSite();
    void OnEditSite();
    void OnDeleteSite();
    void OnOpenSite();
    // Enter does not close the manager; Close and Escape do.
    void accept() override {}

private:
    void OnInitDialog();
    // Adds the name where the list's case-insensitive order puts it; its row.
    int InsertSorted(const QString& name);

    QListWidget* m_list;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_open;
    QString m_site;
};

class CWebsiteSettingsDlg : public QDialog {
    Q_OBJECT
public:
    CWebsiteSettingsDlg(const QString& site, QWidget* parent = nullptr);
    int DoModal();
    void accept() override;

private:
    void OnInitDialog();

    QString m_site;
    QList<QPair<QLineEdit*, const char*>> m_fields;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_passive = nullptr;
};
