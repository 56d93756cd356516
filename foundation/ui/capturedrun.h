#pragma once
// Runs a command-line program hidden and shows what it writes, line by line, in the
// Output list while it runs.
#include "foundation/app/toolmacros.h"
#include "foundation/app/output.h"

#include <functional>

#include <QString>
#include <QStringList>

class IOutputSink;

// Splits the command template into arguments (QProcess::splitCommand; no shell
// ever sees it) and only then expands the file's tool macros in each argument, so
// a file name can never add, split or join arguments; runs it as RunCaptured with
// arguments does. There is no form that splits a line already holding values.
void RunCaptured(const QString& commandTemplate, const CToolFile& file, IOutputSink* outputList, bool collectErrors,
                 const QString& filterScriptPath = QString());
// Runs arguments[0] with the rest as its arguments and returns when it has ended.
// outputList receives the lines (nullptr: the installed Output list); its standard
// output and error are read as one stream and its standard input is closed at once.
// Each line passes the filter script (when given and a code view is active); with
// collectErrors the error list is emptied first and diagnostics are added to it.
// The windows keep painting meanwhile but take no input, except a modal dialog
// opened during the run (a filter's question), which is answered as usual; Escape
// stops the program (a line tells so). Ends with the "Errors" sound when a
// diagnostic was collected or the program could not start, else "Done".
// workingFolder (when given) is the program's current folder; the process's own
// stays as it is. afterRun (when given) runs when the program has ended, before the
// closing "Process closed!" line, so that what it adds about the run stands with
// the run's output.
void RunCaptured(const QStringList& arguments, IOutputSink* outputList, bool collectErrors,
                 const QString& filterScriptPath = QString(), const QString& workingFolder = QString(),
                 const std::function<void()>& afterRun = {});
// True while a run is going on; a second run asked for meanwhile does nothing.
bool IsCapturedRunActive();
