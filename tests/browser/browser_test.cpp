// Pavilo's logic without a window: the Favorites folder, page comparison for the
// load report, the debugging guard and the file filter.
#include "browser/debugenv.h"
#include "browser/enginestart.h"
#include "browser/favorites.h"
#include "browser/pageaddress.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString Shortcut(const QString& url) { return "[InternetShortcut]\r\nURL=" + url + "\r\n"; }

// Writes a whole menu tree as one line, so that a single comparison covers order, nesting,
// commands and addresses. A submenu reads name{...} and a shortcut name=command:address. Commands
// start at 3584, so the command less 3584 is the index into addresses; value() gives an empty text
// for an index outside the list, which then shows up in the comparison instead of ending the test.
QString Describe(const QList<FavoriteItem>& items, const QStringList& addresses)
{
    QStringList out;
    for (const FavoriteItem& i : items)
        out << (i.IsSubMenu() ? i.name + "{" + Describe(i.children, addresses) + "}"
                              : i.name + "=" + QString::number(i.command) + ":" + addresses.value(i.command - 3584));
    return out.join(' ');
}
}

TEST(Favorites, FoldersBeforeShortcutsEachSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    testenv::WriteFile(d.filePath("b.url"), Shortcut("http://b.example/").toUtf8());
    testenv::WriteFile(d.filePath("A.url"), Shortcut("http://a.example/").toUtf8());
    // The upper-case extension checks that shortcuts are found whatever the case of their ending.
    testenv::WriteFile(d.filePath("site.URL"), Shortcut("http://site.example/").toUtf8());
    testenv::WriteFile(d.filePath("notes.txt"), "not a shortcut");
    // A shortcut without an address stays in the menu and uses up a command: it is expected as
    // broken=3586 with nothing after the colon. The text file above is left out.
    testenv::WriteFile(d.filePath("broken.url"), "no section at all");
    d.mkpath("x");
    testenv::WriteFile(d.filePath("x/c.url"), Shortcut("file:///c.htm").toUtf8());
    // A folder with no shortcut at any depth must not appear, so "Empty" is absent from the
    // expected text. "W" has none of its own either, but stays because of the one in "inner".
    d.mkpath("Empty/deeper");
    d.mkpath("W/inner");
    testenv::WriteFile(d.filePath("W/inner/d.url"), Shortcut("http://d.example/").toUtf8());

    QList<FavoriteItem> menu;
    QStringList addresses;
    // Numbering differs from display order. The four shortcuts of the top folder take 3584 to 3587
    // first, then d below W gets 3588 and c in x gets 3589, although both submenus stand above the
    // shortcuts. The value returned is the next free index, not a command: six addresses were
    // collected, so it is 6.
    const int next = BuildFavorites(dir.path(), 3584, 0, menu, addresses);
    EXPECT_EQ(next, 6);
    EXPECT_EQ(Describe(menu, addresses),
              "W{inner{d=3588:http://d.example/}} x{c=3589:file:///c.htm} A=3584:http://a.example/ "
              "b=3585:http://b.example/ broken=3586: site=3587:http://site.example/");
}

TEST(Favorites, ShortcutAddressReadsLikeAProfileFile)
{
    QTemporaryDir dir;
    // Section and key match in any case, blanks around key and value are dropped, and the value
    // runs to the end of the line, so the later '=' signs in "?q=1&r=2" survive. A URL in another
    // section does not count. Both line endings occur, even mixed in one file.
    const struct {
        const char* text;
        const char* address;
    } cases[] = {
        {"[InternetShortcut]\nURL=http://a/\n", "http://a/"},
        {"[DEFAULT]\nBASEURL=http://x/\n[InternetShortcut]\r\nIconIndex=0\r\nURL=http://b/?q=1&r=2\r\n", "http://b/?q=1&r=2"},
        {"[internetshortcut]\n url = http://c/ \n", "http://c/"},
        {"[Other]\nURL=http://d/\n", ""},
        {"[InternetShortcut]\nIconFile=x\n", ""},
        {"", ""},
    };
    // Every case rewrites the same file, so an address remembered by path from the round before
    // would fail here.
    for (const auto& c : cases) {
        const QString file = dir.filePath("s.url");
        testenv::WriteFile(file, c.text);
        EXPECT_EQ(ReadShortcutAddress(file), QString::fromUtf8(c.address)) << c.text;
    }
    // A missing file reads like one without the section, with no separate error.
    EXPECT_EQ(ReadShortcutAddress(dir.filePath("missing.url")), "");
}

