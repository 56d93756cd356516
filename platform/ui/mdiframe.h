#pragma once
// The MDI frames: a child frame per view over QMdiSubWindow, and the main frame
// over QMainWindow + QMdiArea that routes commands and runs update handlers when
// a menu opens and on an idle tick.
#include "platform/ui/cmdtarget.h"

#include <QMainWindow>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

class QMdiArea;
class QTimer;
class CDocument;
class CView;

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMDIChildWnd(QWidget* parent = nullptr);
    ~CMDIChildWnd() override;

    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;
    void SetView(CView* view);

    // Shows the frame with an afx::SW_* code (SW_SHOWMAXIMIZED, SW_HIDE ...).
    void ShowWindow(int cmdShow);
    // Shows it (when hidden) and makes it the active child.
    virtual void ActivateFrame(int cmdShow = -1);
    // Removes the frame without asking anything (deferred deletion).
    void DestroyFrame();
    bool IsBeingDestroyed() const { return m_bDestroying; }
    // The frame's tab in a tabbed MDI area shows its title as it stands: the tab
    // bar would take a '&' in a file name for a mnemonic.
    void UpdateTabText();

protected:
    void changeEvent(QEvent* event) override;
    // The last frame of a modified document asks to save it; Cancel keeps the window.
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<CView> m_pView;
    bool m_bDestroying = false;
};

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMDIFrameWnd(QWidget* parent = nullptr);
    ~CMDIFrameWnd() override;

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CMDIChildWnd* MDIGetActive() const;
    virtual CView* GetActiveView();
    CDocument* GetActiveDocument();
    QList<CMDIChildWnd*> GetChildFrames() const;
    void AddChildFrame(CMDIChildWnd* frame);
    void MDIActivate(CMDIChildWnd* frame);
    // Asks to save every modified document, then closes them all; false when cancelled.
    bool CloseAllDocuments();

    // Routes view -> document -> child frame -> main frame -> application; a
    // context target (a control owning a context menu) goes first.
    bool OnCmdMsg(int id, Kind kind, CCmdUI* ui) override;
    bool RouteCmdMsg(int id, Kind kind, CCmdUI* ui, CCmdTarget* first);
    // Runs the update handler (if any) and, when the command is not disabled, its handler.
    bool ExecuteCommand(int id, CCmdTarget* first = nullptr);
    // Fills ui from the first update handler; without one, enabled exactly when
    // some target handles the command (when m_bAutoMenuEnable is off, also when
    // the command registry does not know it). False when neither a handler exists
    // nor the registry knows the command.
    bool UpdateCommandUI(CCmdUI& ui, CCmdTarget* first = nullptr);
    bool m_bAutoMenuEnable = true;

    // The action that carries command id (created on first use, objectName the id,
    // added to this window so its shortcut works everywhere in it).
    QAction* GetCommandAction(int id);
    QAction* FindCommandAction(int id) const;
    // Builds the menu bar from menu resource id: the frame's own menus, shown while
    // the active document's template has no menu resource of its own.
    bool LoadFrameMenu(int resourceId);
    // The menu resource the menu bar shows now (0 before LoadFrameMenu).
    int GetShownMenuId() const { return m_nShownMenu; }
    // The popup at position of menu resource id's menus, built now when they were
    // not yet; nullptr without a menu bar or without such a popup.
    QMenu* GetMenuPopup(int resourceId, int position);
    // Update handlers of the menu's actions (and its sub-menus') run when it opens.
    // The menu holding New Window becomes the Window menu: it lists the open windows.
    void AttachMenu(QMenu* menu);
    QMenu* GetWindowMenu() const { return m_pWindowMenu; }
    // Appends the open windows to the Window menu, numbered, the active one checked.
    void UpdateWindowMenu();

    // The framework's own commands: Window > New Window, Cascade, Tile, Arrange
    // Icons, View > Status Bar and File > Exit (which closes the frame as its close box does).
    void OnWindowNew();
    void OnWindowCascade();
    void OnWindowArrange();
    // A status-bar indicator whose update handler sets its text.
    void AddIndicator(int id, class QLabel* label);
    // The idle tick: update handlers of every command action and indicator.
    virtual void OnIdle();
    void UpdateActions(const QList<QAction*>& actions);

    // The command id an action carries, or 0.
    static int CommandIdOf(const QAction* action);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Called before a command runs through ExecuteCommand (menus, toolbars, keys).
    virtual void OnCommandStarting(int /*id*/) {}
    // Called after the menu bar took the menus of another resource, for the items
    // filled at run time (recent files).
    virtual void OnMenuBarChanged() {}

private:
    void OnSubWindowActivated(QMdiSubWindow* window);
    // Shows the menus of the active document's template, or the frame's own.
    void ShowMenuOf(CDocument* doc);
    // The top-level items of menu resource id, built on first use; empty when
    // there is no such resource.
    QList<QAction*> MenuSet(int resourceId);

    QMdiArea* m_pMdiArea;
    QTimer* m_pIdleTimer;
    QMap<int, QAction*> m_actions;
    QMap<int, QPointer<QLabel>> m_indicators;
    QPointer<CView> m_pLastActiveView;
    QPointer<QMenu> m_pWindowMenu;
    QList<QAction*> m_windowListActions;
    int m_nFrameMenu = 0;
    int m_nShownMenu = 0;
    QMap<int, QList<QAction*>> m_menuSets;
};
