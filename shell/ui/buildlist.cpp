#include "shell/ui/buildlist.h"

#include "editor/functionlist.h"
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
#include <vector>

CBuildList::CBuildList(int controlId, bool sorted, QWidget* parent) : QListWidget(parent), m_sorted(sorted)
{
    setObjectName(QString::number(controlId));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines are cut at the right edge.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setUniformItemSizes(true);
}

void CBuildList::Configure(int command, int menuId, int subMenu)
{
    m_command = command;
    m_menuId = menuId;
    m_subMenu = subMenu;
}

void CBuildList::AddLine(const QString& text)
{
    const int index = AddString(text);
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
    viewport()->update();
    viewport()->repaint();
}

void CBuildList::Clear() { clear(); }

int CBuildList::AddString(const QString& text)
{
    if (!m_sorted) {
        addItem(text);
        return count() - 1;
    }
    // Binary search on the items themselves: copying every text for each insertion
    // made a script with thousands of functions take seconds to list.
    const QByteArray key = text.toUtf8();
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (key < item(mid)->text().toUtf8())
            hi = mid;
        else
            lo = mid + 1;
    }
    insertItem(lo, text);
    return lo;
}

void CBuildList::ResetContentTo(const QList<QString>& texts)
{
    clear();
    if (!m_sorted) {
        addItems(texts);
        return;
    }
    // Sorted once and added at once: one insertion each costs a script with a
    // hundred thousand functions many seconds. Equal texts keep their order, as
    // insertions after equal items would.
    std::vector<std::pair<QByteArray, int>> keys;
    keys.reserve(std::size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        keys.emplace_back(texts[i].toUtf8(), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList sorted;
    sorted.reserve(texts.size());
    for (const auto& key : keys)
        sorted.append(texts[key.second]);
    addItems(sorted);
}

void CBuildList::DeleteString(int index) { delete takeItem(index); }

QString CBuildList::GetText(int index) const
{
    const QListWidgetItem* i = item(index);
    return i ? i->text() : QString();
}

int CBuildList::GetSelectedIndex() const
{
    const QList<QListWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? -1 : row(sel.first());
}

QString CBuildList::GetSelectedText() const { return GetText(GetSelectedIndex()); }

void CBuildList::SelectLine(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index);
    scrollToItem(item(index));
}

void CBuildList::CopyLine() { SetClipboardText(GetSelectedText()); }

QString CBuildList::GetAllText() const
{
    QString all;
    for (int i = 0; i < count(); ++i)
        all += item(i)->text() + QStringLiteral("\r\n");
    return all;
}

void CBuildList::CopyAll() { SetClipboardText(GetAllText()); }

void CBuildList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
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
    QListWidget::mousePressEvent(event);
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
    std::unique_ptr<QMenu> menu(platform::BuildMenu(items.at(subMenu), frame, frame));
    menu->setObjectName(QStringLiteral("%1/%2").arg(menuId).arg(subMenu));
    menu->exec(globalPos + QPoint(5, 5));
}
