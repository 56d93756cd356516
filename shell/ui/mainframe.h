#pragma once
// The main window: menu bar, toolbars, style bar, status bar, the Info and Project
// panes, the options read at start, the link endpoint and the timers. Windows and
// work that belong to later parts of the shell reach it through CMainFrameHooks.
#include "foundation/applink.h"
#include "foundation/mainframe.h"
#include "platform/ui/mdiframe.h"
#include "shell/errhandler.h"
#include "shell/frameoptions.h"
#include "shell/cordaxfilewatcher.h"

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
class CEFilesList;
class CInfoTabBar;
class CProjTabBar;
class CStyleBar;
class CMainFrame;

// Set by later parts at start-up, before the main frame is created; each may stay empty.
struct CMainFrameHooks {
    // Modeless windows, created in this order while the frame is created; each
    // creator hands its window to CMainFrame::SetOwnedWindow under its dialog id.
    std::function<void(CMainFrame*)> createPageViewer;
    std::function<void(CMainFrame*)> createResourceManager;
    std::function<void(CMainFrame*)> createWatchWindow;
    std::function<void(CMainFrame*)> createInsertSolution;
    std::function<void(CMainFrame*)> createQuickHelp;
    // Restores window placement, pane sizes, dock state and toolbar visibility.
    std::function<void(CMainFrame*)> loadWorkspace;
    // Tells the debugger which frame receives its break message.
    std::function<void(CMainFrame*)> attachDebugger;
    // The work of a timer tick (277 after it was stopped, 278, 280, 281).
    std::function<void(CMainFrame*, int)> timer;
    // Timer 277: shows the open web site in the file tree; the Resource Manager restores its state.
    std::function<void(CMainFrame*)> showOpenSite;
    std::function<void(CMainFrame*)> restoreResourceManager;
    // The debugger: its state for the close handler, timer 281's attach to the loaded
    // page, and the stop of code 4.
    std::function<bool()> isDebuggerConnected;
    std::function<bool()> isDebuggerAtBreak;
    std::function<void(CMainFrame*)> attachToLoadedPage;
    std::function<void(CMainFrame*)> stopDebugging;
    // The debugger's frame commands (Connect, Break, Continue, the steps, Stop, its
    // help): runs one or fills its update state; false when not the debugger's.
    std::function<bool(CMainFrame*, int id, CCmdTarget::Kind kind, CCmdUI* ui)> debugCommand;
    // Commands whose windows belong to other parts of the program (web sites, local
    // server, link verifier, Customize, template chooser, component installer, ASCII
    // table, Insert Solution before its window exists). False when not handled.
    std::function<bool(CMainFrame*, int command)> command;
    // The page viewer shows the active document; Call runs a page function in it.
    std::function<void(CMainFrame*)> viewCurrentPage;
    std::function<void(CMainFrame*, const QString&)> callScriptFunction;
    // The QuickHelp popup for a topic (quick help is known to be on) and the Functions list.
    std::function<void(CMainFrame*, const QString&)> showQuickHelp;
    std::function<void(CMainFrame*, const QString&)> addFunctionsEntry;
    // Runs when the frame is being destroyed (saving the recent-file history ...).
    std::function<void(CMainFrame*)> destroy;
};
CMainFrameHooks& MainFrameHooks();

class CMainFrame : public CMDIFrameWnd, public IMainFrame {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds everything; false when a bar or pane cannot be made.
    bool Create();

    // IMainFrame
    CView* GetActiveView() override;
    void SetStatusText(const QString& text) override;
    void ShowQuickHelp(const QString& topic) override;
    void AddFunctionsListEntry(const QString& entry) override;
    QString GetStyleBarFontName() override;
    int GetStyleBarBlockFormatIndex() override;
    int GetStyleBarFontSize() override;
    QString GetStyleBarBlockFormat();
    IFunctionsList* GetFunctionsList() override;
    IErrorList* GetErrorList() override { return &m_errors; }
    void ShowOutputTab() override;
    void ShowDocumentFolder(const QString& folder) override;
    bool RunToolFilterScript(const QByteArray& text, const QString& path) override;

    // The pane lists and the error list.
    CBuildList* GetOutputList() const;
    CBuildList* GetFunctionsListBox() const;
    CEFilesList* GetDocDirList() const;
    CErrHandler& GetErrHandler() { return m_errors; }

