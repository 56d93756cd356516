#pragma once
// The switches Pavilo gives the web engine before it starts. Where the engine's
// sandbox is off (it cannot start as root, or the user turned it off), a renderer
// in a process of its own shields nothing, yet starting it is most of the wait for
// the first page: a zygote is booted while the engine starts and blocks it, and the
// renderer forked from it loads and sets itself up again before the page is read.
// There the renderer runs in Pavilo's process. With the sandbox on nothing changes.
#include <QStringList>

// What an engine without its sandbox gets (any program on this engine may pass it).
inline constexpr char kUnsandboxedEngineSwitches[] = "--single-process";
// The engine reads the program's arguments that follow this one as its switches.
inline constexpr char kEngineArgumentsMark[] = "--webEngineArgs";

// Whether the engine will start without its sandbox: the environment's switch, or
// "--no-sandbox" among the engine's flags or the program's arguments.
bool EngineSandboxOff(const QStringList& args);

// Adds the switches for this start to the program's arguments, after the engine's
// mark. The environment stays as it was: the programs Pavilo starts (Quarn, from
// Open in Editor) start their own engines their own way.
void AddEngineStartSwitches(QStringList& args);

// The program's own arguments: those before the engine's mark.
QStringList ProgramArguments(const QStringList& args);
