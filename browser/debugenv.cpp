/*
 * Narrows what this process's environment and arguments may ask of the engine's remote debugging.
 * RestrictRemoteDebugging does the work in place: one helper judges the debugging variable, the
 * other strips switches from both the flags variable and the arguments. The switches go even when
 * the variable's address is accepted, so that variable is the one way left to ask.
 */
#include "browser/debugenv.h"
#include "browser/browser_ids.h"
#include "foundation/app/companionbrowser.h"

#include <QProcess>
#include <QRegularExpression>

QString AllowedDebuggingAddress(const QString& value)
{
    static const QRegularExpression form(QStringLiteral("^127\\.0\\.0\\.1:([0-9]{1,5})$"));
    const QRegularExpressionMatch m = form.match(value);
    if (!m.hasMatch())
        return QString();
    const int port = m.captured(1).toInt();
    return port > 0 && port < 65536 ? value : QString();
}

QStringList WithoutDebuggingSwitches(const QStringList& args)
{
    QStringList out;
    for (const QString& a : args)
        if (!a.contains(QLatin1String("remote-debugging"), Qt::CaseInsensitive) &&
            !a.contains(QLatin1String("remote-allow-origins"), Qt::CaseInsensitive))
            out << a;
    return out;
}

void RestrictRemoteDebugging(QStringList& args)
{
    const QString value = qEnvironmentVariable(PAVILO_DEBUG_VARIABLE);
    if (AllowedDebuggingAddress(value).isEmpty()) {
        qunsetenv(PAVILO_DEBUG_VARIABLE);
        // Only a debugger can end the hold.
        qunsetenv(kCompanionHoldVariable);
    }
    const QByteArray flagsName = "QTWEBENGINE_CHROMIUM_FLAGS";
    if (qEnvironmentVariableIsSet(flagsName)) {
        const QStringList flags = QProcess::splitCommand(qEnvironmentVariable(flagsName));
        qputenv(flagsName, WithoutDebuggingSwitches(flags).join(QLatin1Char(' ')).toLocal8Bit());
    }
    args = WithoutDebuggingSwitches(args);
}
