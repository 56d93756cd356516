/*
 * Moves lines between list widgets, the settings store, string lists and folders. With reset, the
 * filling functions empty the widget first; without it, they append.
 */
#include "foundation/ui/listboxhelpers.h"

#include "foundation/settings/inifile.h"
#include "foundation/files/pathutil.h"

#include <QDir>
#include <QListWidget>

// The id "3" under base "Tools" is read from the key "Name" of section "Tools.3". The result
// counts all lines in the widget, including those there before the call when reset is false.
int FillListBoxWithItems(const CIniFile& ini, const QString& base, QListWidget* listBox, bool reset)
{
    if (reset)
        listBox->clear();
    QStringList ids;
    ini.GetItems(base, ids, false);
    for (const QString& id : ids) {
        QString name;
        ini.GetString(base + QLatin1Char('.') + id, QStringLiteral("Name"), name);
        auto* item = new QListWidgetItem(name, listBox);
        item->setData(Qt::UserRole, id.toInt());
    }
    return listBox->count();
}

int SaveListBox(CIniFile& ini, const QListWidget* listBox, const QString& section, bool replace)
{
    int next = 0;
    if (replace) {
        ini.RemoveSection(section);
    } else {
        // Counts up to the first missing number: with keys 0, 1 and 2 present, the new lines start
        // at 3.
        QString existing;
        while (ini.GetIndexedString(section, next, existing))
            ++next;
    }
    const int count = listBox->count();
    for (int i = 0; i < count; ++i)
        ini.SetIndexedString(section, next + i, listBox->item(i)->text());
    return count;
}

// Returns 0 for a missing section, but the widget has already been emptied if reset was set.
int LoadListBox(const CIniFile& ini, const QString& section, QListWidget* listBox, bool reset)
{
    if (reset)
        listBox->clear();
    if (!ini.HasSection(section))
        return 0;
    int added = 0;
    for (const QString& key : ini.GetKeyNames(section)) {
        QString value;
        ini.GetString(section, key, value);
        listBox->addItem(value);
        ++added;
    }
    return added;
}

void FillListBox(const QStringList& array, QListWidget* listBox, bool reset)
{
    if (reset)
        listBox->clear();
    listBox->addItems(array);
}

int FillListBoxWithFiles(const QString& folder, const QString& pattern, QListWidget* listBox, bool reset)
{
    if (reset)
        listBox->clear();
    QStringList names = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    // Files that differ only in their extension give equal lines, and both are kept.
    StripExtensionsInArray(names);
    listBox->addItems(names);
    return int(names.size());
}
