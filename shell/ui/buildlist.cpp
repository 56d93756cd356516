/*
 * Shows text lines through a string-list model and limits how often a stream of new lines makes
 * the view lay itself out. AddLine stores the line at once through AddString but leaves scrolling
 * and painting to FlushLines, which runs directly when a frame has passed since the last flush and
 * otherwise from a one-shot timer. m_pendingLine links the two: it is the row to show, or -1 when
 * none waits. A sorted list must stay in Utf8Less order, because AddString and FindString search
 * it by halves.
 */
#include "shell/ui/buildlist.h"

#include "editor/functionlist.h"
#include "foundation/text/stringutil.h"
#include "foundation/ui/windowhelpers.h"
#include "platform/resourcedata.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/resourceloader.h"
#include "platform/ui/winapp.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {
// One layout and paint of the list per screen frame at most.
constexpr int kFrameMs = 16;
}

// Only the invalid root index has rows beneath it; a line has no children.
int CLineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CLineListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    return m_lines.at(index.row());
}

Qt::ItemFlags CLineListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

// The change must stand between the begin and end calls: the view and its selection follow row
// numbers through them and would point at wrong lines otherwise.
void CLineListModel::InsertLine(int row, const QString& text)
{
    beginInsertRows(QModelIndex(), row, row);
    m_lines.insert(row, text);
    endInsertRows();
}

void CLineListModel::RemoveLine(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

// A reset makes the view drop its selection and current line, which the single-row changes above
// keep.
void CLineListModel::Reset(const QStringList& lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

CBuildList::CBuildList(int controlId, bool sorted, QWidget* parent) : QListView(parent), m_sorted(sorted)
{
    setObjectName(QString::number(controlId));
    setModel(&m_lines);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines are cut at the right edge.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    // The view measures one line and takes its height for the others, which matters in very long
    // lists.
    setUniformItemSizes(true);
    m_flushTimer.setSingleShot(true);
    connect(&m_flushTimer, &QTimer::timeout, this, &CBuildList::FlushLines);
}

void CBuildList::Configure(int command, int menuId, int subMenu)
{
    m_command = command;
    m_menuId = menuId;
    m_subMenu = subMenu;
}

void CBuildList::AddLine(const QString& text)
{
    // The row where the line landed, in a sorted list not necessarily the last. A further line
    // before the flush overwrites it, so only the newest is scrolled to.
    m_pendingLine = AddString(text);
    // Every layout of the view walks all its lines: doing it per line made a
    // long run quadratic. A frame's worth of lines shares one.
    if (!m_lastFlush.isValid() || m_lastFlush.elapsed() >= kFrameMs)
        FlushLines();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start(kFrameMs);
}

void CBuildList::FlushLines()
{
    m_flushTimer.stop();
    m_lastFlush.restart();
    // Lines may have been deleted or replaced since the row was noted, so it is checked again
    // here.
    if (m_pendingLine < 0 || m_pendingLine >= GetCount())
        return;
    scrollTo(m_lines.index(m_pendingLine), QAbstractItemView::PositionAtTop);
    m_pendingLine = -1;
    viewport()->update();
    // Paints before returning, so the lines appear even while a running script keeps the event
    // loop waiting.
    viewport()->repaint();
}

void CBuildList::Clear()
{
    // A flush timer that is still running then finds no row to scroll to.
    m_pendingLine = -1;
    m_lines.Reset(QStringList());
}


int CBuildList::AddString(const QString& text)
{
    const QStringList& lines = m_lines.Lines();
    int at = int(lines.size());
    // In a sorted list of a, b, b, d a new b goes to row 3, before d.
    if (m_sorted) // after equal lines
        at = int(std::upper_bound(lines.begin(), lines.end(), text, Utf8Less) - lines.begin());
    m_lines.InsertLine(at, text);
    return at;
}

int CBuildList::FindString(const QString& text) const
{
    const QStringList& lines = m_lines.Lines();
    if (!m_sorted)
        return int(lines.indexOf(text));
    // The search stops at the first line not less than the text, so equality must still be tested:
    // in a, c a search for b stops at c and gives -1. Of equal lines the first is found.
    const auto at = std::lower_bound(lines.begin(), lines.end(), text, Utf8Less);
    return at != lines.end() && *at == text ? int(at - lines.begin()) : -1;
}

void CBuildList::ResetContentTo(const QList<QString>& texts)
{
    if (!m_sorted) {
        m_lines.Reset(texts);
        return;
    }
    // Sorted once and added at once: one insertion each costs a script with a
    // hundred thousand functions many seconds. Equal texts keep their order, as
    // insertions after equal items would.
    QStringList sorted = texts;
    SortInUtf8Order(sorted);
    m_lines.Reset(sorted);
}

// Takes both orders ready made and sorts nothing, so the second list must already be in Utf8Less
// order.
void CBuildList::ResetContentToSorted(const QList<QString>& texts, const QList<QString>& sorted)
{
    m_lines.Reset(m_sorted ? sorted : texts);
}

void CBuildList::DeleteString(int index)
{
    if (index >= 0 && index < GetCount())
        m_lines.RemoveLine(index);
}

int CBuildList::GetSelectedIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

// Without a selection the index is -1, for which GetText gives an empty string.
QString CBuildList::GetSelectedText() const { return GetText(GetSelectedIndex()); }

void CBuildList::SelectLine(int index)
{
    if (index < 0 || index >= GetCount()) {
        clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(m_lines.index(index), QItemSelectionModel::ClearAndSelect);
    scrollTo(m_lines.index(index));
}

void CBuildList::CopyLine() { SetClipboardText(GetSelectedText()); }

QString CBuildList::GetAllText() const
{
    QString all;
    for (const QString& line : m_lines.Lines())
        all += line + QStringLiteral("\r\n");
    return all;
}

void CBuildList::CopyAll() { SetClipboardText(GetAllText()); }

QRect CBuildList::LineRect(int index) const
{
    return index >= 0 && index < GetCount() ? visualRect(m_lines.index(index)) : QRect();
}

void CBuildList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListView::mouseDoubleClickEvent(event);
    // Zero, the value before Configure, means that no command is set.
    if (m_command == 0)
        return;
    if (auto* frame = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr)
        frame->ExecuteCommand(m_command);
}

void CBuildList::mousePressEvent(QMouseEvent* event)
{
    // A right-click does not move the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void CBuildList::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_menuId != 0)
        ShowListPopupMenu(m_menuId, m_subMenu, event->globalPos());
}

void ShowListPopupMenu(int menuId, int subMenu, const QPoint& globalPos)
{
    CMDIFrameWnd* frame = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    QList<platform::MenuItemData> items;
    if (!frame || !platform::LoadMenuResource(menuId, items) || subMenu < 0 || subMenu >= items.size())
        return;
    // exec below returns when the menu has closed, so the menu can be deleted at the end of the
    // function; without an owner each right-click would leave one behind.
    std::unique_ptr<QMenu> menu(platform::BuildMenu(items.at(subMenu), frame, frame));
    menu->setObjectName(QStringLiteral("%1/%2").arg(menuId).arg(subMenu));
    menu->exec(globalPos + QPoint(5, 5));
}