    CFrameOptions& Options() { return m_options; }
    QToolBar* GetToolBar(int controlId) const;
    CStyleBar* GetStyleBar() const { return m_styleBar; }
    CInfoTabBar* GetInfoPane() const { return m_infoPane; }
    CProjTabBar* GetProjectPane() const { return m_projectPane; }
    QLabel* GetStatusPane(int id) const { return m_statusPanes.value(id); }
    LinkWindow GetLinkWindow() const { return m_link.Window(); }
    QString GetLinkEndpoint() const;

    // Timers by id, one QTimer each; starting a running one restarts it.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsTimerActive(int id) const;
    virtual void OnTimer(int id);

    // Windows owned by the frame, by dialog resource id (page viewer, Resource
    // Manager, Watch, Insert Solution, QuickHelp); set by whoever creates them.
    void SetOwnedWindow(int dialogId, QWidget* window);
    QWidget* GetOwnedWindow(int dialogId) const { return m_ownedWindows.value(dialogId); }

    // Error jumps: the entry "file;line;column" opens the file at the line.
    void JumpToError(const QString& entry);
    // Close All's walk over every document; false when the user cancelled.
    bool CloseAllDocuments();
    void OnFileOpenDialog();
    void RunAutoScript();
    void NewAutoScript();
    void ChooseAutoScript();
    QString GetAutoScriptPath() const { return m_autoScriptPath; }
    QString GetRunAutoScriptText() const { return m_runAutoScriptText; }
    void SetAutoScriptPath(const QString& path) { m_autoScriptPath = path; }
    // Sends a command through the frame's routing as the menu would (tests, the lists).
    bool SendCommand(int id) { return ExecuteCommand(id); }
    // The folder of the active code or designer document, with a trailing '/'.
    QString GetCurrentDocumentFolder();
    bool GoToFunction(const QString& entry);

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
    void SaveWorkspace();
    void SaveRecentFiles();
    QByteArray GetDockState();
    bool SetDockState(const QByteArray& state);

    // Files changed on disk by other programs: the documents register their files
    // here; a change reloads the code views showing that path (Reload Modified Files).
    void WatchFile(const QString& path, bool add) override;
    void OnFileChanged(unsigned flags, const QString& path);
    CCordaxFileWatcher& GetFileWatcher() { return *m_watcher; }

    // A callback for the first paint of the window (start-up measurements).
    void SetFirstPaintCallback(std::function<void()> callback) { m_firstPaint = std::move(callback); }

signals:
    // Every inter-program message as it arrives (the program's trace records them).
    void linkMessageReceived(quint32 code, const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Which choice of the Save-changes question Close All takes (6 Yes, 7 No, 1 Yes to
    // all, 0 No to all, 2 Cancel).
    virtual int AskSaveChoice(const QString& path);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files dropped on the window open through the application.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool CreateToolBars();
    bool CreateStatusBar();
    void CreatePanes();
    void DockBars();
    void MapFrameCommands();
    // Hands the editor's switches read from the settings to the code editor.
    void ApplyEditorSwitches();
    void MapPaneListCommands();
    void OnStartupTimer();
    void OnErrorCommand(int id);
    void OnToggle(int id);
    void OnHelpManual(int id);
    void OnMakerPage(int id);
    void OpenOrShowMessage(const QString& path);
    void OnOutputGoToError();

    CFrameOptions m_options;
    CErrHandler m_errors;
    QMap<int, QToolBar*> m_toolBars;
    CStyleBar* m_styleBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QMap<int, QLabel*> m_statusPanes;
    CInfoTabBar* m_infoPane = nullptr;
    CProjTabBar* m_projectPane = nullptr;
    QPointer<QSplashScreen> m_splash;
    QMap<int, QTimer*> m_timers;
    CAppLink m_link;
    QMap<int, QPointer<QWidget>> m_ownedWindows;
    QString m_autoScriptPath;
    QString m_runAutoScriptText; // the Run AutoScript item after the first run
    std::function<void()> m_firstPaint;
    std::unique_ptr<CCordaxFileWatcher> m_watcher;
    bool m_recentFilesLoaded = false;
};

// Saves every modified document whose file exists, then lets the framework ask about
// the rest; false when the user cancelled.
bool SaveAllModifiedDocuments();

// The main frame of the running program, or nullptr.
CMainFrame* GetShellMainFrame();
