#pragma once
// The switches Pavilo gives the web engine before it starts. Where the engine's
// sandbox is off (it cannot start as root, or the user turned it off), the zygote
// processes the engine boots for the sandbox's sake are a large part of the wait for
// the first page (the engine's start blocks on them): there the renderer is started
// directly instead. It keeps a process of its own, so a page that brings its renderer
// down does not take Pavilo with it. With the sandbox on nothing changes.
#include <QStringList>

// What an engine without its sandbox gets (any program on this engine may pass it).
inline constexpr char kUnsandboxedEngineSwitches[] = "--no-zygote";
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
