#pragma once
// What the Build menu's commands and the external tools run, worked out without a
// window: which language tool checks a document, the PHP command lines, what
// PHP's error log adds, and a tool's command as an argument list.
#include "langtools/exetool.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The language tool of Syntax Check. shift: Shift held, or part of the key that
// started the command (Shift+F8 checks JavaScript); ctrl: Ctrl held apart from
// that key. Otherwise the document's extension decides (an unsaved document is
// JavaScript), so Ctrl+F8 and the menu item check by type.
enum class SyntaxCheckTool { JavaScript, PhpLint, Xml };
SyntaxCheckTool PickSyntaxCheck(bool shift, bool ctrl, const QString& path);
// Execute: PHP in a program of its own for a PHP document or with Ctrl held apart
// from the command's key, otherwise JavaScript in the engine.
enum class ExecuteTool { JavaScript, PhpVisible };
ExecuteTool PickExecute(bool ctrl, const QString& path);
// php, php3, php4, php5 / xml, in any case.
bool IsPhpFile(const QString& path);
bool IsXmlFile(const QString& path);

// The error log of the PHP runs, in the program folder.
QString PhpErrorLogPath();
// The options that send PHP's errors to the log and nowhere else; the user's
// php.ini is left as it is.
QStringList PhpLogOptions(const QString& logPath);
// runner, interpreter, the log options, "-l" for a lint, the document.
QStringList PhpConsoleArguments(const QString& runner, const QString& php, bool lint, const QString& document,
                                const QString& logPath);

// One error-log line that names a file and a line.
struct PhpLogError {
    QString text; // the line without its time stamp, as the Output list shows it
    QString file;
    int line = 0;
};
// The errors of what a run added to the log. Only lines ended by a line feed
// count; the time stamp (up to the first ']') and the next word's blank are cut;
// a line without " in " and then " on line " is left out.
QList<PhpLogError> ParsePhpErrorLog(const QByteArray& added);
// What the log gained since it held previousSize bytes; the whole log when it
// shrank meanwhile (emptied by the user).
QByteArray PhpLogAddition(const QByteArray& log, qint64 previousSize);

// The name and extension a tool's macros see: the title split at its first '.';
// without a '.' the name is empty and the whole title is the extension.
void SplitFileTitle(const QString& title, QString& name, QString& ext);

// How a tool runs on a file.
struct ToolLaunch {
    enum Kind { Program, HtmlHelp, Missing, Nothing };
    Kind kind = Nothing;
    // Program: the arguments, the console runner first when the output is captured.
    QStringList arguments;
    bool captured = false;
    QString filterScript; // the tool's error-parsing script, when it uses one
    QString folder;       // the expanded initial folder; empty: unchanged
    // HtmlHelp: the help file. Missing: the command as expanded.
    QString text;
};
// The command and the arguments are split first and each argument expanded on its
// own, so a file name never adds, splits or joins arguments. The program must be
// an existing file, or a program found on PATH.
ToolLaunch PrepareToolLaunch(const CExeTool& tool, const QString& runner, const QString& filePath,
                             const QString& fileDir, const QString& fileTitle);
// "<command> not found. Please use Tools/Edit to edit the file location."
QString ToolNotFoundMessage(const QString& command);
