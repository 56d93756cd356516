/*
 * Checks how tool command templates such as "php -l $(FilePath)" are expanded and how a local file
 * path becomes a localhost address. The fixture empties the global settings around each test, and
 * SetRoot writes the server root there for the code under test to read. Fakes for the sites and
 * the prompt count look-ups, questions and dialogs, so a test can check how often the user would
 * be disturbed. Prompt answers have to be queued before the call that uses them.
 */
#include "foundation/app/toolmacros.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "support/fakeframeroles.h"
#include "support/fakeprompt.h"

#include <gtest/gtest.h>

namespace {

class ToolMacros : public ::testing::Test {
protected:
    // theSettings is global, so a root left by one test would stop the question that
    // LocalhostUrlWithoutRoot waits for.
    void SetUp() override { theSettings.RemoveAll(); }
    void TearDown() override { theSettings.RemoveAll(); }
    void SetRoot(const QString& root)
    {
        theSettings.SetString(LoadStr(IDS_SECTION_SERVER), LoadStr(IDS_KEY_ROOT), root);
    }
    CFakeWebSites sites;
    CFakePrompt prompt;
};

TEST_F(ToolMacros, Token)
{
    EXPECT_EQ(MakeMacroToken(QStringLiteral("FilePath")), QStringLiteral("$(FilePath)"));
}

TEST_F(ToolMacros, Expansion)
{
    // The $(LocalhostFilePath) row needs a root. Without one the expansion would ask for it and no
    // answer is queued.
    SetRoot(QStringLiteral("/srv/www"));
    QString appDir = GetAppFolder();
    // $(AppDir) gives the folder without the last character of GetAppFolder(), so it is cut before
    // it joins the expected text.
    appDir.chop(1);
    struct Case {
        const char* templ;
        const char* path;
        const char* name;
        QString expected;
    } cases[] = {
        {"$(FileName).$(FileExt)", "/p/a.js", "a", QStringLiteral("a.js")},
        {"no macros here", "/p/a.js", "a", QStringLiteral("no macros here")},
        {"$(WindowsDir)|$(SystemDir)|$(AppDir)", "/p/a.js", "a", QStringLiteral("/etc|/usr/bin|") + appDir},
        {"\"$(FilePath)\" in $(FileDir)", "/p/a.js", "a", QStringLiteral("\"/p/a.js\" in /p")},
        // A value holding macro text is inserted as it is and never expanded again.
        {"$(FileName)$(FileExt)", "/p/x$(FileName).js", "x$(FileName)", QStringLiteral("x$(FileName)js")},
        {"$(FilePath)", "/p/$(AppDir)$(FilePath).js", "n", QStringLiteral("/p/$(AppDir)$(FilePath).js")},
        // Names are case-sensitive; unknown and unclosed macros stay.
        {"$(filename) $(Other) $(FileName", "/p/a.js", "a", QStringLiteral("$(filename) $(Other) $(FileName")},
        {"$($(FileName))", "/p/a.js", "a", QStringLiteral("$(a)")},
        {"$(LocalhostFilePath)", "/srv/www/site/a.html", "a", QStringLiteral("http://localhost/site/a.html")},
        {"$(InternetFilePath)", "/srv/www/site/a.html", "a", QStringLiteral("http://example.org/a.html")},
    };
    // Folder and extension are passed as "/p" and "js" for each row, even where the path lies
    // elsewhere. The two address rows can do this because their templates use neither value.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandToolMacros(QString::fromUtf8(c.templ), QString::fromUtf8(c.path), QStringLiteral("/p"),
                                   QString::fromUtf8(c.name), QStringLiteral("js")),
                  c.expected)
            << c.templ;
    EXPECT_FALSE(sites.asked);
}

TEST_F(ToolMacros, AddressesOnlyWhenAskedFor)
{
    // No server root: a template without the address macros asks nothing.
    EXPECT_EQ(ExpandToolMacros(QStringLiteral("php -l $(FilePath)"), QStringLiteral("/p/a.php"), QStringLiteral("/p"),
                               QStringLiteral("a"), QStringLiteral("php")),
              QStringLiteral("php -l /p/a.php"));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(sites.urlCalls, 0);

    // Twice in one template: one question, one site look-up.
    prompt.answers << IDCANCEL;
    // Declining the question falls back to the plain path, in both places where the macro stands.
    // The two internet addresses run together because the template has nothing between them.
    EXPECT_EQ(ExpandToolMacros(QStringLiteral("$(LocalhostFilePath) $(LocalhostFilePath) $(InternetFilePath)$(InternetFilePath)"),
                               QStringLiteral("/p/a.php"), QStringLiteral("/p"), QStringLiteral("a"), QStringLiteral("php")),
              QStringLiteral("/p/a.php /p/a.php http://example.org/a.phphttp://example.org/a.php"));
    // An assertion that stops the test, because the next check reads messages[0].
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("The root folder of the local server is not specified. Would you like to specify it?"));
    EXPECT_EQ(sites.urlCalls, 1);
    EXPECT_EQ(sites.serverDialogs, 0);
}

TEST_F(ToolMacros, LocalhostUrl)
{
    struct Case {
        const char* root;
        const char* path;
        const char* expected;
    } cases[] = {
        {"/srv/www", "/srv/www/site/a.html", "http://localhost/site/a.html"},
        {"/srv/www/", "/srv/www/a.html", "http://localhost/a.html"},
        {"/srv/www", "/srv/WWW/site/a.html", "/srv/WWW/site/a.html"},
        {"/srv/www", "/srv/wwwx/a.html", "/srv/wwwx/a.html"},
        {"/srv/www", "/other/a.html", "/other/a.html"},
        // Only the leading root is replaced, not a later repetition of it.
        {"/w", "/w/x/w/a.html", "http://localhost/x/w/a.html"},
        {"/srv/www", "/srv/www/dir\\a.html", "http://localhost/dir/a.html"},
    };
    for (const Case& c : cases) {
        SetRoot(QString::fromUtf8(c.root));
        EXPECT_EQ(GetLocalhostUrl(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
    }
    // Paths outside the root raise no question either; only a missing root does.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(ToolMacros, LocalhostUrlWithoutRoot)
{
    const QString path = QStringLiteral("/srv/www/a.html");
    // Declined, the dialog cancelled, and the dialog confirmed with a root.
    prompt.answers << IDCANCEL;
    EXPECT_EQ(GetLocalhostUrl(path), path);
    EXPECT_EQ(sites.serverDialogs, 0);

    prompt.answers << IDOK;
    // The question is accepted, but dialogAnswer has not been set yet, so the server dialog counts
    // as cancelled and the path is returned as it was.
    EXPECT_EQ(GetLocalhostUrl(path), path);
    EXPECT_EQ(sites.serverDialogs, 1);

    prompt.answers << IDOK;
    sites.dialogAnswer = true;
    sites.rootFromDialog = QStringLiteral("/srv/www");
    EXPECT_EQ(GetLocalhostUrl(path), QStringLiteral("http://localhost/a.html"));
    EXPECT_EQ(sites.serverDialogs, 2);
    // The counters run over the whole test. Neither the refusal nor the cancelled dialog is
    // remembered, so each of the three calls asks again.
    EXPECT_EQ(prompt.messages.size(), 3);
}
}
