#pragma once
// The web engine opens a remote-debugging endpoint when its environment or command
// line asks for one. Pavilo allows exactly one form: Quarn's loopback address for
// a debug session; every other request is dropped before the engine starts.
#include <QString>
#include <QStringList>

// The value of the debugging variable when it is "127.0.0.1:<port>"; empty otherwise.
QString AllowedDebuggingAddress(const QString& value);
// The engine's extra flags or the program's arguments without remote-debugging switches.
QStringList WithoutDebuggingSwitches(const QStringList& args);

// Applies both to this process before the engine starts (arguments are rewritten in place).
void RestrictRemoteDebugging(QStringList& args);
