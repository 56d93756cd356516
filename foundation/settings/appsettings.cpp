/*
 * Wraps one global CIniFile, loaded as plain, writable text; the folder functions use it with a
 * key text that LoadStr fetches by id.
 */
#include "foundation/settings/appsettings.h"

#include "foundation/app/resstrings.h"
#include "foundation/settings/sectionnames.h"

CIniFile theSettings;

CIniFile* GetSettings() { return &theSettings; }

int LoadSettingsFile(const QString& path) { return theSettings.Load(path, 0, 0); }

QString GetRememberedFolder(int keyId)
{
    QString folder;
    // A missing key leaves folder empty.
    theSettings.GetString(QString::fromLatin1(kSecGeneral), LoadStr(keyId), folder);
    return folder;
}

void RememberCurrentFolder(int keyId, const QString& folder)
{
    theSettings.SetString(QString::fromLatin1(kSecGeneral), LoadStr(keyId), folder);
    theSettings.Save();
}
