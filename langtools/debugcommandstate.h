#pragma once
// Which debug command is enabled in which session state, and the text of an item
// of the breakpoint list ("path [line]", the line counted from 1).
#include <QString>

enum class DebugSessionState { NotConnected, Running, AtBreak };

// True for commands that are not the debugger's.
bool IsDebugCommandEnabled(int id, DebugSessionState state);

// "path [n]" for the zero-based line n-1.
QString FormatBreakpointEntry(const QString& path, int line);
// Splits an item: the path before the last " [", the zero-based line. False when the
// text has no "[number]" at its end.
bool ParseBreakpointEntry(const QString& text, QString& path, int& line);
