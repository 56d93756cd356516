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

void AddEngineStartSwitches(const QStringList& args)
{
    if (!EngineSandboxOff(args))
        return;
    QStringList flags = QProcess::splitCommand(qEnvironmentVariable(kFlagsVariable));
    bool added = false;
    for (const QString& s : QString::fromLatin1(kUnsandboxedEngineSwitches).split(QLatin1Char(' ')))
        if (!flags.contains(s) && !args.contains(s)) {
            flags << s;
            added = true;
        }
    if (added)
        qputenv(kFlagsVariable, flags.join(QLatin1Char(' ')).toLocal8Bit());
}
