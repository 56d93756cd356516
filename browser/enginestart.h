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

// Whether the engine will start without its sandbox: the environment's switch, or
// "--no-sandbox" among the engine's flags or the program's arguments.
bool EngineSandboxOff(const QStringList& args);

// Adds the switches for this start to the engine's flags in the environment.
void AddEngineStartSwitches(const QStringList& args);
