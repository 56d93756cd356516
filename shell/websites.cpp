/*
 * Stores the list of web sites and their values in a settings store, and turns a local file path
 * into a web address or a remote folder. No state is kept here: each call reads the store again,
 * so a changed root folder takes effect at once. The path functions rest on IsFileUnderRoot;
 * PathBelowRoot cuts the root off only after that test, and the address and remote folder are
 * built from what is left. WriteSiteDefaults does not check the name, so a new site's name has to
 * go through SiteNameProblem first.
 */
#include "shell/websites.h"

#include "foundation/files/pathutil.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/sectionnames.h"

namespace websites {
namespace {
QString Sec(const char* name) { return QString::fromLatin1(name); }

// The sections the program keeps its own settings, state and histories in.
const char* const kProgramSections[] = {
    kSecGeneral, kSecInit,        kSecServer,       kSecIntellisense, kSecEditor,  kSecPrint,
    kSecCleanup, kSecReformat,    kSecVerifyLinks,  kSecLinkVerify,   kSecWorkspace, kSecMru,
    kSecHistory, kSecSites,       kSecSite,         "Pavilo",         "PHP",       "SpellChecker",
    "QuickHelp", kSecRes,         kSecResSel,       kSecResBws,       "WordMap",   "Alias",
    "Vars",      "WebLinks",      "Keywords",       "Stacks",         "Tools",     "Macros",
};

// A root folder as a comparison key: '/' separators and no trailing one. "/" itself
// becomes empty, which every absolute path continues.
QString RootKey(const QString& root)
{
    QString key = root;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Several trailing slashes go too: "/srv/www//" becomes "/srv/www". PathBelowRoot relies on
    // this when it counts the characters to skip.
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

QString WithTrailing(QString text, QChar c)
{
    if (!text.endsWith(c))
        text += c;
    return text;
}
}

QStringList GetSiteNames(const CIniFile& settings)
{
    QStringList names;
    QString name;
    for (int i = 0; settings.GetString(Sec(kSecSites), QString::number(i), name); ++i)
        names << name;
    return names;
}

void SetSiteNames(CIniFile& settings, const QStringList& names, int previousCount)
{
    for (int i = 0; i < names.size(); ++i)
        settings.SetString(Sec(kSecSites), QString::number(i), names.at(i));
    // previousCount must be the length of the list before the change. Going from five names to
    // three clears "3" and "4"; with too small a count, old names right behind the new list would
    // be read as sites again.
    for (int i = int(names.size()); i < previousCount; ++i)
        settings.SetString(Sec(kSecSites), QString::number(i), QString());
}

QString GetOpenSite(const CIniFile& settings)
{
    QString site;
    settings.GetString(Sec(kSecSites), Sec(kKeyOpen), site);
    return site;
}

QString GetSiteValue(const CIniFile& settings, const QString& site, const char* key)
{
    QString value;
    settings.GetString(site, Sec(key), value);
    return value;
}

QString GetSiteRootFolder(const CIniFile& settings, const QString& site)
{
    return GetSiteValue(settings, site, kKeyRootFolder);
}

void WriteSiteDefaults(CIniFile& settings, const QString& site)
{
    // Values already stored under these five keys are overwritten; root folder, address and login
    // are left alone.
    settings.SetString(site, Sec(kKeyPort), QStringLiteral("21"));
    settings.SetString(site, Sec(kKeyHostFolder), QStringLiteral("httpdocs/"));
    settings.SetString(site, Sec(kKeyRetries), QStringLiteral("5"));
    settings.SetString(site, Sec(kKeyRetryDelay), QStringLiteral("10"));
    settings.SetString(site, Sec(kKeyPassive), QStringLiteral("1"));
}

QString SiteNameProblem(const CIniFile& settings, const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter a name for the site.");
    if (name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("A site name cannot hold ']' or a line break.");
    // The fixed list is needed besides the look into the file, because a program section that has
    // not been written yet would not be found there.
    bool reserved = false;
    for (const char* section : kProgramSections)
        reserved = reserved || name == QLatin1String(section);
    // A section of the settings file that belongs to no listed site is some other
    // part's: the new site would take it over.
    if (!reserved && settings.HasSection(name) && !GetSiteNames(settings).contains(name))
        reserved = true;
    if (reserved)
        return QStringLiteral("\"%1\" is the name of one of the program's own settings sections. Please choose another "
                              "name for the site.")
            .arg(name);
    // The name of a site already listed can get here too, so an empty result does not mean that
    // the name is new.
    return QString();
}

bool IsFileUnderRoot(const QString& path, const QString& root)
{
    // This has to come before RootKey: "" and "/" both give an empty key, but the first means no
    // root at all and the second the whole file system.
    if (root.isEmpty())
        return false;
    const QString folder = GetFileFolder(path);
    if (folder.isEmpty())
        return false;
    const QString key = RootKey(root);
    if (key.isEmpty())
        return folder.startsWith(QLatin1Char('/'));
    // The added '/' keeps "/srv/www2" out of the root "/srv/www".
    return folder == key || folder.startsWith(key + QLatin1Char('/'));
}

QString PathBelowRoot(const QString& path, const QString& root)
{
    if (!IsFileUnderRoot(path, root))
        return QString();
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "/srv/www" has 8 characters, so "/srv/www/a/b.htm" is cut at 9 and leaves "a/b.htm". For the
    // root "/" the key is empty and just the leading slash goes.
    return p.mid(RootKey(root).size() + 1);
}

QString FindSiteOfFile(const CIniFile& settings, const QString& path)
{
    // A bare file name, or a file directly in "/", belongs to no site, even to one whose root is
    // "/".
    if (GetFileFolder(path).size() <= 1)
        return QString();
    // With nested roots the order of the list decides, not the depth: "/srv" listed before
    // "/srv/www" also gets the files of the latter.
    for (const QString& site : GetSiteNames(settings))
        if (IsFileUnderRoot(path, GetSiteRootFolder(settings, site)))
            return site;
    return QString();
}

InternetUrl MakeInternetFileURL(const CIniFile& settings, const QString& path)
{
    InternetUrl result;
    result.site = FindSiteOfFile(settings, path);
    if (result.site.isEmpty()) {
        result.failure = UrlFailure::NoSite;
        return result;
    }
    const QString root = GetSiteRootFolder(settings, result.site);
    if (root.isEmpty()) {
        result.failure = UrlFailure::NoRootFolder;
        return result;
    }
    // The site is already filled in here, so a NoAddress result still tells which site lacks its
    // URL.
    const QString address = GetSiteValue(settings, result.site, kKeyUrl);
    if (address.isEmpty()) {
        result.failure = UrlFailure::NoAddress;
        return result;
    }
    // Only the root at the start of the path is replaced: the same folder name
    // further down belongs to the page's own path.
    result.url = WithTrailing(address, QLatin1Char('/')) + PathBelowRoot(path, root);
    return result;
}

QString GetRemoteDir(const CIniFile& settings, const QString& site, const QString& file)
{
    // With the host folder "httpdocs/", a file at "a/b.htm" below the root gives "httpdocs/a/".
    const QString below = PathBelowRoot(file, GetSiteRootFolder(settings, site));
    const QString folders = GetFileFolder(below);
    QString dir = WithTrailing(GetSiteValue(settings, site, kKeyHostFolder), QLatin1Char('/'));
    if (!folders.isEmpty())
        dir += folders + QLatin1Char('/');
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return dir;
}
}
