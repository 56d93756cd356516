#include "editor/ui/etreectrl.h"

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
    QTreeWidgetItem* parent = topLevelItem(0);
    if (!parent)
        return;
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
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
    for (QTreeWidgetItem* item = currentItem(); item; item = item->parent())
        parts.prepend(item->text(0));
    return parts.join(QLatin1Char('\\'));
}
