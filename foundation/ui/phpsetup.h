#pragma once
// The PHP helpers that may ask the user: locating php.ini and the interpreter, and
// preparing php.ini so that PHP writes its errors to a log the editor reads.
#include <QString>

// The php.ini path after making sure errors go to a log file (asking first, unless
// the user said not to ask again); empty when there is no php.ini.
QString PreparePhpErrorLog();
// The "error_log" value of php.ini after PreparePhpErrorLog; empty without php.ini.
QString GetPhpErrorLogPath();
// The log's size remembered by the previous call (0 at first); remembers the current
// size. 0 and nothing remembered when there is no log.
qint64 UpdatePhpErrorLogSize();
// FindPhpExe, else the missing-interpreter dialog and a second search; empty when
// still missing or cancelled.
QString GetPhpExe();

// Shows the missing-interpreter dialog; true when it ended with OK. Installed by
// the language tools; without it GetPhpExe gives up at once.
using PhpNotFoundDialog = bool (*)();
void InstallPhpNotFoundDialog(PhpNotFoundDialog dialog);
