/*
 * Builds a tree from backslash-separated paths, lets the user drag branches about, and keeps the
 * first top item's subtree in an ini section. An item's number and image indices live in its data
 * roles, which drawing, copying, saving and loading share. A drag ends by copying the branch to
 * its new place and deleting the original, so remembered item pointers have to follow the copy.
 * Saving walks depth first and writes one entry per item; loading finds each parent from the depth
 * in the entry. A derived tree reports activations to a callback as command ids.
 */
#include "editor/ui/etreectrl.h"

#include "foundation/settings/inifile.h"
#include "platform/appfolder.h"
#include "platform/profilestore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

CETreeCtrl::CETreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

void CETreeCtrl::AddPaths(const QStringList& paths)
{
    for (const QString& path : paths)
        AddPath(path);
}

void CETreeCtrl::AddPath(const QString& path)
{
    // Paths hang below the first top item, so one must exist before a path is added; without it
    // the path is dropped.
    QTreeWidgetItem* parent = topLevelItem(0);
    if (!parent)
        return;
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        // Existing items are reused: adding A\B and then A\C gives one A with two children. The
        // match is exact, so a\D would start a second branch.
        QTreeWidgetItem* child = FindChild(parent, part);
        if (!child)
            child = new QTreeWidgetItem(parent, QStringList(part));
        parent = child;
    }
}

QTreeWidgetItem* CETreeCtrl::FindChild(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

bool CETreeCtrl::SelectChild(const QString& text)
{
    QTreeWidgetItem* child = FindChild(topLevelItem(0), text);
    if (!child)
        return false;
    setCurrentItem(child);
    scrollToItem(child);
    return true;
}

QString CETreeCtrl::GetSelectedPath() const
{
    QStringList parts;
    // The top item's text is included, which AddPath does not expect: A\B added below Root comes
    // back as Root\A\B.
    for (QTreeWidgetItem* item = currentItem(); item; item = item->parent())
        parts.prepend(item->text(0));
    return parts.join(QLatin1Char('\\'));
}

// ---- images ----

void CETreeCtrl::SetImageList(const QList<QIcon>& images)
{
    m_images = images;
    // Icons are built from the list's pixmaps in advance, not looked up when painting, so items
    // already present are rebuilt here.
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it)
        ShowItemImage(*it);
}

void CETreeCtrl::SetItemImage(QTreeWidgetItem* item, int image, int selectedImage)
{
    if (!item)
        return;
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    ShowItemImage(item);
}

void CETreeCtrl::ShowItemImage(QTreeWidgetItem* item)
{
    // A role that was not set reads as 0, so such an item shows the first image. An index outside
    // the list, such as -1, adds no pixmaps for that state.
    const int image = item->data(0, kImageRole).toInt();
    const int selected = item->data(0, kSelectedImageRole).toInt();
    QIcon icon;
    if (image >= 0 && image < m_images.size())
        for (const QSize& size : m_images[image].availableSizes())
            icon.addPixmap(m_images[image].pixmap(size), QIcon::Normal);
    if (selected >= 0 && selected < m_images.size())
        for (const QSize& size : m_images[selected].availableSizes())
            icon.addPixmap(m_images[selected].pixmap(size), QIcon::Selected);
    item->setIcon(0, icon);
}

// ---- moving ----

namespace {
bool IsInSubtree(const QTreeWidgetItem* item, const QTreeWidgetItem* root)
{
    for (; item; item = item->parent())
        if (item == root)
            return true;
    return false;
}

// The index among parent's (or the tree's top) items where text goes in sorted order.
int SortedIndex(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text)
{
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    int i = 0;
    // Stops at the first sibling that sorts after text, ignoring case: among alpha and Gamma, beta
    // gets index 1 and gamma gets 2, behind its equal.
    for (; i < count; ++i) {
        const QTreeWidgetItem* sibling = parent ? parent->child(i) : tree->topLevelItem(i);
        if (QString::compare(sibling->text(0), text, Qt::CaseInsensitive) > 0)
            break;
    }
    return i;
}
}

bool CETreeCtrl::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* newParent)
{
    // Moving a branch into itself would have CopyBranch work on the branch it is filling. The
    // parent test also refuses to move a top item to the top level, where both sides are null.
    if (!item || item == newParent || IsInSubtree(newParent, item) || item->parent() == newParent)
        return false;
    // Cleared so that CopyBranch records the root of this move; the nested copies then find it set
    // and leave it alone.
    m_firstCreated = nullptr;
    return CopyBranch(item, newParent, true) != nullptr;
}

