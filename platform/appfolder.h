#pragma once
#include <QString>

#include <sys/types.h>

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

// The per-user runtime folder, ending in '/': XDG_RUNTIME_DIR, else a folder of
// this user's in the temporary folder (TMPDIR, else /tmp), created with mode 0700. Empty when that folder exists but
// is not a real folder of this user's with mode 0700 (problem then says why): the
// programs then run without their link and single-instance files.
QString RuntimeFolder(QString* problem = nullptr);
// The folder used when XDG_RUNTIME_DIR is not set.
QString FallbackRuntimeFolder();
// True when path is a folder (not a link to one) owned by owner with mode 0700.
bool CheckPrivateFolder(const QString& path, uid_t owner, QString* problem = nullptr);
// Creates path with mode 0700 unless it exists, then checks it as above.
bool MakePrivateFolder(const QString& path, QString* problem = nullptr);
// The per-user configuration folder (XDG_CONFIG_HOME, else ~/.config).
QString ConfigFolder();
}
