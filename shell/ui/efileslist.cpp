/*
 * Shows the file names of one folder and skips the reading when the same folder is asked for
 * again.
 */
#include "shell/ui/efileslist.h"
#include "shell/shell_ids.h"

#include <QContextMenuEvent>
#include <QDir>

CEFilesList::CEFilesList(QWidget* parent) : CBuildList(0, true, parent)
{
    Configure(ID_DOCDIR_OPEN_IN_EDITOR, IDR_DOCDIR_MENU, 0);
}

void CEFilesList::ShowFolder(const QString& folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    ++m_reads;
    Clear();
    if (folder.isEmpty())
        return;
    // A folder that cannot be entered gives no names.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names)
        AddString(name);
}

void CEFilesList::Refresh()
{
    QString folder = m_folder;
    if (folder == QLatin1String(" "))
        folder.clear();
    // The blank differs from the folder about to be passed, so ShowFolder does not return early.
    // Without it a refresh would do nothing.
    m_folder = QStringLiteral(" ");
    ShowFolder(folder);
}

void CEFilesList::contextMenuEvent(QContextMenuEvent* event)
{
    // An empty list shows no menu.
    if (GetCount() > 0)
        CBuildList::contextMenuEvent(event);
}
