/*
 * Rewrites the recent-file part of a menu in place: the old extra entries go, the fixed first item
 * is relabelled, and the rest are inserted after it. A property on the inserted actions marks them
 * for removal at the next call.
 */
#include "shell/ui/recentfilemenu.h"

#include "platform/afxres.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/resourceloader.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
const char kEntryProperty[] = "recentFileEntry";
}

QString RecentFileMenuText(int index, const QString& path)
{
    QString shown = path;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void ShowRecentFileMenu(CMDIFrameWnd* frame, const QStringList& entries)
{
    if (!frame || !frame->menuBar())
        return;
    QAction* first = platform::FindMenuAction(frame->menuBar(), afx::ID_FILE_MRU_FILE1);
    auto* menu = first ? qobject_cast<QMenu*>(first->parent()) : nullptr;
    if (!menu)
        return;
    for (QAction* a : menu->actions())
        if (a->property(kEntryProperty).toBool())
            menu->removeAction(a);

    first->setText(entries.isEmpty() ? QStringLiteral("Recent File") : RecentFileMenuText(0, entries.first()));
    first->setEnabled(!entries.isEmpty());
    const QList<QAction*> all = menu->actions();
    const int at = int(all.indexOf(first));
    // Inserting each entry before this same action keeps them in list order; null appends them at
    // the menu's end.
    QAction* before = at + 1 < all.size() ? all.at(at + 1) : nullptr;
    for (int i = 1; i < entries.size(); ++i) {
        QAction* a = frame->GetCommandAction(afx::ID_FILE_MRU_FILE1 + i);
        a->setProperty(kEntryProperty, true);
        a->setText(RecentFileMenuText(i, entries.at(i)));
        a->setEnabled(true);
        menu->insertAction(before, a);
    }
}
