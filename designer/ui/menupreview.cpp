/*
 * Draws the menu tree as an opened menu and turns clicks into selections in that tree. Layout
 * computes a rectangle for each visible item and stores it in the item itself, with the submenu's
 * frame in its m_box; painting and hit testing then read those values. For this reason both event
 * handlers run Layout first. Only submenus along the selected path are laid out, drawn and tested.
 * A click selects the item, then emits SelectionChanged so that listeners find the new current
 * item.
 */
#include "designer/ui/menupreview.h"

#include "designer/menuctl.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Created once and kept for the rest of the run, as every preview shares it.
const QFont& PreviewFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("Arial"));
        // A size in pixels keeps the text in step with the fixed pixel gaps used in the layout,
        // whatever the screen's resolution.
        f.setPixelSize(14);
        return f;
    }();
    return font;
}

} // namespace

CMenuPreview::CMenuPreview(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

QSize CMenuPreview::sizeHint() const
{
    return QSize(460, 220);
}

// Keeps the top left corner of rect and takes the size from the text; the given width is not used.
// An empty text gets 50 pixels and the given height, so a new item without text can still be seen
// and clicked.
QRect CMenuPreview::Fit(const QRect& rect, const QString& text) const
{
    if (text.isEmpty())
        return QRect(rect.left(), rect.top(), 50, rect.height());
    const QFontMetrics metrics(PreviewFont());
    const QRect measured = metrics.boundingRect(QRect(rect.topLeft(), QSize(10000, 100)),
                                                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    return QRect(rect.topLeft(), QSize(std::max(1, measured.width()), std::max(1, measured.height())));
}

// Opens the submenu of a selected item, and LayoutSubmenu calls back here for each sub-item. The
// recursion ends at level 2, as only levels 0 and 1 are compared.
void CMenuPreview::LayoutItem(CMenuItem* item)
{
    if (!m_top)
        return;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. An item at top 6 with
    // height 16 ends at row 21, and its submenu starts at 21 + 1 + 12 = 34.
    if (item == m_top->Selected(0))
        LayoutSubmenu(item, item->m_rect.left(), item->m_rect.bottom() + 1 + 12);
    else if (item == m_top->Selected(1))
        LayoutSubmenu(item, item->m_rect.right() + 1 + 10, item->m_rect.top());
}

void CMenuPreview::LayoutSubmenu(CMenuItem* owner, int x, int y)
{
    CMenuCtl* sub = owner->SubMenu();
    if (!sub || sub->ItemCount() == 0)
        return;
    int right = x;
    for (int i = 0; i < sub->ItemCount(); ++i) {
        CMenuItem* item = sub->Item(i);
        // Must precede LayoutItem, which places a nested submenu relative to this rectangle.
        item->m_rect = Fit(QRect(x, y, 50, 16), item->m_text);
        right = std::max(right, item->m_rect.right() + 1);
        LayoutItem(item);
        y = item->m_rect.bottom() + 1 + 4;
    }
    const QRect first = sub->Item(0)->m_rect;
    const QRect last = sub->Item(sub->ItemCount() - 1)->m_rect;
    // Leaves 4 pixels around the items. right is one past the widest item: with items at x 5 and
    // 60 wide it is 65, so the box runs from 1 to 68 while the text ends at 64.
    sub->m_box = QRect(QPoint(first.left() - 4, first.top() - 4), QPoint(right + 4 - 1, last.bottom() + 4));
}

void CMenuPreview::Layout()
{
    if (!m_top)
        return;
    int x = 5;
    for (int i = 0; i < m_top->ItemCount(); ++i) {
        CMenuItem* item = m_top->Item(i);
        item->m_rect = Fit(QRect(x, 6, 150, 16), item->m_text);
        LayoutItem(item);
        // The next item starts 5 pixels after this one: an item at 5 that is 40 wide ends at 44,
        // and its neighbour begins at 50.
        x = item->m_rect.right() + 1 + 5;
    }
}

void CMenuPreview::PaintItem(QPainter& painter, CMenuItem* item)
{
    painter.setPen(Qt::black);
    painter.drawText(item->m_rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item->m_text);
    if (item == m_top->GetCurrentMenuItem()) {
        QPen hatch(Qt::black, 1, Qt::DotLine);
        painter.setPen(hatch);
        // drawRect paints its right and bottom lines one pixel beyond the rectangle, so the uneven
        // adjustment leaves the dotted frame 2 pixels out on every side.
        painter.drawRect(item->m_rect.adjusted(-2, -2, 1, 1));
    }
    if (item == m_top->Selected(0) || item == m_top->Selected(1))
        PaintSubmenu(painter, item);
}

void CMenuPreview::PaintSubmenu(QPainter& painter, CMenuItem* owner)
{
    CMenuCtl* sub = owner->SubMenu();
    if (!sub || sub->ItemCount() == 0)
        return;
    // PaintItem may have left its dotted pen set when the owner is the current item.
    painter.setPen(Qt::black);
    painter.setBrush(QColor(192, 192, 192));
    painter.drawRect(sub->m_box);
    // The current item's frame is drawn after its text, and with the grey brush still set it would
    // be filled and hide that text.
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < sub->ItemCount(); ++i)
        PaintItem(painter, sub->Item(i));
}

void CMenuPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, 27);
    if (!m_top)
        return;
    Layout();
    painter.setFont(PreviewFont());
    for (int i = 0; i < m_top->ItemCount(); ++i)
        PaintItem(painter, m_top->Item(i));
}

void CMenuPreview::mousePressEvent(QMouseEvent* event)
{
    if (!m_top)
        return;
    // The tree may have changed since the last paint, so the stored rectangles are brought up to
    // date before testing.
    Layout();
    const QPoint at = event->position().toPoint();
    for (int i = 0; i < m_top->ItemCount(); ++i) {
        CMenuItem* item = m_top->Item(i);
        if (item->m_rect.contains(at)) {
            m_top->Select(0, item);
            update();
            emit SelectionChanged();
            return;
        }
        // Items of a closed submenu may still hold rectangles from when it was open; skipping them
        // prevents clicks on something not shown.
        if (item != m_top->Selected(0) || !item->SubMenu())
            continue;
        CMenuCtl* level1 = item->SubMenu();
        for (int j = 0; j < level1->ItemCount(); ++j) {
            CMenuItem* sub = level1->Item(j);
            if (sub->m_rect.contains(at)) {
                m_top->Select(1, sub);
                update();
                emit SelectionChanged();
                return;
            }
            if (sub != m_top->Selected(1) || !sub->SubMenu())
                continue;
            CMenuCtl* level2 = sub->SubMenu();
            for (int k = 0; k < level2->ItemCount(); ++k) {
                if (level2->Item(k)->m_rect.contains(at)) {
                    m_top->Select(2, level2->Item(k));
                    update();
                    emit SelectionChanged();
                    return;
                }
            }
        }
    }
}