QTreeWidgetItem* CETreeCtrl::CopyBranch(QTreeWidgetItem* item, QTreeWidgetItem* newParent, bool sorted)
{
    if (!item)
        return nullptr;
    // The whole label goes with the item: a shortened one would lose what the user wrote.
    auto* copy = new QTreeWidgetItem(QStringList(item->text(0)));
    for (int role : {int(kDataRole), int(kImageRole), int(kSelectedImageRole)})
        copy->setData(0, role, item->data(0, role));
    copy->setIcon(0, item->icon(0));
    const int count = newParent ? newParent->childCount() : topLevelItemCount();
    const int at = sorted ? SortedIndex(this, newParent, item->text(0)) : count;
    if (newParent)
        newParent->insertChild(at, copy);
    else
        insertTopLevelItem(at, copy);
    if (!m_firstCreated)
        m_firstCreated = copy;
    // The original is going to be deleted, so the remembered selection passes to the copy, at
    // whatever depth of the branch it lies.
    if (m_selectItem == item)
        m_selectItem = copy;
    // Deleting a child detaches it from item, so child 0 is the next one each time round. The
    // children are appended unsorted, which keeps their order, and item ends up childless.
    while (item->childCount() > 0) {
        QTreeWidgetItem* child = item->child(0);
        CopyBranch(child, copy, false);
        delete child;
    }
    // The view holds the expanded state, so it can be set only now that the copy is in the tree.
    copy->setExpanded(item->isExpanded());
    return copy;
}

void CETreeCtrl::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    // A press only remembers the item and the place. On empty space the item is null, which
    // mouseMoveEvent takes as nothing to drag.
    m_dragging = false;
    m_dragItem = nullptr;
    if (m_dragEnabled && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        m_dragItem = itemAt(event->position().toPoint());
        m_pressAt = event->position().toPoint();
    }
}

void CETreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The distance test keeps a shaky click from becoming a drag. With a start distance of 10,
    // moving from (5,5) to (9,12) counts 4 + 7 = 11 and starts one.
    if (m_dragItem && !m_dragging && (event->buttons() & (Qt::LeftButton | Qt::RightButton)) &&
        (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        setCursor(Qt::DragMoveCursor);
    }
    if (!m_dragging) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    // The item under the cursor is marked as the drop target.
    QTreeWidgetItem* target = itemAt(at);
    if (target != m_dropTarget) {
        if (m_dropTarget)
            m_dropTarget->setBackground(0, QBrush());
        m_dropTarget = target;
        if (m_dropTarget)
            m_dropTarget->setBackground(0, palette().highlight());
    }
}

void CETreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        EndDrag(event->position().toPoint());
        return;
    }
    m_dragItem = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
}

void CETreeCtrl::EndDrag(const QPoint& at)
{
    if (m_dropTarget)
        m_dropTarget->setBackground(0, QBrush());
    m_dropTarget = nullptr;
    unsetCursor();
    // The drag state is cleared before the move and the item kept in a local, so the members do
    // not refer to the original once it is deleted.
    QTreeWidgetItem* item = m_dragItem;
    m_dragItem = nullptr;
    m_dragging = false;
    // MoveItem is virtual: an override may return true only once the branch is copied, since the
    // original is deleted on that answer. A drop on empty space passes a null parent and so means
    // the top level.
    if (MoveItem(item, itemAt(at))) {
        // Asked before the delete, after which the view has another current item.
        const bool wasSelected = currentItem() == item;
        delete item; // the copy stays
        if (wasSelected)
            setCurrentItem(m_firstCreated);
    } else {
        QApplication::beep();
    }
}

// ---- the profile ----

QString CETreeCtrl::ProfileFilePath() const
{
    if (m_profileFile.contains(QLatin1Char('/')) || m_profileFile.contains(QLatin1Char('\\')))
        return platform::ToSlashes(m_profileFile);
    return QFileInfo(platform::UserProfile().FilePath()).absolutePath() + QLatin1Char('/') + m_profileFile;
}

bool CETreeCtrl::SaveItems(const QString& section)
{
    QTreeWidgetItem* top = topLevelItem(0);
    CIniFile ini;
    const QString path = ProfileFilePath();
    // The other sections of the file stay: one that cannot be read is not written over.
    if (QFileInfo::exists(path) && !ini.Load(path))
        return false;
    // The old entries go first, otherwise a tree that has shrunk would leave stale numbered keys
    // behind.
    ini.RemoveSection(section);
    // Numbers handed out go above every number an item already has.
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        m_nextNumber = qMax(m_nextNumber, (*it)->data(0, kDataRole).toUInt() + 1);
    // OnVisitItem writes through this pointer while it is set. It points to a local, so it must be
    // null again before the function returns.
    m_saving = &ini;
    m_savingSection = section;
    m_saveCount = 0;
    if (top) {
        ini.SetString(section, QStringLiteral("Name"), top->text(0));
        Walk(top, 0);
    }
    m_saving = nullptr;
    // Written after the walk, because only then is the count known.
    ini.SetInt(section, QStringLiteral("Items"), m_saveCount);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ini.SaveAs(path) != 0;
}

