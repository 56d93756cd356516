/*
 * Fills a popup with block-format names and finds an item again by its command id, which is stored
 * as the action's data and also as its object name.
 */
#include "designer/ui/tagmenu.h"

#include "designer/designer_ids.h"

CTagMenu::CTagMenu(const QStringList& names, int count, QWidget* parent) : QMenu(QStringLiteral("Style"), parent)
{
    static_assert(kFirstId == int(designer::ID_BLOCK_FORMAT_FIRST), "the block-format ids start at the menu's first id");
    // The smallest of the three limits wins; a count of zero or less gives an empty menu.
    const int items = qMin(qMin(count, int(names.size())), designer::ID_BLOCK_FORMAT_LAST - kFirstId + 1);
    for (int i = 0; i < items; ++i) {
        QAction* a = addAction(names.at(i));
        a->setObjectName(QString::number(kFirstId + i));
        a->setData(kFirstId + i);
    }
}

QAction* CTagMenu::ItemOf(int id) const
{
    for (QAction* a : actions()) {
        if (a->data().toInt() == id)
            return a;
    }
    return nullptr;
}
