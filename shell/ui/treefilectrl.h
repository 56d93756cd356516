#pragma once
// The explorer-style tree on the Project pane's "Sites" tab: the contents of a
// site's root folder, or "/" and the home folder. Folders are read when first
// expanded; an item holds only its label and its path is rebuilt from its
// ancestors. Its context menu's commands reuse global ids (32773 is also Help >
// Web Site), so its menu and keys run them on the tree itself, never through the
// frame's menus.
#include "platform/ui/cmdtarget.h"

#include <QTreeWidget>

class CMainFrame;

class CTreeFileCtrl : public QTreeWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CTreeFileCtrl(QWidget* parent = nullptr);

    // Puts a tree on the frame's Project pane in place of the empty stand-in.
    static CTreeFileCtrl* Install(CMainFrame* frame);

    void SetRootFolder(const QString& folder);
    QString GetRootFolder() const { return m_root; }
    // Refills the top level, keeping the selected path and its expansion.
    void Refresh();
    // Selects the item of path, expanding the folders on the way; nullptr when the
    // tree cannot reach it.
    QTreeWidgetItem* SelectPath(const QString& path, bool expandLast);
    QString GetSelectedPath() const { return ItemToPath(currentItem()); }
    QString ItemToPath(const QTreeWidgetItem* item) const;

    // Opens in the editor or with the associated program, by the extension.
    void ActivateItem(QTreeWidgetItem* item);
    void ShellOpen(QTreeWidgetItem* item);
    // Moves the item's file or folder to the trash after asking; permanent deletes
    // it for good after a second question.
    void ShellDelete(QTreeWidgetItem* item, bool permanent);
    void ShellProperties(QTreeWidgetItem* item);

    // The context menu (sub-menu 0 or 1 of menu 114) at a global position; runs the
    // chosen command on the selected item.
    void ShowContextMenu(const QPoint& globalPos);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void MapTreeCommands();
    void FillTopLevel();
    void FillFolder(const QString& path, QTreeWidgetItem* parent);
    QTreeWidgetItem* MakeItem(const QString& label, const QString& path);
    static bool IsDrive(const QTreeWidgetItem* item);
    bool IsSelectedDrive() const { return !currentItem() || IsDrive(currentItem()); }
    void OnItemExpanded(QTreeWidgetItem* item);

    QString m_root;
    bool m_showFiles = true;
    bool m_openAllowed = true;
    bool m_propertiesAllowed = true;
    bool m_deleteAllowed = true;
};
