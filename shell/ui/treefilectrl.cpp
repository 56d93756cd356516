/*
 * Shows folders and files as a tree that reads each folder when it is first expanded. Items store
 * labels, not full paths: ItemToPath joins the labels from the top down, and SelectPath goes the
 * other way, expanding folders as it descends so that their children get loaded. Keys, mouse and
 * context menu end in the same Shell methods, which check the permission flags themselves.
 * Rebuilding or deleting destroys items, so code that has to survive it remembers a path instead
 * of a pointer.
 */
#include "shell/ui/treefilectrl.h"

#include "editor/ui/filecommands.h"
#include "platform/prompt.h"
#include "platform/resourcedata.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/winapp.h"
#include "shell/filetree_ids.h"
#include "shell/filetreepaths.h"
#include "shell/shell_ids.h"
#include "shell/ui/filepropertiesdlg.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/panes.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

using namespace filetree;

namespace {
// Marks an item whose folder has been listed, so that a folder found empty isn't read again at
// each expansion.
constexpr int kFilledRole = Qt::UserRole + 1;

QFileIconProvider& Icons()
{
    // Created at the first call, when the application object exists, rather than during static
    // initialisation.
    static QFileIconProvider provider;
    return provider;
}

// Holds back repainting for a scope. The earlier state is restored, not simply switched on, so
// scopes can nest: SelectPath inside Refresh doesn't start painting early.
struct SuspendUpdates {
    explicit SuspendUpdates(QWidget* w) : widget(w), was(w->updatesEnabled()) { widget->setUpdatesEnabled(false); }
    ~SuspendUpdates() { widget->setUpdatesEnabled(was); }
    QWidget* widget;
    bool was;
};

// An exact match wins over one that differs in case, wherever it stands. With "Readme" before
// "README", a search for "README" returns the second; a search for "readme" returns the first. A
// null parent means the top level.
QTreeWidgetItem* FindChild(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    QTreeWidgetItem* loose = nullptr;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* child = parent ? parent->child(i) : tree->topLevelItem(i);
        if (child->text(0) == label)
            return child;
        if (!loose && child->text(0).compare(label, Qt::CaseInsensitive) == 0)
            loose = child;
    }
    return loose;
}

// Both event and keyPressEvent ask this, so a key claimed from the frame's shortcuts is also one
// the tree handles. A key added here needs a case in keyPressEvent.
bool IsMenuKey(const QKeyEvent* e)
{
    Qt::KeyboardModifiers mods = e->modifiers();
    // The Enter key of the number pad carries this modifier and should count as a plain Enter.
    mods.setFlag(Qt::KeypadModifier, false);
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::NoModifier || mods == Qt::AltModifier;
    case Qt::Key_Delete:
        return mods == Qt::NoModifier || mods == Qt::ShiftModifier;
    case Qt::Key_Backspace:
    case Qt::Key_F5:
        return mods == Qt::NoModifier;
    case Qt::Key_F10:
        return mods == Qt::ShiftModifier;
    default:
        return false;
    }
}
}

CTreeFileCtrl::CTreeFileCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QString::number(IDC_FILE_TREE));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    connect(this, &QTreeWidget::itemExpanded, this, &CTreeFileCtrl::OnItemExpanded);
    MapTreeCommands();
}

CTreeFileCtrl* CTreeFileCtrl::Install(CMainFrame* frame)
{
    auto* tree = new CTreeFileCtrl;
    frame->GetProjectPane()->SetSitesPage(tree);
    return tree;
}

