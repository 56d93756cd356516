#pragma once
// Rules of the main frame's file commands that need no window: the Open dialog's
// filter and start folder, the current document folder, AutoScript names and the
// text of the link's open-and-select message.
#include <QString>

class CIniFile;

// The Open dialog's filter in the "name|patterns|...||" form.
QString OpenFileFilter();
// The same as a Qt file-dialog filter ("name (patterns)" joined with ";;").
QString ToQtFileFilter(const QString& pipeFilter);

// Where the Open dialog starts: the active document's folder; else the remembered
// "General" "OpenfileDir"; else the program folder's "Projects".
QString OpenStartFolder(const QString& activeDocPath, const CIniFile& settings, const QString& appFolder);

// The folder of a document path with a trailing '/', empty when it has none.
QString DocumentFolderOf(const QString& path);

// The file name a new AutoScript gets: ".js" appended unless the name already holds
// it in any letter case.
QString AutoScriptFileName(const QString& name);

// "path;text" of the open-and-select message: false (both empty) without a ';'.
bool SplitOpenAndFind(const QString& text, QString& path, QString& search);

// The file title (name without folder and extension).
QString FileTitleOf(const QString& path);
