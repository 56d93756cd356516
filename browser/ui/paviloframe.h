#pragma once
// Pavilo's main window: toolbar, address box, busy indicator, status bar, the
// Favorites menu, and its end of the inter-program link (registered as "PVL").
// Closing first tells Quarn ("disconnect") and ends the window a moment later.
#include "foundation/app/applink.h"
#include "platform/ui/cmdtarget.h"

#include <QMainWindow>
#include <QMap>
#include <QStringList>

class QAction;
class QComboBox;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class COskadiView;
struct FavoriteItem;

namespace pavilo {

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window, reads the Favorites folder, opens the link and registers
    // it, then shows the page to open. False when the window cannot be built.
    bool Create(const QString& commandLinePage = QString());

    COskadiView* GetView() const { return m_view; }
    LinkWindow GetLinkWindow() const { return m_link.Window(); }
    QMenu* GetFavoritesMenu() const { return m_favoritesMenu; }
    QMenu* GetFontMenu() const { return m_fontMenu; }
    // The address stored for a Favorites command.
    QString FavoriteAddress(int command) const;

    void SetAddress(const QString& address);
    void StartAnimation();
    void SetPageTitle(const QString& title);
    void SetMessageText(const QString& text);

    // The action carrying a command id (menus and toolbar share it).
    QAction* CommandAction(int id);
    // Runs the command's update handler and, when it stays enabled, its handler.
    bool ExecuteCommand(int id);
    void UpdateCommands();

    // Messages from Quarn: code 5 closes the window; the answer is always nonzero.
    quint32 OnCopyData(quint32 code, const QByteArray& text, LinkWindow sender);

    // The view first, then the frame.
    bool OnCmdMsg(int id, Kind kind, CCmdUI* ui) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildAddressBar();
    void BuildStatusBar();
    void FillFavorites(QMenu* menu, const QList<FavoriteItem>& items);
    void OnAddressEntered();
    void OnAbout();

    COskadiView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolBar* m_addressBar = nullptr;
    QComboBox* m_addressBox = nullptr;
    QProgressBar* m_animation = nullptr;
    QMenu* m_favoritesMenu = nullptr;
    QMenu* m_fontMenu = nullptr;
    QTimer* m_idleTimer = nullptr;
    QTimer* m_closeTimer = nullptr;
    QMap<int, QAction*> m_actions;
    QStringList m_favoriteAddresses;
    CAppLink m_link;
    bool m_closing = false;
    bool m_closeNow = false;
};
}

// Pavilo's texts over the shared string table (call once, before the window is built).
void LoadPaviloStrings();
