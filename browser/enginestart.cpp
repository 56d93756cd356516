/*
 * Works out from the environment and arguments whether the engine runs unsandboxed, and if so
 * appends the extra start switches to the arguments. The mark divides the list:
 * AddEngineStartSwitches writes behind it, and ProgramArguments returns what stands before it.
 */
#include "browser/enginestart.h"

#include <QProcess>

namespace {
const char kFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
const char kNoSandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";
const QString kNoSandbox = QStringLiteral("--no-sandbox");
}

bool EngineSandboxOff(const QStringList& args)
{
    // Read the way a user means it: "0" or an empty value leaves the sandbox on here,
    // which at worst keeps the renderer's own process.
    const QString value = qEnvironmentVariable(kNoSandboxVariable);
    if (!value.isEmpty() && value != QLatin1String("0"))
        return true;
    return args.contains(kNoSandbox) ||
           QProcess::splitCommand(qEnvironmentVariable(kFlagsVariable)).contains(kNoSandbox);
}

void AddEngineStartSwitches(QStringList& args)
{
    if (!EngineSandboxOff(args))
        return;
    const QStringList flags = QProcess::splitCommand(qEnvironmentVariable(kFlagsVariable));
    QStringList added;
    // A switch already in the flags or the arguments is skipped, so a second call on the same list
    // adds nothing.
    for (const QString& s : QString::fromLatin1(kUnsandboxedEngineSwitches).split(QLatin1Char(' ')))
        if (!flags.contains(s) && !args.contains(s))
            added << s;
    if (added.isEmpty())
        return;
    // The list holds one mark at most from here; when it is already there, the new switches join
    // the end behind it.
    if (!args.contains(QLatin1String(kEngineArgumentsMark)))
        args << QLatin1String(kEngineArgumentsMark);
    args << added;
}

QStringList ProgramArguments(const QStringList& args)
{
    const int mark = args.indexOf(QLatin1String(kEngineArgumentsMark));
    return mark < 0 ? args : args.mid(0, mark);
}
