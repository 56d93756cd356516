#pragma once
// The settings store's list-box helpers over Qt list widgets.
#include <QString>
#include <QStringList>

class CIniFile;
class QListWidget;

// Adds each item's name of the id-numbered list under base; each line carries the
// item's id as its Qt::UserRole data. Returns the list's line count.
int FillListBoxWithItems(const CIniFile& ini, const QString& base, QListWidget* listBox, bool reset);
// Writes the lines as "0", "1", ...: with replace into an emptied section, else after
// the last present numbered key. Returns the line count.
int SaveListBox(CIniFile& ini, const QListWidget* listBox, const QString& section, bool replace);
// Adds every value of the section in the store's key order; the number added.
int LoadListBox(const CIniFile& ini, const QString& section, QListWidget* listBox, bool reset);
void FillListBox(const QStringList& array, QListWidget* listBox, bool reset);
// Adds the names of the files matching pattern in folder, each cut at its last dot;
// returns the number added.
int FillListBoxWithFiles(const QString& folder, const QString& pattern, QListWidget* listBox, bool reset);
