#pragma once
// The shell verb "open": a file or address handed to the desktop's default
// application. Tests replace the opener so that nothing is started.
#include <QString>

#include <functional>

namespace platform {

// True when the desktop took the file or address.
bool OpenWithDesktop(const QString& fileOrUrl);
// Hands a page or address to the desktop's web browser; when no browser can be
// started the user is told so. True when a browser took it.
bool OpenInBrowser(const QString& pageOrUrl);
// Replaces the opener; an empty function restores the desktop's own.
void SetDesktopOpener(std::function<bool(const QString&)> opener);
}