void CETreeCtrl::Walk(QTreeWidgetItem* item, int depth)
{
    m_visitDepth = depth;
    OnVisitItem(item);
    for (int i = 0; i < item->childCount(); ++i)
        Walk(item->child(i), depth + 1);
}

void CETreeCtrl::OnVisitItem(QTreeWidgetItem* item)
{
    if (!m_saving)
        return;
    // An item numbered 7 at depth 1 with images 0 and 2 and the label Intro is written as
    // 7,1,0,2,Intro. Number 0 means none yet, so such an entry gets the next free one.
    quint32 number = item->data(0, kDataRole).toUInt();
    if (number == 0)
        number = m_nextNumber++;
    const QString key = QString::number(m_saveCount++);
    m_saving->SetString(m_savingSection, key,
                        QStringLiteral("%1,%2,%3,%4,%5")
                            .arg(number)
                            .arg(m_visitDepth)
                            .arg(item->data(0, kImageRole).toInt())
                            .arg(item->data(0, kSelectedImageRole).toInt())
                            .arg(item->text(0)));
    if (item == m_selectItem) {
        m_saving->SetString(m_savingSection, QStringLiteral("Select"), QString::number(number));
        m_saving->SetString(m_savingSection, QStringLiteral("SelPos"), key);
    }
}

bool CETreeCtrl::LoadItems(const QString& section)
{
    clear();
    // The clear above deleted the items, so the old pointer would dangle.
    m_selectItem = nullptr;
    CIniFile ini;
    const QString path = ProfileFilePath();
    if (QFileInfo::exists(path))
        ini.Load(path, 0, 1);
    const int items = ini.GetIntOr(section, QStringLiteral("Items"), 0);
    // The number of depths accepted, 0 to topLevel - 1, which also sizes the parent table; the
    // bounds keep that table from being empty or huge.
    const int topLevel = qBound(1, ini.GetIntOr(section, QStringLiteral("TopLevel"), 9), 1000);
    const quint32 select = quint32(ini.GetIntOr(section, QStringLiteral("Select"), 0));
    // The last item read at each depth: the parent of the next one a level deeper.
    QList<QTreeWidgetItem*> last(topLevel, nullptr);
    int added = 0;
    for (int i = 0; i < items; ++i) {
        QString entry;
        ini.GetString(section, QString::number(i), entry);
        const QStringList fields = entry.split(QLatin1Char(','));
        if (fields.size() < 5)
            continue;
        bool ok[4] = {};
        const quint32 number = fields[0].toUInt(&ok[0]);
        const int depth = fields[1].toInt(&ok[1]);
        const int image = fields[2].toInt(&ok[2]);
        const int selected = fields[3].toInt(&ok[3]);
        // An entry deeper than the levels kept, or without a parent, has no place.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || depth < 0 || depth >= topLevel || (depth > 0 && !last[depth - 1]))
            continue;
        // The label comes last and runs from the fourth comma to the end, so 7,1,0,2,a,b gives the
        // text a,b.
        const QString text = entry.section(QLatin1Char(','), 4);
        auto* item = new QTreeWidgetItem(QStringList(text));
        if (depth == 0)
            addTopLevelItem(item);
        else
            last[depth - 1]->addChild(item);
        item->setData(0, kDataRole, number);
        SetItemImage(item, image, selected);
        last[depth] = item;
        // Deeper items belong to the branch just left. After depths 0, 1, 2, 1 an entry at depth 3
        // finds no parent and is skipped instead of landing in the old branch.
        for (int d = depth + 1; d < topLevel; ++d)
            last[d] = nullptr;
        if (number >= m_nextNumber)
            m_nextNumber = number + 1;
        if (select != 0 && number == select)
            m_selectItem = item;
        ++added;
    }
    if (m_selectItem)
        setCurrentItem(m_selectItem);
    return added > 0;
}

// ---- a tree that sends commands ----

CExTreeCtrl::CExTreeCtrl(QWidget* parent) : CETreeCtrl(parent)
{
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            Send(m_commandId);
    });
}

void CExTreeCtrl::SetTarget(Target target, int commandId)
{
    m_target = std::move(target);
    m_commandId = commandId;
}

void CExTreeCtrl::Send(int id)
{
    if (m_target)
        m_target(id);
}

void CExTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // Without a current item there is nothing to act on, and the key goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        Send(m_commandId);
        return;
    }
    CETreeCtrl::keyPressEvent(event);
}

void CExTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, so that the clicked item is current by the time the target
    // receives the command.
    CETreeCtrl::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        Send(m_commandId + 2);
}
