#pragma once
// The program's one settings store (Settings.ini) and the folders remembered in it.
#include "foundation/settings/inifile.h"

#include <QString>

extern CIniFile theSettings;
CIniFile* GetSettings();
int LoadSettingsFile(const QString& path);

QString GetRememberedFolder(int keyId);
// Stores the folder the user just chose (there is no shared current directory)
// under the key named by string keyId in "General" and saves the settings at once.
void RememberCurrentFolder(int keyId, const QString& folder);