TEST(PageAddress, TheLoadedPageIsThePageAskedFor)
{
    // page is what was asked for, as a path or an address, and loaded is what the engine reports.
    // Escapes, "." and ".." steps and the part after '#' make no difference, nor do the case of a
    // host and a trailing slash. Query, port and the case of a file name do. An empty page equals
    // nothing, not even about:blank.
    const struct {
        const char* page;
        const char* loaded;
        bool same;
    } cases[] = {
        {"/home/u/site/index.html", "file:///home/u/site/index.html", true},
        {"/home/u/my site/page one.html", "file:///home/u/my%20site/page%20one.html", true},
        {"/home/u/site/page.html#part", "file:///home/u/site/page.html#part", true},
        {"/home/u/my site/a b.html#x y", "file:///home/u/my%20site/a%20b.html#x%20y", true},
        {"/home/u/site/page.html", "file:///home/u/site/page.html#other", true},
        {"/home/u/site/./sub/../page.html", "file:///home/u/site/page.html", true},
        {"file:///home/u/site/page.html", "file:///home/u/site/page.html", true},
        {"http://Example.com/a/", "http://example.com/a", true},
        {"http://example.com/a?x=1", "http://example.com/a?x=2", false},
        {"http://example.com:8080/a", "http://example.com/a", false},
        {"/home/u/site/Page.html", "file:///home/u/site/page.html", false}, // another file here
        {"/home/u/site/page.html", "file:///home/u/site/frame.html", false},
        {"/home/u/site/page.html", "http://home/u/site/page.html", false},
        {"", "about:blank", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSamePage(QString::fromUtf8(c.page), QUrl(QString::fromUtf8(c.loaded))), c.same)
            << c.page << " / " << c.loaded;
}

TEST(PageAddress, RelativeNamesAndAddresses)
{
    QTemporaryDir dir;
    // The name could be a host or a file. As the file exists in the given folder it wins;
    // "other.org" has no such file and becomes an http address.
    testenv::WriteFile(dir.filePath("example.com"), "a file that looks like a host");
    EXPECT_EQ(PageUrl("example.com", dir.path()), QUrl::fromLocalFile(dir.filePath("example.com")));
    EXPECT_EQ(PageUrl("other.org", dir.path()).scheme(), "http");
    EXPECT_EQ(PageUrl("/a b.htm"), QUrl::fromLocalFile("/a b.htm"));
    // Blanks alone count as no address.
    EXPECT_TRUE(PageUrl("  ").isEmpty());
    EXPECT_EQ(ExistingLocalFile(QUrl::fromLocalFile(dir.filePath("example.com"))), dir.filePath("example.com"));
    EXPECT_EQ(ExistingLocalFile(QUrl::fromLocalFile(dir.path())), ""); // a folder is no file
    EXPECT_EQ(ExistingLocalFile(QUrl("http://example.com/")), "");
}

TEST(DebugGuard, OnlyTheLoopbackAddressOpensAnEndpoint)
{
    // The address has to be written in digits and followed by a port in range: 1 passes, 0 and
    // 70000 do not. A bare port, "localhost" and even one trailing blank are refused.
    const struct {
        const char* value;
        bool kept;
    } cases[] = {{"127.0.0.1:9222", true}, {"127.0.0.1:1", true},      {"9222", false},
                 {"0.0.0.0:9222", false},  {"localhost:9222", false}, {"127.0.0.1:0", false},
                 {"127.0.0.1:70000", false}, {"127.0.0.1:9222 ", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(AllowedDebuggingAddress(c.value).isEmpty(), !c.kept) << c.value;

    // The switches go whatever their case, while the page and the unrelated switch stay in their
    // order.
    EXPECT_EQ(WithoutDebuggingSwitches({"Pavilo", "--remote-debugging-port=9222", "page.htm",
                                        "--REMOTE-DEBUGGING-ADDRESS=0.0.0.0", "--remote-allow-origins=*",
                                        "--disable-gpu"}),
              QStringList({"Pavilo", "page.htm", "--disable-gpu"}));
}

TEST(DebugGuard, TheProcessEnvironmentIsCleanedBeforeTheEngineStarts)
{
    // The setting can arrive by three ways: its own variable, the engine's flags and the
    // arguments. Each has a different port, so a failure shows which one was left over.
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "0.0.0.0:9222");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --remote-debugging-port=9223");
    QStringList args{"Pavilo", "--remote-debugging-port=9224"};
    RestrictRemoteDebugging(args);
    EXPECT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"), "--disable-gpu");
    EXPECT_EQ(args, QStringList{"Pavilo"});

    // The second call shows that a loopback address is left in place, not just that everything is
    // cleared.
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:9225");
    RestrictRemoteDebugging(args);
    EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_REMOTE_DEBUGGING"), "127.0.0.1:9225");
    // The environment belongs to the whole process, so values left here would reach the tests that
    // run later.
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
}

// Only an engine without its sandbox runs the renderer in Pavilo's process. The switch
// goes on Pavilo's own arguments, after the engine's mark, never into the environment
// the programs it starts inherit; none is given twice, and the page stays Pavilo's.
TEST(EngineStart, TheRendererStartsWithoutAZygoteOnlyWhereTheSandboxIsOff)
{
    // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
    // was set is kept separately; otherwise the end of the test could not restore the right one of
    // the two.
    const QByteArray savedSandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const bool hadSandbox = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    // The sandbox counts as off with the variable at "1", or with --no-sandbox in the flags or
    // after the engine's mark; "0" and an empty value leave it on. If the mark is there already,
    // only --no-zygote is added behind it, and a --no-zygote present in either place means that
    // nothing is added.
    const struct {
        const char* sandboxVariable; // nullptr: not set
        const char* flags;           // nullptr: not set
        QStringList args;
        bool off;
        QStringList argsAfter;
    } cases[] = {
        {nullptr, nullptr, {"Pavilo", "page.htm"}, false, {"Pavilo", "page.htm"}},
        {"0", "--disable-gpu", {"Pavilo"}, false, {"Pavilo"}},
        {"", nullptr, {"Pavilo"}, false, {"Pavilo"}},
        {"1", nullptr, {"Pavilo", "page.htm"}, true, {"Pavilo", "page.htm", "--webEngineArgs", "--no-zygote"}},
        {"1", "--disable-gpu", {"Pavilo"}, true, {"Pavilo", "--webEngineArgs", "--no-zygote"}},
        {"1", "--no-zygote --disable-gpu", {"Pavilo"}, true, {"Pavilo"}},
        {nullptr, "--no-sandbox", {"Pavilo"}, true, {"Pavilo", "--webEngineArgs", "--no-zygote"}},
        {nullptr, nullptr, {"Pavilo", "--webEngineArgs", "--no-sandbox"}, true,
         {"Pavilo", "--webEngineArgs", "--no-sandbox", "--no-zygote"}},
        {"1", nullptr, {"Pavilo", "--webEngineArgs", "--no-zygote"}, true,
         {"Pavilo", "--webEngineArgs", "--no-zygote"}},
    };
    for (const auto& c : cases) {
        // Both variables are set or removed in every round, so no case sees what the one before
        // left.
        if (c.sandboxVariable)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", c.sandboxVariable);
        else
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if (c.flags)
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        else
            qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        const std::string what = std::string(c.sandboxVariable ? c.sandboxVariable : "(unset)") + " / " +
                                 (c.flags ? c.flags : "(unset)") + " / " + c.args.join(' ').toStdString();
        // Asked with the untouched arguments, before the switches are added to the copy.
        EXPECT_EQ(EngineSandboxOff(c.args), c.off) << what;
        QStringList args = c.args;
        AddEngineStartSwitches(args);
        EXPECT_EQ(args, c.argsAfter) << what;
        // Compares what is left of the arguments for Pavilo itself before and after. The fixed
        // list below the loop covers what this cannot: a ProgramArguments that is wrong in the
        // same way on both sides.
        EXPECT_EQ(ProgramArguments(args), ProgramArguments(c.args)) << what;
        // Two checks are needed, because an unset variable and an empty one give equal strings in
        // the second.
        EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"), c.flags != nullptr) << what;
        EXPECT_EQ(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"), QString::fromLatin1(c.flags)) << what;
    }
    EXPECT_EQ(ProgramArguments({"Pavilo", "page.htm", "--webEngineArgs", "--no-zygote"}),
              QStringList({"Pavilo", "page.htm"}));
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (hadSandbox)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", savedSandbox);
    else
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

TEST(OpenFilter, PipeFormBecomesQtForm)
{
    // Name and patterns alternate between the pipes. The semicolons between patterns become
    // blanks, ";;" separates the entries, and the closing "||" must not add an empty one.
    EXPECT_EQ(QtFileFilter("Browser Files|*.asp;*.php;*.htm;*.html|Text Files|*.txt|All Files|*.*||"),
              "Browser Files (*.asp *.php *.htm *.html);;Text Files (*.txt);;All Files (*.*)");
    EXPECT_EQ(QtFileFilter(""), "");
}
