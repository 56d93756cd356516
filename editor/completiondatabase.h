#pragma once
// The completion database (an index with the "Alias" section and one settings
// file per object, all in one folder of the program folder) and the ordered list
// text the completion lists are built in.
#include "foundation/settings/inifile.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The index ("AutoComplete.ini"), loaded once per run, never saved.
extern CIniFile theCompletionIndex;
// The object file looked up last; every lookup empties and reloads it.
extern CIniFile theObjectMembers;

// Loads the index on the first call and remembers its folder for the object
// files; returns whether that load worked. Every later call returns true.
bool LoadCompletionDatabase(const QString& indexPath);
// The index path in the program folder that the code views load.
QString CompletionIndexPath();
// Forgets the loaded database so that the next load reads again (tests).
void ResetCompletionDatabase();

// The object's file loaded into theObjectMembers, or nullptr when the name is
// no identifier (letters, digits, '_', '$') or the object has no file.
CIniFile* OpenCompletionObject(const QString& name);
// Whether the text may name an object file.
bool IsCompletionIdentifier(const QByteArray& name);

// Returns list with item inserted in case-insensitive order of the names before
// '?'; an item of exactly the same name is replaced.
QByteArray InsertCompletionItem(const QByteArray& item, const QByteArray& list, char separator);

// One entry of an object's section: "kind,name,rest".
struct CCompletionEntry {
    int kind = 0;
    QByteArray name;     // the second field
    QByteArray afterKind; // everything after the first comma
    QByteArray tip;      // everything after the second comma
    bool hasTip = false; // whether there is a second comma
};
CCompletionEntry ParseCompletionEntry(const QByteArray& text);
// Reads the entries "0", "1", ... of the object's section up to the first missing number.
QList<CCompletionEntry> ReadCompletionEntries(const CIniFile& file, const QString& object);
// A tip as shown: each backslash-n pair becomes a blank and a line feed.
QByteArray FormatCallTip(const QByteArray& text);
