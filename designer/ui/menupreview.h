#pragma once
// The preview of the menu dialog: the top-level items in a bar, the submenu of
// the selected top-level item below it and the submenu of the selected level-1
// item beside that; a click selects.
#include <QWidget>

class CMenuCtl;
class CMenuItem;

class CMenuPreview : public QWidget {
    Q_OBJECT
public:
    explicit CMenuPreview(QWidget* parent = nullptr);

    void SetMenu(CMenuCtl* top) { m_top = top; update(); }
    // Lays out the items as the next paint would (item rectangles and submenu boxes).
    void Layout();
    QSize sizeHint() const override;

signals:
    void SelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect Fit(const QRect& rect, const QString& text) const;
    void LayoutItem(CMenuItem* item);
    void LayoutSubmenu(CMenuItem* owner, int x, int y);
    void PaintSubmenu(QPainter& painter, CMenuItem* owner);
    void PaintItem(QPainter& painter, CMenuItem* item);

    CMenuCtl* m_top = nullptr;
};
