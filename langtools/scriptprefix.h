#pragma once
// The script prefix: the text of "Bin/classes.js" that the host puts before every
// executed script, read once per program run.
#include <QByteArray>
#include <QString>

// Reads the prefix from the file (the main frame does so while it is created);
// a missing file gives an empty prefix.
void LoadScriptPrefix(const QString& path);
// The prefix, read from the program folder on first use when nobody loaded it.
QByteArray GetScriptPrefix();
QString GetScriptPrefixPath();
