#pragma once
// The shell verb "open": a file or address handed to the desktop's default
// application. Tests replace the opener so that nothing is started.
#include <QString>

#include <functional>

namespace platform {

// True when the desktop took the file or address.
bool OpenWithDesktop(const QString& fileOrUrl);
// Replaces the opener; an empty function restores the desktop's own.
void SetDesktopOpener(std::function<bool(const QString&)> opener);
}
