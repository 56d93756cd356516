#pragma once
// The passwords of the web sites. They never go into Settings.ini: they live in a
// file of the user's own, readable by nobody else (mode 0600), beside the per-user
// profile. A password that an older Settings.ini still holds in the site's section
// is moved there the first time it is read.
#include <QString>

class CIniFile;

namespace websites {

// The password file: "SitePasswords.ini" in the per-user profile folder.
QString SitePasswordFile();

// The site's password; empty when it has none.
QString GetSitePassword(CIniFile& settings, const QString& site);
// Stores the password (empty removes it) and drops any plain copy from the site's
// section (which is not saved here). False when the password file cannot be written.
bool SetSitePassword(CIniFile& settings, const QString& site, const QString& password);
// Forgets the site's password.
void RemoveSitePassword(const QString& site);

// Makes sure the file exists and only its owner may read or write it; false when
// it cannot be created or its mode cannot be set.
bool MakePrivateFile(const QString& path);
// Saves the store to path as a private file; false when that fails.
bool SavePrivateSettings(CIniFile& store, const QString& path);
}
