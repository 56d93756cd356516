/*
 * Decides from the session state which debug commands are enabled, and turns breakpoints into list
 * text and back, with lines counted from 0 in the code and from 1 in the text.
 */
#include "langtools/debugcommandstate.h"
#include "langtools/langtools_ids.h"

using namespace langtools;

bool IsDebugCommandEnabled(int id, DebugSessionState state)
{
    switch (id) {
    case kIdStartDebug:
    case kIdConnectDebugger:
        return state == DebugSessionState::NotConnected;
    case kIdBreak:
        return state != DebugSessionState::NotConnected;
    // The browser is blocked at a break: the user continues before stopping.
    case kIdStopDebugging:
        return state == DebugSessionState::Running;
    case kIdContinue:
    case kIdStepInto:
    case kIdStepOver:
    case kIdStepOut:
    case kIdRunToCursor:
    case kIdInspectVariable:
        return state == DebugSessionState::AtBreak;
    default:
        return true;
    }
}

QString FormatBreakpointEntry(const QString& path, int line)
{
    return path + QStringLiteral(" [") + QString::number(line + 1) + QLatin1Char(']');
}

bool ParseBreakpointEntry(const QString& text, QString& path, int& line)
{
    // The last bracket: a folder name may hold " [" itself.
    const int open = text.lastIndexOf(QLatin1Char('['));
    // Without a '[' open is -1 and this search starts at 0; the test below then rejects the text.
    const int close = text.indexOf(QLatin1Char(']'), open + 1);
    if (open < 0 || close < 0)
        return false;
    bool ok = false;
    const int number = text.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    if (!ok || number < 1)
        return false;
    int end = open;
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    // The outputs are set only after the checks, so a false return leaves the caller's values
    // alone.
    path = text.left(end);
    line = number - 1;
    return true;
}
