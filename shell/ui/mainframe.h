#pragma once
// The main window: menu bar, toolbars, style bar, status bar, the Info and Project
// panes, the options read at start and the link endpoint. Its timers, error jumps
// and AutoScripts are small classes of their own; the debugger and the commands of
// other windows reach it through CMainFrameHooks.
#include "foundation/app/applink.h"
#include "foundation/app/frameroles.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"
#include "shell/errhandler.h"
#include "shell/frameoptions.h"
#include "shell/cordaxfilewatcher.h"
#include "shell/ui/autoscripts.h"
#include "shell/ui/errorjumps.h"
#include "shell/ui/frametimers.h"

#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QSplashScreen;
class QStatusBar;
class QTimer;
class QToolBar;
class CBuildList;
class CCustomizeManager;
class CEditorSettingsOwner;
class CEFilesList;
class CInfoTabBar;
class CProjTabBar;
class CRecoveryKeeper;
class CStyleBar;
class CMainFrame;

// Set by other parts of the program at start-up, before the main frame is created;
// each may stay empty.
struct CMainFrameHooks {
    // The debugger: its state for the close handler, the attach to the loaded page
    // after the companion browser's page-loaded message, and the stop of its
    // disconnect message.
    std::function<bool()> isDebuggerConnected;
    std::function<bool()> isDebuggerAtBreak;
    std::function<void(CMainFrame*)> attachToLoadedPage;
    std::function<void(CMainFrame*)> stopDebugging;
    // Commands whose windows belong to other parts of the program (web sites, local
    // server, link verifier, template chooser, component installer, ASCII
    // table, Insert Solution before its window exists). False when not handled.
    std::function<bool(CMainFrame*, int command)> command;
};
CMainFrameHooks& MainFrameHooks();

