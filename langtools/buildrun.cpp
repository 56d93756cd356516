/*
 * Works out command lines and reads log text as plain values, without starting a process. For PHP
 * runs, PhpLogAddition cuts out what a run added to the log and ParsePhpErrorLog then turns those
 * bytes into errors. For external tools, PrepareToolLaunch splits the title, expands the macros
 * and returns a ToolLaunch whose kind tells the caller which fields are filled.
 */
#include "langtools/buildrun.h"

#include "foundation/files/appfolder.h"
#include "foundation/settings/phpconfig.h"
#include "foundation/app/toolmacros.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
QString Suffix(const QString& path) { return QFileInfo(path).suffix().toLower(); }

bool IsRunnable(const QString& program)
{
    if (program.isEmpty())
        return false;
    // Only a '/' marks a path here; a name without one goes to the search for executables.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isFile();
    return !QStandardPaths::findExecutable(program).isEmpty();
}
}

bool IsPhpFile(const QString& path)
{
    const QString s = Suffix(path);
    return s == QLatin1String("php") || s == QLatin1String("php3") || s == QLatin1String("php4")
           || s == QLatin1String("php5");
}

bool IsXmlFile(const QString& path) { return Suffix(path) == QLatin1String("xml"); }

SyntaxCheckTool PickSyntaxCheck(bool shift, bool ctrl, const QString& path)
{
    // The order of the tests settles conflicts: Shift wins over Ctrl, and both win over the
    // extension, so Ctrl on an .xml document still runs the PHP lint.
    if (shift)
        return SyntaxCheckTool::JavaScript;
    if (ctrl)
        return SyntaxCheckTool::PhpLint;
    if (IsXmlFile(path))
        return SyntaxCheckTool::Xml;
    if (IsPhpFile(path))
        return SyntaxCheckTool::PhpLint;
    return SyntaxCheckTool::JavaScript;
}

ExecuteTool PickExecute(bool ctrl, const QString& path)
{
    return ctrl || IsPhpFile(path) ? ExecuteTool::PhpVisible : ExecuteTool::JavaScript;
}

QString PhpErrorLogPath() { return GetAppFolder() + QLatin1String(kPhpErrorLogName); }

QStringList PhpLogOptions(const QString& logPath)
{
    return {QStringLiteral("-d"), QStringLiteral("log_errors=1"),     QStringLiteral("-d"),
            QStringLiteral("error_log=") + logPath, QStringLiteral("-d"), QStringLiteral("display_errors=0"),
            QStringLiteral("-d"), QStringLiteral("html_errors=0")};
}

QStringList PhpConsoleArguments(const QString& runner, const QString& php, bool lint, const QString& document,
                                const QString& logPath)
{
    QStringList args{runner, php};
    args += PhpLogOptions(logPath);
    if (lint)
        args << QStringLiteral("-l");
    // The document stays last because PHP hands whatever follows the script name to the script
    // instead of reading it as an option.
    args << document;
    return args;
}

QList<PhpLogError> ParsePhpErrorLog(const QByteArray& added)
{
    QList<PhpLogError> errors;
    qsizetype start = 0;
    for (qsizetype nl = added.indexOf('\n'); nl >= 0; start = nl + 1, nl = added.indexOf('\n', start)) {
        QString line = QString::fromUtf8(added.mid(start, nl - start)).trimmed();
        if (line.isEmpty())
            continue;
        line = line.mid(line.indexOf(QLatin1Char(']')) + 1);
        line = line.mid(line.indexOf(QLatin1Char(' ')) + 1);
        const qsizetype in = line.indexOf(QLatin1String(" in "));
        if (in < 0)
            continue;
        // The search starts behind the 4 characters of " in ", so an earlier " on line " is not
        // taken and the length computed for the file name cannot be negative.
        const qsizetype on = line.indexOf(QLatin1String(" on line "), in + 4);
        if (on < 0)
            continue;
        PhpLogError e;
        e.text = line;
        e.file = line.mid(in + 4, on - in - 4);
        // " on line " has 9 characters, so the example leaves "12".
        const QString rest = line.mid(on + 9);
        qsizetype digits = 0;
        while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 128)
            ++digits;
        e.line = digits ? rest.left(qMin<qsizetype>(digits, 9)).toInt() : 0;
        errors.append(e);
    }
    return errors;
}

QByteArray PhpLogAddition(const QByteArray& log, qint64 previousSize)
{
    // A log of 150 bytes that held 100 before yields the last 50, and an unchanged size yields an
    // empty array. A negative size also gives the whole log.
    if (previousSize < 0 || previousSize > log.size())
        return log;
    return log.mid(qsizetype(previousSize));
}

void SplitFileTitle(const QString& title, QString& name, QString& ext)
{
    // "jquery.min.js" becomes "jquery" and "min.js", while ".htaccess" gets an empty name and the
    // extension "htaccess".
    const qsizetype dot = title.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        name.clear();
        ext = title;
        return;
    }
    name = title.left(dot);
    ext = title.mid(dot + 1);
}

QString ToolNotFoundMessage(const QString& command)
{
    return command + QStringLiteral(" not found. Please use Tools/Edit to edit the file location.");
}

ToolLaunch PrepareToolLaunch(const CExeTool& tool, const QString& runner, const QString& filePath,
                             const QString& fileDir, const QString& fileTitle)
{
    ToolLaunch launch;
    CToolFile file{filePath, fileDir, QString(), QString()};
    SplitFileTitle(fileTitle, file.fileName, file.fileExt);
    const QString command = tool.Command();
    // Compared before expansion and ahead of the program check, since this command names no file
    // that could be run.
    if (command == QLatin1String("$(CHMHelp)")) {
        launch.kind = ToolLaunch::HtmlHelp;
        launch.text = ExpandToolMacros(tool.Arguments(), file.filePath, file.fileDir, file.fileName, file.fileExt);
        return launch;
    }
    const QStringList program = ExpandToolCommand(command, file);
    // The empty test has to come first, because first() must not be called on an empty list. Only
    // the first word is checked; further words of the command are arguments.
    if (program.isEmpty() || !IsRunnable(program.first())) {
        launch.kind = ToolLaunch::Missing;
        launch.text = program.join(QLatin1Char(' '));
        return launch;
    }
    launch.kind = ToolLaunch::Program;
    launch.arguments = program + ExpandToolCommand(tool.Arguments(), file);
    launch.captured = tool.m_useOutput != 0;
    // The runner is put in front after the check above, so that check concerns the tool itself. A
    // filter script is taken over only for captured output.
    if (launch.captured) {
        launch.arguments.prepend(runner);
        if (tool.m_useScript != 0)
            launch.filterScript = tool.GetScriptPath();
    }
    if (!tool.m_folder.isEmpty())
        launch.folder = ExpandToolMacros(tool.Folder(), file.filePath, file.fileDir, file.fileName, file.fileExt);
    return launch;
}
