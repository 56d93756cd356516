#pragma once
// The main window: menu bar, toolbars, style bar, status bar, the Info and Project
// panes, the options read at start, the link endpoint and the timers. Windows and
// work that belong to later parts of the shell reach it through CMainFrameHooks.
#include "foundation/applink.h"
#include "foundation/mainframe.h"
#include "platform/ui/mdiframe.h"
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
class CInfoTabBar;
class CProjTabBar;
class CStyleBar;
class CMainFrame;

// Set by later parts at start-up, before the main frame is created; each may stay empty.
struct CMainFrameHooks {
    // Modeless windows, created in this order while the frame is created.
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
    // Link codes other than 0; the frame answers nonzero whatever the hook does.
    std::function<void(CMainFrame*, quint32, const QString&, LinkWindow)> copyData;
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
    void WatchFile(const QString& path, bool add);
    void OnFileChanged(unsigned flags, const QString& path);
    CCordaxFileWatcher& GetFileWatcher() { return *m_watcher; }

    // A callback for the first paint of the window (start-up measurements).
    void SetFirstPaintCallback(std::function<void()> callback) { m_firstPaint = std::move(callback); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Files dropped on the window open through the application.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool CreateToolBars();
    bool CreateStatusBar();
    void CreatePanes();
    void DockBars();

    CFrameOptions m_options;
    QMap<int, QToolBar*> m_toolBars;
    CStyleBar* m_styleBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QMap<int, QLabel*> m_statusPanes;
    CInfoTabBar* m_infoPane = nullptr;
    CProjTabBar* m_projectPane = nullptr;
    QPointer<QSplashScreen> m_splash;
    QMap<int, QTimer*> m_timers;
    CAppLink m_link;
    std::function<void()> m_firstPaint;
    std::unique_ptr<CCordaxFileWatcher> m_watcher;
    bool m_recentFilesLoaded = false;
};

// The main frame of the running program, or nullptr.
CMainFrame* GetShellMainFrame();
