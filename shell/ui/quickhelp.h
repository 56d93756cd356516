#pragma once
// The quick help popup: a small floating window showing the short page
// "Bin/QuickHelp/<word>.htm" of the program folder for the command just used,
// unless quick help is switched off. Made hidden with the frame and kept; its
// geometry is saved with the workspace.
#include "foundation/app/frameroles.h"
#include "shell/toolwindowsettings.h"

#include <QDialog>

class QTextBrowser;
class CMainFrame;

class CQuickHelp : public QDialog, public IQuickHelp {
    Q_OBJECT
public:
    explicit CQuickHelp(CMainFrame* frame);

    static CQuickHelp* Install(CMainFrame* frame);

    // Shows the word's page unless the option "Do not Show QuickHelp" is on.
    void ShowQuickHelp(const QString& word) override;
    // Shows the word's page; a hidden window is shown, a visible one is not raised.
    void ShowWord(const QString& word);
    void SaveGeometry();
    QTextBrowser* GetBrowser() const { return m_browser; }
    // Its settings: read when the window is made, written by SaveGeometry.
    CQuickHelpSettingsOwner* Settings() const { return m_settings; }
    QString GetCurrentWord() const { return m_word; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CMainFrame* m_frame;
    QTextBrowser* m_browser;
    CQuickHelpSettingsOwner* m_settings;
    QString m_word;
    // No place was stored: the first showing looks for a free corner.
    bool m_defaultPlace = false;
};
