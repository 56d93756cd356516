#pragma once
// PHP from a code view: the lint and the console run through Tamble with the
// output captured, the visible run of Execute, and the error log turned into
// Output lines and error entries. PHP writes its errors to "php_errors.txt" in the
// program folder through -d options; the user's php.ini is never changed for it.
#include <QString>
#include <QStringList>

class CScintillaMDIView;

// Lint (php -l) or run the document through the console runner into the Output
// list, then list what the run added to the error log.
void RunPhpThroughConsole(CScintillaMDIView& view, bool lint);
// The interpreter on the saved document in a window of the desktop's terminal,
// which stays open when PHP ends; nothing captured. Without a terminal the user is
// told so and nothing runs.
void ExecutePhpVisible(CScintillaMDIView& view);
// The terminal's command line for that run: the terminal found on PATH, "-e" and
// a fixed shell script that runs php on the document and waits for Enter. Empty
// when there is no terminal.
inline constexpr const char* kTerminalProgram = "x-terminal-emulator";
QStringList PhpTerminalArguments(const QString& php, const QString& document);
// The log lines added since it held previousSize bytes become Output lines and
// error entries pointing at them. Returns how many.
int ListPhpErrors(qint64 previousSize);

// The missing-interpreter dialog "Missing: PHP Interpreter"; true when it ended with
// OK (the interpreter may have been located).
bool ShowPhpNotFound();
