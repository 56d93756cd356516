#pragma once
// Built-in text macros: names whose value the program knows (today's date and
// the system and program folders).
#include <QDate>
#include <QString>

// "Tuesday, December 15, 2026": English names whatever the user's locale.
QString GetDateText(const QDate& date);
QString GetDateText();

// The value of a built-in macro by either spelling ("Date" or "$(Date)", "App" or
// "$(AppDir)", "Windows" or "$(WindowsDir)", "System" or "$(SystemDir)"), compared
// case-sensitively; empty for any other name. The program folder comes without its
// trailing '/'.
QString GetBuiltinMacro(const QString& name);
// By bare name only ("Date", "App", "Windows", "System"); here the program folder
// keeps its trailing '/'.
QString GetTexterMacro(const QString& name);

// What stands in for the Windows and System folders on this platform.
QString GetWindowsFolderMacroValue();
QString GetSystemFolderMacroValue();
