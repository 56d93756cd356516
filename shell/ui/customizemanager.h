#pragma once
// The frame's customize manager: the Customize dialog (made on first use) with its
// Keyboard and Toolbars pages and the pages other parts of the program add, the
// keys of the frame's commands, the toolbars' shown state, the MDI background
// picture, and the manager's own state kept with the workspace.
#include "shell/ui/shortcuttable.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QToolBar;
class QWidget;
class CCodeViewKeys;
class CCustomizeDlg;
class CMdiBackground;
struct CBackgroundSettings;
class CMainFrame;

class CCustomizeManager : public QObject {
    Q_OBJECT
public:
    // Toolbars as the Toolbars page lists them.
    static constexpr int kBars = 4;
    static const std::array<int, kBars>& BarIds();

    explicit CCustomizeManager(CMainFrame* frame);
    ~CCustomizeManager() override;

    // A factory for a page of the dialog; it runs when the dialog is first made.
    // The page made by a factory added with active=true is shown first.
    using PageFactory = std::function<QWidget*(CMainFrame* frame)>;
    void AddPageFactory(const QString& title, const QString& tooltip, PageFactory factory, bool active = false);

    // Options > Customize Settings: makes the dialog on first use and brings it forward.
    void ShowDialog();
    CCustomizeDlg* GetDialog() const;

    // Keys: the accelerator table with the stored keys ("CustomizeShortkeys") laid
    // over it, given to the frame's commands once the frame is made.
    void SetUpShortcuts();
    const CShortcutTable& GetShortcuts() const { return m_shortcuts; }
    const CShortcutTable& GetDefaultShortcuts() const { return m_defaults; }
    // The Keyboard page's Apply: the keys take effect and are stored.
    void SetShortcuts(const CShortcutTable& table);
    // Commands that can have keys: not the recent files or the window list.
    static bool IsCustomizableCommand(int id);
    // Brings the key hints of the menu bar now shown up to the keys in use (another
    // document kind's menus were not shown when the keys changed).
    void RefreshKeyHints();

    // Toolbars: the stored shown state ("CustomizeToolbars") at start, and the
    // page's changes.
    void LoadToolbarState();
    void SetBarsShown(const std::array<bool, kBars>& shown);
    // Every bar shown, docked in its first place.
    void ResetToolbars();

    // The picture behind the documents ("CustomizeBackgroundPainter").
    CMdiBackground* GetBackground() const { return m_background; }
    void SetBackground(const CBackgroundSettings& settings);

    // The manager's own state, kept with the workspace.
    void SaveWorkspaceState();
    void LoadWorkspaceState();

    // "Software/Ostrany/<program title>/<name>"
    static QString ProfileKey(const QString& name);

private:
    struct PageEntry {
        QString title, tooltip;
        PageFactory factory;
        bool active = false;
    };
    CMainFrame* m_frame;
    void ApplyShortcuts(const CShortcutTable& before);
    void ShowKeyHint(class QAction* item, int id);

    QList<PageEntry> m_pageFactories;
    int m_builtInPages = 0;
    CShortcutTable m_defaults;
    CShortcutTable m_shortcuts;
    std::unique_ptr<CCodeViewKeys> m_codeViewKeys;
    CMdiBackground* m_background = nullptr;
    QPointer<CCustomizeDlg> m_dialog;
    QString m_lastPage;
    QByteArray m_dialogGeometry;
};
