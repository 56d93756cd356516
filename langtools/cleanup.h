#pragma once
// A cleanup run: the option set from the dialog, an options file or the settings,
// the library's report in the Output list, and whether the result is used.
#include "langtools/tidycleaner.h"

#include <QByteArray>
#include <QString>

#include <functional>

class CTidyOptionSet;

// Shows the cleanup dialog for a run, filled from the settings; true after "Do it!"
// with the option set taken from the dialog. Installed by the user interface.
using CleanupDialogHook = std::function<bool(bool xmlFlag, CTidyOptionSet& options)>;
void SetCleanupDialogHook(CleanupDialogHook hook);

// The option set of an options file (a missing file gives the built-in values), or
// of the settings when the path is empty.
CTidyOptionSet LoadCleanupOptions(const QString& optionsFile);

// Returns the library's status, or -1 when the dialog was cancelled. result is set
// to the cleaned text only when it is to be used.
// The text is cleaned in its encoding (encoding: the document's, or by the text).
int RunCleanup(const QByteArray& text, bool showDialog, bool xmlFlag, QByteArray& result,
               const QString& optionsFile = QString(), TextEncoding encoding = TextEncoding::FromText);
int RunCleanupWith(const CTidyOptionSet& options, const QByteArray& text, bool xmlFlag, QByteArray& result,
                   TextEncoding encoding = TextEncoding::FromText);

// Cleans a file; with writeBack a non-empty result replaces the file (atomically).
// A file that cannot be read is reported and left alone (status -1). A failed write
// goes into writeError when given, else into a message box.
int CleanupFile(const QString& path, bool showDialog, QByteArray& result, bool writeBack,
                const QString& optionsFile = QString(), QString* writeError = nullptr);

// Installs the cleanup that runs when the page designer hands a page back: while
// "General"/"CleanupAfterVisual" is on (off when missing: it rewrites what the user
// wrote), the page is cleaned without the dialog with "Cleanup/Pagoran.ini" from the
// program folder and the result written back.
void InstallDesignerCleanup();
bool IsDesignerCleanupOn();

// True when the lower-cased path contains ".xml".
bool IsXmlPath(const QString& path);
