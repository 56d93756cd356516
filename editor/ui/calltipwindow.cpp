/*
 * Splits a tip into lines, sizes a frameless window that does not take the focus to hold them, and
 * paints them inside a border. Sizing and painting count on the same margin and font metrics.
 */
#include "editor/ui/calltipwindow.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int TIP_MARGIN = 3;
}

CCallTipWindow::CCallTipWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    if (owner)
        setFont(owner->font());
}

void CCallTipWindow::SetTipText(const QByteArray& text)
{
    m_text = text;
    m_lines = QString::fromUtf8(text).split('\n');
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : m_lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The extra 2 goes with text drawn one pixel inside the margin: a 100-pixel line gives width
    // 108, 4 on either side. Empty text still splits into one empty line.
    resize(width + 2 * TIP_MARGIN + 2, int(m_lines.size()) * metrics.height() + 2 * TIP_MARGIN);
    update();
}

void CCallTipWindow::paintEvent(QPaintEvent*)
{
    // The control's own tip colours: grey text on white with a dark frame.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    const QFontMetrics metrics(font());
    int y = TIP_MARGIN + metrics.ascent();
    for (const QString& line : m_lines) {
        painter.drawText(TIP_MARGIN + 1, y, line);
        y += metrics.height();
    }
}
