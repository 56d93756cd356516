/*
 * Builds a checkable popup from a fixed colour table plus a last "Automatic" entry, and turns an
 * item's id back into its colour. Each id is kept as decimal text in the action's objectName, and
 * id minus first id is the table index, so table, ids and menu must keep the same order. Swatches
 * are painted at construction and again whenever the menu opens, which picks up a changed current
 * item or palette.
 */
#include "designer/ui/colormenu.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace {
struct PaletteColor {
    const char* name;
    COLORREF color;
};
// The default 20-colour palette's entries the menu shows, in menu order.
constexpr PaletteColor kColors[16] = {
    {"Black", RGB(0, 0, 0)},        {"Maroon", RGB(128, 0, 0)},   {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},    {"Navy", RGB(0, 0, 128)},     {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},     {"Gray", RGB(128, 128, 128)}, {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},        {"Lime", RGB(0, 255, 0)},     {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},       {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
}

CColorMenu::CColorMenu(int firstId, QWidget* parent) : QMenu(parent), m_nCurrent(firstId), m_nFirst(firstId)
{
    for (int i = 0; i < kItems; ++i) {
        QAction* a = addAction(ColorName(i));
        a->setObjectName(QString::number(firstId + i));
        a->setCheckable(true);
    }
    DrawSwatches();
}

QString CColorMenu::ColorName(int index)
{
    if (index >= 0 && index < 16)
        return QString::fromLatin1(kColors[index].name);
    return index == 16 ? QStringLiteral("Automatic") : QString();
}

COLORREF CColorMenu::GetColor(int id) const
{
    const int index = id - m_nFirst;
    if (index >= 0 && index < 16)
        return kColors[index].color;
    // Read from the palette at each call, so the automatic colour follows a change of theme.
    const QColor text = QApplication::palette().color(QPalette::WindowText);
    return RGB(text.red(), text.green(), text.blue());
}

void CColorMenu::MarkColor(COLORREF color)
{
    const QList<QAction*> items = actions();
    // The index test keeps "Automatic" unchecked and the table access in range. The high byte is
    // ignored, so 0x020000FF still checks Red.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i < 16 && kColors[i].color == (color & 0xFFFFFF));
}

void CColorMenu::showEvent(QShowEvent* event)
{
    DrawSwatches();
    QMenu::showEvent(event);
}

void CColorMenu::DrawSwatches()
{
    const QColor frame = QApplication::palette().color(QPalette::HighlightedText);
    for (QAction* a : actions()) {
        const int id = a->objectName().toInt();
        QPixmap swatch(20, 14);
        swatch.fill(Qt::transparent);
        QPainter p(&swatch);
        p.setPen(Qt::black);
        p.setBrush(ToQColor(GetColor(id)));
        p.drawRect(0, 1, 19, 12);
        // The frame lies one pixel inside the black outline, so both stay visible.
        if (id == m_nCurrent) {
            p.setPen(frame);
            p.setBrush(Qt::NoBrush);
            p.drawRect(1, 2, 17, 10);
        }
        p.end();
        a->setIcon(QIcon(swatch));
    }
}

// Returned by reference so that callers can store a new choice through it. It starts at 33210,
// which is Black in a menu built with that first id.
int& LastBackgroundColorId()
{
    static int id = kBackgroundColorFirstId;
    return id;
}