class CMainFrame : public CMDIFrameWnd,
                   public IActiveWindow,
                   public IStatusBar,
                   public IStyleBar,
                   public IDocumentFolderList,
                   public IFileWatcher,
                   public IToolOutput {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds everything; false when a bar or pane cannot be made.
    bool Create();

    // The roles the frame plays for the rest of the program (frameroles.h).
    CView* GetActiveView() override;
    CDocument* GetActiveDocument() override;
    void SetStatusText(const QString& text) override;
    QString GetStyleBarFontName() override;
    int GetStyleBarBlockFormatIndex() override;
    int GetStyleBarFontSize() override;
    QString GetStyleBarBlockFormat();
    void ShowOutputTab() override;
    void ShowDocumentFolder(const QString& folder) override;
    bool RunToolFilterScript(const QByteArray& text, const QString& path) override;

    // The pane lists and the error list.
    CBuildList* GetOutputList() const;
    CBuildList* GetFunctionsListBox() const;
    CEFilesList* GetDocDirList() const;
    CErrHandler& GetErrHandler() { return m_errors; }

    CFrameOptions& Options() { return m_options; }
    // The program's editor settings (editorsettings.h): loaded once at start-up from
    // the settings and Keywords.ini; the code views follow their changes.
    CEditorSettingsOwner* EditorSettings() const { return m_editorSettings; }
    QToolBar* GetToolBar(int controlId) const;
    CStyleBar* GetStyleBar() const { return m_styleBar; }
    CInfoTabBar* GetInfoPane() const { return m_infoPane; }
    CProjTabBar* GetProjectPane() const { return m_projectPane; }
    QLabel* GetStatusPane(int id) const { return m_statusPanes.value(id); }
    LinkWindow GetLinkWindow() const { return m_link.Window(); }
    QString GetLinkEndpoint() const;

    CFrameTimers& Timers() { return m_timers; }
    // The string-table title ("Quarn" without one): the caption and the profile's key.
    static QString ProgramTitle();
    // The Customize dialog, the keys of the commands, the toolbars' stored state.
    CCustomizeManager* GetCustomizeManager() const { return m_customize; }

    // Windows owned by the frame, by dialog resource id (page viewer, Resource
    // Manager, Watch, Insert Solution, QuickHelp); set by whoever creates them.
    void SetOwnedWindow(int dialogId, QWidget* window);
    QWidget* GetOwnedWindow(int dialogId) const { return m_ownedWindows.value(dialogId); }

    CErrorJumps& ErrorJumps() { return m_errorJumps; }
    CAutoScripts& AutoScripts() { return m_autoScripts; }
    void OnFileOpenDialog();
    // Sends a command through the frame's routing as the menu would (tests, the lists).
    bool SendCommand(int id) { return ExecuteCommand(id); }
    // The folder of the active code or designer document, with a trailing '/'.
    QString GetCurrentDocumentFolder();
    bool GoToFunction(const QString& entry);
    // Opens the tracing example (Debugger/RolloverSound.htm of the program folder)
    // in the editor and shows it in the page viewer.
    void OpenDebuggerSample();

    // A message of the inter-program link; always answered nonzero.
    quint32 OnCopyData(quint32 code, const QByteArray& text, LinkWindow sender);
    // Restores a minimised window and brings it to the front with the focus.
    void BringWindowForward();

    void OnIdle() override;

    // The workspace kept between runs (frameworkspace.cpp): the layout while the
    // frame is created, the documents and recent files at start-up, everything but
    // the recent files at close, the recent files when the frame goes.
    void LoadWorkspace();
    void OpenLastWorkspace();
    // Writes the workspace and the settings; what could not be written, one line a
    // file with the reason.
    QStringList SaveWorkspace();
    void SaveRecentFiles();
    QByteArray GetDockState();
    bool SetDockState(const QByteArray& state);

    // Files changed on disk by other programs: the documents register their files
    // here; a change reloads the code views showing that path (Reload Modified Files).
    void WatchFile(const QString& path, bool add) override;
    void OnFileChanged(unsigned flags, const QString& path);
    CCordaxFileWatcher& GetFileWatcher() { return *m_watcher; }

    // The end of the session without questions (SIGTERM, SIGHUP): the workspace is
    // stored, modified texts are kept for the next start, and what this copy made
    // in the runtime folder goes; then the program ends.
    void EndSession();
    bool IsEndingSession() const { return m_endingSession; }
    // The session manager asks before it ends the session: the save prompt of every
    // modified document. False when the user cancelled (the session stays).
    bool AnswerSessionCommit();
    // Offers the texts kept by an earlier session (ended, killed or crashed); Yes
    // opens them as modified documents under their own paths, and their copies stay
    // until they are saved or discarded; No removes them.
    void OfferRecoveredDocuments();
    // Keeps copies of the modified documents while the user works (made on first use).
    CRecoveryKeeper& RecoveryKeeper();

    // A callback for the first paint of the window (start-up measurements).
    void SetFirstPaintCallback(std::function<void()> callback) { m_firstPaint = std::move(callback); }

signals:
    // Every inter-program message as it arrives (the program's trace records them).
    void linkMessageReceived(quint32 code, const QString& text);
    // The start-up timer's work is done: documents, recent files, kept texts.
    void startupFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The message pane's text of the previous command (a run's or a check's result)
    // does not stay to describe the next one.
    void OnCommandStarting(int id) override;
    void OnMenuBarChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files dropped on the window open through the application.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class CPageViewerCommands; // maps the viewer's commands into the frame
    friend class CSendMailCommand; // maps File/Send E-mail into the frame
    friend class CResourceBrowser; // maps View/Resource Manager into the frame
    bool CreateToolBars();
    bool CreateStatusBar();
    void CreatePanes();
    void DockBars();
    void MapFrameCommands();
    void MapPaneListCommands();
    void OnTimer(int id);
    // The CAP, NUM and SCRL panes show the keyboard's lock states.
    void UpdateLockKeyPanes();
    void OnStartupTimer();
    void OnToggle(int id);
    void OnHelpManual(int id);
    void OnMakerPage(int id);

    CFrameOptions m_options;
    CEditorSettingsOwner* m_editorSettings = nullptr;
    CErrHandler m_errors;
    QMap<int, QToolBar*> m_toolBars;
    CStyleBar* m_styleBar = nullptr;
    CCustomizeManager* m_customize = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QMap<int, QLabel*> m_statusPanes;
    CInfoTabBar* m_infoPane = nullptr;
    CProjTabBar* m_projectPane = nullptr;
    QPointer<QSplashScreen> m_splash;
    CFrameTimers m_timers{this, [this](int id) { OnTimer(id); }};
    CErrorJumps m_errorJumps{*this};
    CAutoScripts m_autoScripts{this};
    CAppLink m_link;
    QMap<int, QPointer<QWidget>> m_ownedWindows;
    std::function<void()> m_firstPaint;
    std::unique_ptr<CCordaxFileWatcher> m_watcher;
    bool m_recentFilesLoaded = false;
    bool m_endingSession = false;
    CRecoveryKeeper* m_keeper = nullptr;
    QPointer<CMDIChildWnd> m_activateOnWindowActivation;
    // Documents the user chose not to save when the session manager asked.
    QList<QPointer<CDocument>> m_declinedAtCommit;
};

// The main frame of the running program, or nullptr.
CMainFrame* GetShellMainFrame();