// The handlers look up the current item when they run, not when they are mapped, so they follow
// the selection. They check their target again, since a command can arrive without its menu entry
// having been updated first.
void CTreeFileCtrl::MapTreeCommands()
{
    MapCommand(ID_TREE_OPEN_IN_EDITOR, [this] {
        const QFileInfo info(GetSelectedPath());
        if (info.exists() && !info.isDir() && AfxGetApp())
            AfxGetApp()->OpenDocumentFile(info.filePath());
    });
    MapUpdate(ID_TREE_OPEN_IN_EDITOR, [](CCmdUI* ui) { ui->Enable(true); });
    // The site manager belongs to the frame's Manage Websites command.
    MapCommand(ID_TREE_CHANGE_SITE, [] {
        // The command is passed on to the main window, if there is one.
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
            app->m_pMainWnd->ExecuteCommand(ID_MANAGE_WEBSITES);
    });
    MapUpdate(ID_TREE_CHANGE_SITE, [](CCmdUI* ui) { ui->Enable(true); });
    MapCommand(ID_TREE_REFRESH, [this] { Refresh(); });
    MapUpdate(ID_TREE_REFRESH, [](CCmdUI* ui) { ui->Enable(true); });
    MapCommand(ID_TREE_OPEN, [this] { ShellOpen(currentItem()); });
    MapUpdate(ID_TREE_OPEN, [this](CCmdUI* ui) { ui->Enable(currentItem() && m_openAllowed); });
    // A command carries no key state, so Shift is read from the keyboard at this moment; held
    // down, it means deleting for good instead of moving to the trash.
    MapCommand(ID_TREE_DELETE, [this] {
        ShellDelete(currentItem(), QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    MapUpdate(ID_TREE_DELETE, [this](CCmdUI* ui) { ui->Enable(!IsSelectedDrive() && m_deleteAllowed); });
    MapCommand(ID_TREE_PROPERTIES, [this] { ShellProperties(currentItem()); });
    MapUpdate(ID_TREE_PROPERTIES, [this](CCmdUI* ui) { ui->Enable(currentItem() && m_propertiesAllowed); });
    // One handler serves both directions: the captured id makes the last argument true for put and
    // false for get. Folders and vanished files are ignored.
    for (const int id : {ID_TREE_GET, ID_TREE_PUT}) {
        MapCommand(id, [this, id] {
            const QFileInfo info(GetSelectedPath());
            if (info.exists() && !info.isDir())
                TransferSiteFile(info.filePath(), id == ID_TREE_PUT);
        });
        MapUpdate(id, [this](CCmdUI* ui) { ui->Enable(!IsSelectedDrive()); });
    }
}

// An empty folder name makes the tree show the drives at its top level.
void CTreeFileCtrl::SetRootFolder(const QString& folder)
{
    m_root = folder;
    Refresh();
}

// The trailing slash tells a drive from a top-level file or folder, whose label is a bare file
// name and can't contain one.
bool CTreeFileCtrl::IsDrive(const QTreeWidgetItem* item)
{
    return item && !item->parent() && item->text(0).endsWith(QLatin1Char('/'));
}

QString CTreeFileCtrl::ItemToPath(const QTreeWidgetItem* item) const
{
    QStringList labels;
    // The walk goes from the item up to the top, so each label is put in front of those already
    // collected.
    for (const QTreeWidgetItem* i = item; i; i = i->parent())
        labels.prepend(i->text(0));
    return JoinLabels(m_root, labels);
}

QTreeWidgetItem* CTreeFileCtrl::MakeItem(const QString& label, const QString& path)
{
    const QFileInfo info(path);
    auto* item = new QTreeWidgetItem(QStringList{label});
    item->setIcon(0, Icons().icon(info));
    // The folder is checked for content but not listed. The indicator lets the user expand an item
    // that has no children yet, and that expansion loads them.
    const bool children = info.isDir() && HasSubItems(path, m_showFiles);
    item->setChildIndicatorPolicy(children ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

void CTreeFileCtrl::FillTopLevel()
{
    platform::CWaitCursor wait;
    // Deletes all items; pointers to them are invalid from here on.
    clear();
    if (!m_root.isEmpty()) {
        FillFolder(m_root, nullptr);
        return;
    }
    for (const QString& drive : DriveLabels())
        addTopLevelItem(MakeItem(drive, drive));
}

// Lists one folder below the given item, or at the top level when parent is null. Old children are
// deleted first, so filling twice gives no duplicates.
void CTreeFileCtrl::FillFolder(const QString& path, QTreeWidgetItem* parent)
{
    platform::CWaitCursor wait;
    if (parent) {
        qDeleteAll(parent->takeChildren());
        parent->setData(0, kFilledRole, true);
    }
    for (const QFileInfo& info : ListFolder(path, m_showFiles)) {
        QTreeWidgetItem* item = MakeItem(info.fileName(), info.absoluteFilePath());
        if (parent)
            parent->addChild(item);
        else
            addTopLevelItem(item);
    }
}

void CTreeFileCtrl::OnItemExpanded(QTreeWidgetItem* item)
{
    // Children or the mark show that the folder was read before. Collapsing and expanding again
    // therefore shows the old listing until Refresh.
    if (item->childCount() > 0 || item->data(0, kFilledRole).toBool())
        return;
    SuspendUpdates suspend(this);
    FillFolder(ItemToPath(item), item);
}

// Rebuilds the tree from the disk and then opens the way back to the selected item. Other branches
// end up collapsed and are read afresh when expanded.
void CTreeFileCtrl::Refresh()
{
    SuspendUpdates suspend(this);
    // Path and state are taken before FillTopLevel, which deletes the current item.
    const QString selected = GetSelectedPath();
    const QTreeWidgetItem* current = currentItem();
    const bool loaded = current && current->childCount() > 0;
    FillTopLevel();
    if (!selected.isEmpty())
        SelectPath(selected, loaded);
}

// Selects the item for a path and returns it, or null if the path doesn't lead to an item in this
// tree. With expandLast the item found is opened as well.
QTreeWidgetItem* CTreeFileCtrl::SelectPath(const QString& path, bool expandLast)
{
    const auto labels = SplitPath(path, m_root, m_root.isEmpty() ? DriveLabels() : QStringList());
    if (!labels)
        return nullptr;
    SuspendUpdates suspend(this);
    QTreeWidgetItem* parent = nullptr;
    // All labels but the last are folders to pass through. For the labels "css" and "main.css",
    // "css" is expanded here and "main.css" is looked up after the loop.
    for (int i = 0; i + 1 < labels->size(); ++i) {
        QTreeWidgetItem* item = FindChild(this, parent, labels->at(i));
        if (!item)
            return nullptr;
        // Expanding emits itemExpanded, and OnItemExpanded fills the folder before this call
        // returns; the next FindChild depends on that.
        item->setExpanded(true);
        parent = item;
    }
    QTreeWidgetItem* item = FindChild(this, parent, labels->last());
    // If the last label isn't found, this clears the selection. A folder missing earlier on the
    // way leaves the selection as it was.
    setCurrentItem(item);
    if (!item)
        return nullptr;
    if (expandLast)
        item->setExpanded(true);
    scrollToItem(item);
    return item;
}

void CTreeFileCtrl::ActivateItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString path = ItemToPath(item);
    // Paths the editor doesn't take go to the desktop, subject to the open permission.
    if (OpensInEditor(path) && AfxGetApp())
        AfxGetApp()->OpenDocumentFile(path);
    else
        ShellOpen(item);
}

void CTreeFileCtrl::ShellOpen(QTreeWidgetItem* item)
{
    if (item && m_openAllowed)
        platform::OpenWithDesktop(ItemToPath(item));
}

// Deletes what the item stands for after asking: one question for the trash, two for permanent
// removal. The item leaves the tree once the file operation has succeeded.
void CTreeFileCtrl::ShellDelete(QTreeWidgetItem* item, bool permanent)
{
    // A drive is refused here too, since the Delete key comes without passing the menu's update
    // handler.
    if (!item || IsDrive(item) || !m_deleteAllowed)
        return;
    const QString path = ItemToPath(item);
    const QFileInfo info(path);
    const QString name = QDir::toNativeSeparators(path);
    const QString caption = QStringLiteral("Delete");
    if (!permanent) {
        if (platform::MessageBox(QStringLiteral("Move '%1' to the trash?").arg(name), MB_YESNO | MB_ICONQUESTION,
                                 caption) != IDYES)
            return;
        if (!QFile::moveToTrash(path)) {
            platform::MessageBox(QStringLiteral("'%1' could not be moved to the trash.").arg(name),
                                 MB_OK | MB_ICONERROR, caption);
            return;
        }
    } else {
        if (platform::MessageBox(QStringLiteral("Delete '%1' for good?").arg(name), MB_YESNO | MB_ICONWARNING,
                                 caption) != IDYES)
            return;
        // QFileInfo::isDir follows symbolic links. A link to a folder is therefore treated as a
        // file in both the question and the removal: the link goes and the folder it points to
        // stays.
        const QString what = info.isDir() && !info.isSymLink()
                                 ? QStringLiteral("The folder '%1' and everything in it cannot be restored. Delete it?")
                                 : QStringLiteral("'%1' cannot be restored. Delete it?");
        if (platform::MessageBox(what.arg(name), MB_YESNO | MB_ICONWARNING, caption) != IDYES)
            return;
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (!removed) {
            platform::MessageBox(QStringLiteral("'%1' could not be deleted.").arg(name), MB_OK | MB_ICONERROR, caption);
            if (info.isDir())
                Refresh(); // part of the folder may be gone
            return;
        }
    }
    // Deleting a QTreeWidgetItem also takes it out of the tree, together with its children. The
    // caller must not use the pointer afterwards.
    delete item;
}

void CTreeFileCtrl::ShellProperties(QTreeWidgetItem* item)
{
    if (!item || !m_propertiesAllowed)
        return;
    CFilePropertiesDlg dialog(ItemToPath(item), window());
    platform::Prompt().ExecDialog(dialog);
}

void CTreeFileCtrl::ShowContextMenu(const QPoint& globalPos)
{
    QList<platform::MenuItemData> menus;
    // The menu resource holds two menus: the first for an item, the second for when nothing is
    // current. mousePressEvent sets the current item accordingly before it calls.
    const int sub = currentItem() ? 0 : 1;
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* frame = app ? app->m_pMainWnd : nullptr;
    if (!frame || !platform::LoadMenuResource(IDR_TREE_MENU, menus) || sub >= menus.size())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("%1/%2").arg(IDR_TREE_MENU).arg(sub));
    for (const platform::MenuItemData& data : menus.at(sub).children) {
        if (data.kind == platform::MenuItemData::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(data.text);
        action->setObjectName(QString::number(data.id));
        action->setData(data.id);
        CCmdUI ui(data.id);
        // The entry's state is asked for with the tree as the extra argument, as in the execution
        // below, so both are given the same context.
        frame->UpdateCommandUI(ui, this);
        ui.ApplyTo(action);
    }
    // exec returns null when the menu is dismissed; otherwise the id stored in the action says
    // which command to run.
    if (QAction* chosen = menu.exec(globalPos))
        frame->ExecuteCommand(chosen->data().toInt(), this);
}

bool CTreeFileCtrl::event(QEvent* event)
{
    // The tree's own keys win over the frame's shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && IsMenuKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press, which then
        // arrives in keyPressEvent.
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}

void CTreeFileCtrl::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys, typing to search and the like stay with the base class.
    if (!IsMenuKey(event)) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    QTreeWidgetItem* item = currentItem();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers().testFlag(Qt::AltModifier))
            ShellProperties(item);
        else
            ActivateItem(item);
        break;
    case Qt::Key_Delete:
        ShellDelete(item, event->modifiers().testFlag(Qt::ShiftModifier));
        break;
    case Qt::Key_Backspace:
        // At the top level there is no parent, and the key does nothing.
        if (item && item->parent())
            setCurrentItem(item->parent());
        break;
    case Qt::Key_F5:
        Refresh();
        break;
    case Qt::Key_F10: {
        // Without a current item the menu opens in the middle of the visible area.
        const QRect rect = item ? visualItemRect(item) : viewport()->rect();
        ShowContextMenu(viewport()->mapToGlobal(rect.center()));
        break;
    }
    default:
        break;
    }
    event->accept();
}

void CTreeFileCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // The menu acts on the item under the cursor; the old selection comes back after.
    setFocus(Qt::MouseFocusReason);
    // The previous item's path is taken before the menu runs, because the pointer may be dangling
    // afterwards.
    QTreeWidgetItem* previous = currentItem();
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (target)
        setCurrentItem(target);
    else
        setCurrentItem(nullptr);
    const QString previousPath = previous ? ItemToPath(previous) : QString();
    ShowContextMenu(event->globalPosition().toPoint());
    // The command may have deleted or refilled items: find the old one by its path.
    if (previousPath.isEmpty())
        setCurrentItem(nullptr);
    else
        SelectPath(previousPath, false);
    event->accept();
}

void CTreeFileCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Taken before the base class handles the click, which may expand the item.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    QTreeWidget::mouseDoubleClickEvent(event);
    // An item that can be expanded just opens or closes, as the base class does it. Files and
    // folders without content to show have no indicator and are activated.
    if (event->button() == Qt::LeftButton && item && item == currentItem()
        && item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator && item->childCount() == 0)
        ActivateItem(item);
}

void CTreeFileCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's menu is shown on the press; this is the keyboard's.
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    // The menu opens at the current item, since the keyboard gives no useful cursor position.
    QTreeWidgetItem* item = currentItem();
    const QRect rect = item ? visualItemRect(item) : viewport()->rect();
    ShowContextMenu(viewport()->mapToGlobal(rect.center()));
}
