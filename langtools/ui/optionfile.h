#pragma once
// Saving and loading a dialog's option set as a file of its own (the Save and Load
// buttons of the cleanup and reformat dialogs).
#include <QString>
#include <functional>

class CIniFile;

// Asks for a file in folder and writes the options there (".ini" added when the name
// has no extension); a failed write is reported. False when cancelled or failed.
bool SaveOptionFile(const QString& caption, const QString& folder, const QString& filter,
                    const std::function<void(CIniFile&)>& write);

// Asks for an existing file in folder and hands its contents to read. False when cancelled.
bool LoadOptionFile(const QString& caption, const QString& folder, const QString& filter,
                    const std::function<void(const CIniFile&)>& read);
