/*
 * Works out screen rectangles for floating windows. PlaceBesideFrame tries the space to the right
 * and left of the frame and falls back to PlaceInEditingAreaCorner, which tests four corners
 * against the frame's bars, the caret and, if asked, other windows. All rectangles are in global
 * coordinates, so they can be compared directly. Nothing is moved here; the caller gets a
 * rectangle.
 */
#include "shell/ui/toolwindowplace.h"

#include <QApplication>

#include "editor/ui/scintillamdiview.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVariant>

namespace {
// The gap kept to the frame and to the edges of the editing area.
constexpr int kMargin = 8;

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The window below its menu bar and top toolbars and above its status bar: the
// documents and the panes, which a small floating window may cover.
QRect EditingArea(QMainWindow* frame)
{
    // QRect::bottom() is the last row inside the rectangle, hence the steps of one: a menu bar
    // with top 100 and height 24 has its bottom at 123, and the area begins at 124.
    QRect area = frame->geometry();
    if (QMenuBar* menu = frame->menuBar(); menu && menu->isVisible())
        area.setTop(qMax(area.top(), GlobalRect(menu).bottom() + 1));
    // Floating bars take no room from the area. Bars docked at the sides or bottom aren't cut off
    // here either; CoversFrameBars tests them for each corner.
    for (const QToolBar* bar : frame->findChildren<QToolBar*>())
        if (bar->isVisible() && !bar->isFloating() && frame->toolBarArea(const_cast<QToolBar*>(bar)) == Qt::TopToolBarArea)
            area.setTop(qMax(area.top(), GlobalRect(bar).bottom() + 1));
    if (QStatusBar* status = frame->statusBar(); status && status->isVisible())
        area.setBottom(qMin(area.bottom(), GlobalRect(status).top() - 1));
    return area;
}
}

bool CoversFrameBars(const QRect& rect, QMainWindow* frame)
{
    if (!frame)
        return false;
    if (QMenuBar* menu = frame->menuBar(); menu && menu->isVisible() && rect.intersects(GlobalRect(menu)))
        return true;
    const QList<QToolBar*> bars = frame->findChildren<QToolBar*>();
    for (const QToolBar* bar : bars)
        if (bar->isVisible() && !bar->isFloating() && rect.intersects(GlobalRect(bar)))
            return true;
    return false;
}

QRect ActiveCaretRect()
{
    CScintillaMDIView* view = GetActiveCodeView();
    if (!view || !view->isVisible())
        return {};
    QWidget& ctrl = view->GetCtrl();
    const QRect local = ctrl.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // A caret of zero width is an invalid QRect but still has a height, so it is let through. It
    // is widened to one pixel below, as an empty rectangle would intersect nothing.
    if (!local.isValid() && local.height() <= 0)
        return {};
    return QRect(ctrl.mapToGlobal(local.topLeft()), QSize(qMax(local.width(), 1), qMax(local.height(), 1)));
}

bool CoversOtherWindows(const QRect& rect, const QWidget* self, QMainWindow* frame)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        // Menus, tooltips and splash screens are short-lived, so they don't block a place.
        if (w == self || w == frame || !w->isVisible() || w->isMinimized()
            || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::SplashScreen)
            continue;
        // The frame geometry includes the title bar and borders, which must not be covered either.
        if (rect.intersects(w->frameGeometry()))
            return true;
    }
    return false;
}

QRect PlaceInEditingAreaCorner(const QSize& wanted, QMainWindow* frame, const QWidget* self)
{
    const QRect area = EditingArea(frame).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // The wanted size is first cut to the area, then raised to at least 50 by 50. In an inner area
    // of 384 by 284, a wish for 500 by 200 gives 384 by 200. The minimum comes last, so it holds
    // even if the area is smaller.
    const QSize size = wanted.boundedTo(area.size()).expandedTo(QSize(50, 50));
    const QRect corners[] = {
        QRect(QPoint(area.right() - size.width() + 1, area.bottom() - size.height() + 1), size),
        QRect(QPoint(area.left(), area.bottom() - size.height() + 1), size),
        QRect(QPoint(area.right() - size.width() + 1, area.top()), size),
        QRect(area.topLeft(), size),
    };
    const QRect caret = ActiveCaretRect();
    // An empty caret rectangle sets no condition, and without self other windows are ignored.
    for (const QRect& r : corners)
        if (!CoversFrameBars(r, frame) && (caret.isEmpty() || !r.intersects(caret))
            && (!self || !CoversOtherWindows(r, self, frame)))
            return r;
    // No corner is free, so the bottom right one is used although it covers something.
    return corners[0];
}

QRect PlaceBesideFrame(const QSize& size, QMainWindow* frame)
{
    const QRect outer = frame->frameGeometry();
    QScreen* screen = frame->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // One third of the spare height goes above the window: for a frame with top 100 and height 900
    // and a window 300 high, the top is 300. The outer qMax keeps the upper bound from falling
    // below the lower one when the window is higher than the screen.
    const int top = qBound(room.top(), outer.top() + (outer.height() - size.height()) / 3,
                           qMax(room.top(), room.bottom() - size.height() + 1));
    const QRect right(QPoint(outer.right() + 1 + kMargin, top), size);
    // The whole window must fit. Without a screen the room is empty, both sides fail and the
    // corner is used.
    if (room.contains(right))
        return right;
    const QRect left(QPoint(outer.left() - kMargin - size.width(), top), size);
    if (room.contains(left))
        return left;
    return PlaceInEditingAreaCorner(size, frame);
}
