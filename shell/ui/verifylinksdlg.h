#pragma once
// The "Verify links" window: starts a check of a site, shows the results as they
// come, writes the report and finds a link in the page source. Modeless; Close only
// hides it after every spider thread has ended.
#include "shell/linkcrawler.h"
#include "shell/linkverifysettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class CGetDirButton;

class CVerifyLinksDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVerifyLinksDlg(QWidget* parent = nullptr);
    ~CVerifyLinksDlg() override;

    CLinkCrawler& Crawler() { return m_crawler; }

    void OnOK();
    void OnCancel();
    void OnStopAllThreads();
    void OnLocateLink();
    void OnOpenForEditing();
    void OnOptions();
    void SaveReport();

protected:
    void reject() override { OnCancel(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Starts the check of address; false (after a message) when no spider thread runs.
    bool OnNewJob(const QString& address);
    void OnAddressEdit(const QString& text);
    void OnAddressChosen();
    // The spider threads' reports.
    void OnLinkChecked(const CLinkResult& result);
    void OnShowURL(const QString& address);
    void OnStatusText(const QString& text);
    void OnURLCount(int total);
    void UpdateThreadCount(int running);
    void OnSpiderDone();
    void OnContextMenu(const QPoint& pos);
    void OnContextCommand(int id);
    void OpenInBrowser(const QString& address);
    // The local copy of the address box's page; empty (after a message) when none.
    QString GetLocalFileOfAddress();
    // The window's settings: loaded when it is made, saved (with the file) when it closes.
    void LoadSettings();
    void SaveSettings();

    CLinkVerifierSettingsOwner* m_settings;
    CLinkCrawler m_crawler;
    QComboBox* m_address = nullptr;
    QTreeWidget* m_results = nullptr;
    QLabel* m_urlCount = nullptr;
    QLabel* m_connection = nullptr;
    QLabel* m_thread = nullptr;
    QLabel* m_threadCount = nullptr;
    QLineEdit* m_localFolder = nullptr;
    QLineEdit* m_reportFolder = nullptr;
    QLineEdit* m_reportFile = nullptr;
    QCheckBox* m_sameReport = nullptr;
    QSpinBox* m_redirects = nullptr;
    int m_check = -1; // results of other checks are not shown
    CGetDirButton* m_localPick = nullptr;
    CGetDirButton* m_reportPick = nullptr;
};

// The report options (modal).
class CLinkOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // Shows and sets the report options of the verifier's settings.
    CLinkOptionsDlg(CLinkVerifierSettingsOwner* settings, QWidget* parent);
    void accept() override;

private:
    CLinkVerifierSettingsOwner* m_settings;
};

// Wires Build > Verify Links: each use replaces the previous window.
void InstallLinkVerifier();
CVerifyLinksDlg* GetLinkVerifier();
