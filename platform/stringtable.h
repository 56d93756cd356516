#pragma once
// The string table: texts by numeric id, read once from the files under the
// ":/strings/" resource prefix (resources/strings/*.txt).
// File format: one entry a line, "<id><TAB><text>"; '#' starts a comment line;
// in the text, \t, \n, \r and \\ stand for a tab, LF, CR and a backslash.
#include <QString>

namespace platform {
// nullptr when the id has no entry.
const QString* FindString(int id);
// Parses one string-table file into the table (later entries win); exposed for tests.
void AddStringTableText(const QByteArray& text);
}
