#pragma once
// The user's web sites as the settings file holds them: "Sites" lists the names
// under "0", "1", ... up to the first gap, "Open" names the site shown in the
// Project pane, and each site has a section of its own named exactly as the site.
// Everything here works on a store handed in, so it runs without a window.
#include <QString>
#include <QStringList>

class CIniFile;

namespace websites {

inline constexpr char kSecSites[] = "Sites";
inline constexpr char kKeyOpen[] = "Open";
inline constexpr char kSecSite[] = "Site";
inline constexpr char kKeySel[] = "Sel";

// The keys of a site's section.
inline constexpr char kKeyHost[] = "Host";
inline constexpr char kKeyPort[] = "Port";
inline constexpr char kKeyUser[] = "User";
inline constexpr char kKeyPassword[] = "Password";
inline constexpr char kKeyHostFolder[] = "HostFolder";
inline constexpr char kKeyRootFolder[] = "RootFolder";
inline constexpr char kKeyRetries[] = "Retries";
inline constexpr char kKeyRetryDelay[] = "RetryDelay";
inline constexpr char kKeyPassive[] = "Passive";
inline constexpr char kKeyUrl[] = "URL";

// The site names of "Sites" from "0" upwards, ending at the first missing number.
QStringList GetSiteNames(const CIniFile& settings);
// Rewrites "Sites" with the names under "0" to count - 1 and removes the key after
// them, as a deletion leaves the list.
void SetSiteNames(CIniFile& settings, const QStringList& names, int previousCount);

QString GetOpenSite(const CIniFile& settings);
QString GetSiteRootFolder(const CIniFile& settings, const QString& site);
QString GetSiteValue(const CIniFile& settings, const QString& site, const char* key);
// The values of a new site (does not save).
void WriteSiteDefaults(CIniFile& settings, const QString& site);

// Why a new site cannot have this name, or empty when it can. Names are refused
// when blank, when they hold ']' or a line break (they would break the settings
// file's section line), and when they equal a section the program keeps its own
// settings in, so that a site can never overwrite them.
QString SiteNameProblem(const CIniFile& settings, const QString& name);

// True when the file lies in folder root or below it. Whole folder names are
// compared, case-sensitively; a trailing '/' (or '\') of the root does not matter.
bool IsFileUnderRoot(const QString& path, const QString& root);
// The file's path below root ("a/b.htm"), or empty when it is not under root.
QString PathBelowRoot(const QString& path, const QString& root);

// The first stored site whose root folder holds the file, or empty.
QString FindSiteOfFile(const CIniFile& settings, const QString& path);

// What stands in the way of a file's web address.
enum class UrlFailure { None, NoSite, NoRootFolder, NoAddress };
struct InternetUrl {
    QString url;
    QString site;
    UrlFailure failure = UrlFailure::None;
};
// The file's address on its site's web server: the site's "URL" followed by the
// file's path below the root folder.
InternetUrl MakeInternetFileURL(const CIniFile& settings, const QString& path);

// The remote folder that corresponds to the file's local folder: the site's host
// folder (ending in '/'; empty gives "/") followed by the folders below the root,
// each ending in '/'.
QString GetRemoteDir(const CIniFile& settings, const QString& site, const QString& file);
}
