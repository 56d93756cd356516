#pragma once
// Why a file cannot be opened for editing, in the user's words: each failure its
// own text (missing, a folder, no permission, not a plain file, the system's reason).
#include <QString>

// Empty when the file can be read.
QString OpenFailureText(const QString& path);
// The text for an error number of the system's open call.
QString OpenErrorText(const QString& path, int error);
