#pragma once
// A popup of block-format names, one item per name with the command id
// 33531 + its index, as the style drop-down and the Style menu show them.
#include <QMenu>
#include <QStringList>

class CTagMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kFirstId = 33531;
    // At most count names (and no more than the id range holds) become items.
    CTagMenu(const QStringList& names, int count, QWidget* parent = nullptr);
    // The item of the command id, or none.
    QAction* ItemOf(int id) const;
};
