#pragma once
// The passwords of the web sites. They never go into Settings.ini. When the
// desktop's secret store (a Secret Service on the session bus) runs, they are kept
// there; otherwise in a file of the user's own, readable by nobody else (mode
// 0600), beside the per-user profile. Passwords found in that file, or as a plain
// value in an older Settings.ini, move to the store that is in use the first time
// they are reached.
#include <QString>

class CIniFile;

namespace websites {

// The password file: "SitePasswords.ini" in the per-user profile folder.
QString SitePasswordFile();

// Where passwords are kept now.
enum class PasswordStore { SecretService, PrivateFile };
// The secret store when a Secret Service owns its name on the session bus (it is
// never started for this), else the private file.
PasswordStore ActivePasswordStore();
// One sentence for the user saying where passwords are kept.
QString PasswordStoreNote();

// The site's password; empty when it has none.
QString GetSitePassword(CIniFile& settings, const QString& site);
// Stores the password (empty removes it) and drops any plain copy from the site's
// section (which is not saved here). False when the store cannot be written.
bool SetSitePassword(CIniFile& settings, const QString& site, const QString& password);
// Forgets the site's password.
void RemoveSitePassword(const QString& site);

// Makes sure the file exists and only its owner may read or write it; false when
// it cannot be created or its mode cannot be set.
bool MakePrivateFile(const QString& path);
// Saves the store to path as a private file; false when that fails.
bool SavePrivateSettings(CIniFile& store, const QString& path);
}
