// The web sites in the settings store: the stored list, the names a site may have,
// which site holds a file, its web address and its remote folder.
#include "shell/websites.h"

#include "foundation/settings/inifile.h"

#include <gtest/gtest.h>

using namespace websites;

namespace {

// Runs the site functions against CIniFile objects that stay in memory, with a new one in each
// test that needs it, so no test depends on another or on the disk. A site is stored in two
// places: its name under a number in the Sites section, and its values in a section that bears
// that name. AddSite writes both, and the lookups go from the numbered list to the site's own
// section. It takes the number as given, which lets a test leave a gap.
void AddSite(CIniFile& s, int index, const QString& name, const QString& root, const QString& url = QString())
{
    s.SetString("Sites", QString::number(index), name);
    s.SetString(name, "RootFolder", root);
    s.SetString(name, "URL", url);
}

TEST(WebSites, TheListEndsAtTheFirstGapAndRewritingDropsTheFormerLast)
{
    CIniFile s;
    AddSite(s, 0, "b", "/web/b");
    AddSite(s, 1, "a", "/web/a");
    AddSite(s, 3, "late", "/web/late");
    EXPECT_EQ(GetSiteNames(s), QStringList({"b", "a"}));
    EXPECT_EQ(FindSiteOfFile(s, "/web/late/x.htm"), QString()); // beyond the gap

    // The last argument is the number of names stored before. Only one is written now, so key 1
    // has to be removed, or the list would read a, a.
    SetSiteNames(s, {"a"}, 2);
    EXPECT_EQ(GetSiteNames(s), QStringList({"a"}));
    QString value;
    EXPECT_FALSE(s.GetString("Sites", "1", value));
}

TEST(WebSites, NewSiteDefaults)
{
    CIniFile s;
    WriteSiteDefaults(s, "Mine");
    // The count catches an extra default, which the values checked below would not show.
    EXPECT_EQ(s.GetKeyNames("Mine").size(), 5);
    for (const auto& [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Port", "21"}, {"HostFolder", "httpdocs/"}, {"Retries", "5"}, {"RetryDelay", "10"}, {"Passive", "1"}})
        EXPECT_EQ(GetSiteValue(s, "Mine", key), QString::fromLatin1(value)) << key;
}

TEST(WebSites, NamesThatWouldBreakOrOverwriteTheSettingsAreRefused)
{
    CIniFile s;
    AddSite(s, 0, "Existing", "/web/e");
    s.SetString("SomeOtherPart", "Key", "1"); // a section no site owns
    // The name also becomes a section name, so a ] or a line break would damage its header, and
    // the name of a section already in use would mix the site's values with others. Case counts:
    // "General" is refused and "general" is not.
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"", true},           {"   ", true},       {"\t", true},       {"a]b", true},
        {"line\nbreak", true}, {"cr\rhere", true}, {"General", true},  {"Sites", true},
        {"Server", true},     {"MRU", true},       {"Workspace", true}, {"EDITOR", true},
        {"PRINT", true},      {"Intellisense", true}, {"Cleanup", true}, {"Reformat", true},
        {"Init", true},       {"Pavilo", true},    {"SomeOtherPart", true},
        {"general", false},   {"My site", false},  {"[odd", false},     {"Existing2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!SiteNameProblem(s, QString::fromUtf8(c.name)).isEmpty(), c.refused) << c.name;
}

TEST(WebSites, AFileBelongsToARootByWholeFolderNames)
{
    // Comparing bare characters would put /web/site2 under /web/site, so the match has to end at a
    // folder boundary, whether or not the root ends in a slash. Backslashes in the root count as
    // slashes, and an empty root holds nothing.
    const struct {
        const char* path;
        const char* root;
        bool under;
    } cases[] = {
        {"/web/site/a.htm", "/web/site", true},
        {"/web/site/a.htm", "/web/site/", true},
        {"/web/site/sub/deep/a.htm", "/web/site", true},
        {"/web/site2/a.htm", "/web/site", false},
        {"/web/siteOld/a.htm", "/web/site/", false},
        {"/web/Site/a.htm", "/web/site", false},
        {"/web/a.htm", "/web/site", false},
        {"/web/site", "/web/site", false}, // the folder itself is no file in it
        {"/web/site/a.htm", "", false},
        {"/web/site/a.htm", "/", true},
        {"/web/site/a.htm", "\\web\\site", true},
        {"a.htm", "/web", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFileUnderRoot(QString::fromUtf8(c.path), QString::fromUtf8(c.root)), c.under)
            << c.path << " in " << c.root;
}

TEST(WebSites, TheFirstStoredSiteWins)
{
    CIniFile s;
    // inner lies within outer, so a file in inner is under both roots; the expected answer is the
    // site stored at 0.
    AddSite(s, 0, "inner", "/web/site/inner");
    AddSite(s, 1, "outer", "/web/site");
    // A site with an empty root must not take the files that no other site holds.
    AddSite(s, 2, "empty", "");
    EXPECT_EQ(FindSiteOfFile(s, "/web/site/inner/a.htm"), "inner");
    EXPECT_EQ(FindSiteOfFile(s, "/web/site/a.htm"), "outer");
    EXPECT_EQ(FindSiteOfFile(s, "/web/site2/a.htm"), "");
    EXPECT_EQ(FindSiteOfFile(s, "/a.htm"), ""); // a file in "/" has no folder to match
}

TEST(WebSites, InternetAddressOfAFile)
{
    CIniFile s;
    // The root ends in a slash and the address does not, yet the result needs exactly one slash
    // between the host and index.htm.
    AddSite(s, 0, "site", "/web/site/", "http://example.org");
    // Stored with an empty URL: the file has a site but no address, which is reported as NoAddress
    // and not as NoSite.
    AddSite(s, 1, "nourl", "/web/nourl");
    const struct {
        const char* path;
        const char* url;
        UrlFailure failure;
    } cases[] = {
        {"/web/site/index.htm", "http://example.org/index.htm", UrlFailure::None},
        {"/web/site/a/b/page.htm", "http://example.org/a/b/page.htm", UrlFailure::None},
        // Only the root at the start is replaced.
        {"/web/site/web/site/x.htm", "http://example.org/web/site/x.htm", UrlFailure::None},
        {"/web/nourl/x.htm", "", UrlFailure::NoAddress},
        {"/elsewhere/x.htm", "", UrlFailure::NoSite},
    };
    for (const auto& c : cases) {
        const InternetUrl got = MakeInternetFileURL(s, QString::fromUtf8(c.path));
        EXPECT_EQ(got.url, QString::fromUtf8(c.url)) << c.path;
        EXPECT_EQ(got.failure, c.failure) << c.path;
    }
}

TEST(WebSites, RemoteFolderFollowsTheLocalFolderBelowTheRoot)
{
    // The result is the host folder, then the part of the path between the root and the file name,
    // ending in a slash. "httpdocs" with a/page.htm gives httpdocs/a/, and an empty host folder
    // gives a path that starts at /.
    const struct {
        const char* hostFolder;
        const char* file;
        const char* remote;
    } cases[] = {
        {"httpdocs/", "/web/site/index.htm", "httpdocs/"},
        {"httpdocs/", "/web/site/a/b/page.htm", "httpdocs/a/b/"},
        {"httpdocs", "/web/site/a/page.htm", "httpdocs/a/"},
        {"", "/web/site/a/page.htm", "/a/"},
        {"", "/web/site/page.htm", "/"},
        {"/var/www/", "/web/site/img/x.png", "/var/www/img/"},
    };
    for (const auto& c : cases) {
        CIniFile s;
        AddSite(s, 0, "site", "/web/site");
        s.SetString("site", "HostFolder", QString::fromUtf8(c.hostFolder));
        EXPECT_EQ(GetRemoteDir(s, "site", QString::fromUtf8(c.file)), QString::fromUtf8(c.remote))
            << c.hostFolder << " " << c.file;
    }
}
}
