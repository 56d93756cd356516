#pragma once
#include <QString>

namespace platform {
// The folder of the running executable, ending in '/'. The environment variable
// QUARN_APP_FOLDER, read once, overrides it (tests point it at a temporary copy).
QString ExecutableFolder();
// Forget the cached value (tests that change the override).
void ResetExecutableFolder();

// Joins path parts with '/', accepting '\' or '/' in the parts.
QString JoinPath(const QString& a, const QString& b);
// Turns every '\' into '/'.
QString ToSlashes(const QString& path);

// The per-user runtime folder (XDG_RUNTIME_DIR, else a private folder under /tmp), mode 0700.
QString RuntimeFolder();
// The per-user configuration folder (XDG_CONFIG_HOME, else ~/.config).
QString ConfigFolder();
}
