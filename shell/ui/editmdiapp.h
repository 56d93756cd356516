#pragma once
// The application object: start-up (single instance, the two document templates,
// the main frame, the file named on the command line), the one entry through which
// files reach an editor window, switching a file between the two editors, and the
// ".js" association.
#include "platform/ui/doctemplate.h"
#include "platform/ui/winapp.h"
#include "shell/workspace.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class CMainFrame;
class CTerminationSignals;

class CEditMDIApp : public CWinApp {
    Q_OBJECT
public:
    // How the templates make their documents, frames and views; the defaults are
    // plain placeholders until the editors install their own classes.
    struct TemplateClasses {
        CDocTemplate::DocFactory document;
        CDocTemplate::ViewFactory view;
    };
    static TemplateClasses& CodeEditorClasses();
    static TemplateClasses& DesignerClasses();

    CEditMDIApp();
    ~CEditMDIApp() override;

    // Start-up with the program's arguments (without the program name). False ends
    // the program: either start-up failed or the file went to the running copy
    // (HandedOver).
    bool InitInstance(const QStringList& args);
    bool HandedOver() const { return m_handedOver; }
    int ExitInstance();
    // The end of the session: SIGTERM and SIGHUP end the program as the close box
    // would, without questions; the session manager's request to commit asks about
    // modified documents. Only the program installs them, once its frame exists.
    void InstallSessionHandlers();
    // The document of the last file named on the command line, while it is open.
    CDocument* GetCommandLineDocument() const;

    CDocument* OpenDocumentFile(const QString& path) override;
    // The template whose document name is docName opens the path (a new document
    // when empty); an open document of that path is activated instead.
    CDocument* OpenWithTemplate(const QString& docName, const QString& path) override;
    void OnFileNew() override;
    void OnAppAbout();

    // The ".js" association for this program file.
    bool RegisterJsFileType();
    bool IsJsFileTypeRegistered();

    CMainFrame* GetMainFrame() const;

    // The framework's recent-file list (File menu): documents add their paths when
    // they take them, the main frame fills it from the history at start-up.
    void AddToRecentFileList(const QString& path) override;
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    void UpdateRecentFileMenu();

    // The files a command line names: every argument that is not an option, made
    // absolute against this process's folder, in their order.
    static QStringList FilesFromCommandLine(const QStringList& args);

    QString m_strLastPath;  // the path last asked to open; read by the designer
    int m_bAspFile = 0;     // the last opened path contains ".asp"

signals:
    // A file reached an editor window through OpenDocumentFile (opened or activated).
    void documentOpened(const QString& path);

private:
    void OnOpenRecentFile(int id);

    bool m_handedOver = false;
    CRecentFileList m_recentFiles{4};
    QPointer<CDocument> m_commandLineDoc;
    bool m_sessionHandled = false;
    std::unique_ptr<CTerminationSignals> m_signals;
};

// The application object, or nullptr.
CEditMDIApp* GetEditApp();
