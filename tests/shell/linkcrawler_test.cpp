/*
 * Runs the link crawler against small HTTP servers on the loopback interface and compares what it
 * reports with fixed tables. A server callback turns each requested path into a Reply, the
 * crawler's spider threads fetch and scan the pages, and a Recorder stores their signals for the
 * test to read. The order matters: servers start first, since the addresses hold their ports, then
 * the Recorder connects, then the crawl starts. Rows are read after WaitUntilIdle or Stop has
 * returned, when no spider adds to them. The later tests call the address and text helpers
 * directly, without a crawl.
 */
#include "shell/linkcrawler.h"

#include "support/loopbackhttp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using testhttp::Reply;

// One reported link, with the fields of CLinkResult that the tests look at. The strings are held
// by value, so a row can be read after the signal that brought it has returned.
struct Row {
    QString link, status, type, size, modified, page;
    int code;
    bool operator==(const Row& o) const
    {
        return link == o.link && status == o.status && type == o.type && size == o.size && modified == o.modified
               && page == o.page && code == o.code;
    }
};

// Collects what the spider threads report, straight from their threads.
struct Recorder {
    // Guards rows and urlCount, which several spider threads write. The tests read both without
    // it, which holds only while the crawler is idle or stopped.
    std::mutex lock;
    QList<Row> rows;
    int urlCount = 0;
    explicit Recorder(CLinkCrawler& crawler)
    {
        // The crawler lives in the test's thread, which runs no event loop while it waits. A
        // queued connection would therefore deliver nothing in time; the direct one runs the
        // lambda in the thread that emits.
        QObject::connect(
            &crawler, &CLinkCrawler::linkChecked, &crawler,
            [this](const CLinkResult& r) {
                std::lock_guard<std::mutex> g(lock);
                rows << Row{r.link, r.status, r.type, r.size, r.modified, r.page, r.code};
            },
            Qt::DirectConnection);
        QObject::connect(
            &crawler, &CLinkCrawler::urlCountChanged, &crawler,
            [this](int n) {
                std::lock_guard<std::mutex> g(lock);
                // The signal carries a running total, so the newest value replaces the old one
                // instead of being added to it.
                urlCount = n;
            },
            Qt::DirectConnection);
    }
};

// Counts this process's threads by name through Linux's /proc, where each thread has a folder
// under task and its name in comm. The name ends with a line feed, hence trimmed(). A thread that
// ends between the listing and the open fails to open and is not counted.
int SpiderThreadsAlive()
{
    int n = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "linkspider")
            ++n;
    }
    return n;
}

// A small site with each kind of link, working and broken. "OTHER" is the port of a
// second server on the same host, "PORT" this server's own.
const char kIndexText[] =
    "<html><head><title>Home</title></head><body>\n"
    "<a href=\"docs/a.html\">a</a> <a href=\"./b.html\">b</a> <a href='single.html'>single</a> <a href=bare.html>bare</a>\n"
    "<a href=\"/blog/p.html\">blog</a> <a href=\"x%20y.html\">escaped</a> <a href=\"sp ace.html\">blank</a>\n"
    "<a href=\"c.html#part\">part</a> <a href=\"c.html#other\">other part</a> <a href=\"#top\">top</a>\n"
    "<a href=\"q.html?a=1&amp;b=2\">query</a> <a href=\"http-guide.html\">guide</a> <a HREF=\"C.html\">case</a>\n"
    "<a href=\"mailto:me@example.org\">mail</a> <a href=\"javascript:void(0)\">js</a> <a href=\"data:text/html,x\">data</a>\n"
    "<a href=\"tel:+123\">tel</a> <a href=\"ftp://127.0.0.1/x\">ftp</a> <a href=\"nul\x00.html\">nul</a>\n"
    "<!-- <a href=\"commented.html\">old</a> --> <script>document.write('<a href=\"scripted.html\">')</script>\n"
    "<a href=\"missing1.html\">gone</a> <a href=\"r1.html\">moved</a> <a href=\"loop1.html\">loop</a>\n"
    "<a href=\"toftp.html\">to ftp</a> <a href=\"notes.txt\">notes</a> <a href=\"big.html\">big</a> <a href=\"base.html\">base</a>\n"
    "<a href=\"https://127.0.0.1:PORT/secure.html\">tls</a>\n"
    "<a href=\"go.cgi?to=http://127.0.0.1:OTHER/ok.html\">other port</a> <a href=\"http://127.0.0.1:OTHER/gone.html\">other gone</a>\n"
    "<img src=\"img/missing.gif\"><a href=\"img/logo.gif\">logo</a> <a href=\"huge.bin\">download</a>\n"
    "</body></html>\n";
// The length is given explicitly because the text holds a NUL byte inside one link. Built from the
// bare pointer, the array would end there and the later links would be lost. The 1 taken off is
// the literal's closing NUL.
const QByteArray kIndex(kIndexText, sizeof kIndexText - 1);

// Answers one request of the test site. The path is compared as it came over the wire, with
// escapes and query: the link with a real blank has to arrive as /sp%20ace.html, and the one
// written with an escaped ampersand as /q.html?a=1&b=2. Adding a link here also means changing the
// expected table and the URL count in the first test.
Reply Site(const QByteArray& path, int port, int other)
{
    static const QHash<QByteArray, QByteArray> pages = {
        {"/docs/a.html", "<a href=\"../index.html\">home</a><a href=\"../missing2.html\">x</a><a href=\"/blog/p.html\">blog</a>"
                         "<a href=\"sub/deep.html\">deep</a><a href=\"./a.html\">self</a>"},
        {"/docs/sub/deep.html", "<a href=\"../../missing3.html\">x</a><a href=\"../a.html#top\">up</a>"},
        {"/blog/p.html", "<p><a href=\"/docs/a.html\">docs</a> <a href=\"../missing4.html\">x</a>"},
        {"/b.html", "<a href=\"index.html\">home</a>"},
        {"/single.html", "<a href=bare.html>bare</a>"},
        {"/bare.html", "<a href='single.html'>single</a>"},
        {"/x%20y.html", "<a href=\"b.html\">b</a>"},
        {"/sp%20ace.html", "<a href=\"b.html\">b</a>"},
        {"/c.html", "<a href=\"b.html\">b</a>"},
        {"/q.html?a=1&b=2", "<a href=\"b.html\">b</a>"},
        {"/http-guide.html", "<a href=\"b.html\">b</a>"},
        {"/base.html", "<head><base href=\"/docs/\"></head><a href=\"missing5.html\">x</a><a href=\"a.html\">a</a>"},
    };
    // Branches that set neither status nor type rely on the defaults of Reply; the first test
    // expects 200 and text/html for such pages.
    Reply r;
    if (path == "/index.html") {
        // The ports are known only at run time, so they are put in for each request. The
        // replacement is case-sensitive and leaves link texts such as "other port" alone.
        r.body = QByteArray(kIndex).replace("OTHER", QByteArray::number(other)).replace("PORT", QByteArray::number(port));
    } else if (pages.contains(path)) {
        r.body = pages.value(path);
        r.lastModified = "Tue, 01 Dec 2026 10:00:00 GMT";
    } else if (path == "/notes.txt") {
        r.type = "text/plain";
        // The body holds a link on purpose. Its target is missing from the expected table, so the
        // test fails if plain text is scanned.
        r.body = "<a href=\"missing-from-text.html\">not a page</a>";
    } else if (path == "/big.html") {
        r.type = "text/html; charset=utf-8";
        // 6000 blanks push the link past the 4096 bytes the first test allows for a page. The link
        // must not turn up in the report, while big.html itself counts as OK with a note about its
        // size.
        r.body = QByteArray(6000, ' ') + "<a href=\"missing-from-big.html\">beyond</a>";
    } else if (path == "/huge.bin") {
        // Read only as far as needed for its status.
        r.type = "application/octet-stream";
        // 3 << 20 is 3,145,728 bytes, far above the page limit of the test.
        r.body = QByteArray(3 << 20, 'x');
    } else if (path == "/img/logo.gif") {
        r.type = "image/gif";
        r.body = QByteArray("GIF89a", 6);
    } else if (path == "/r1.html") {
        r.status = 302;
        // A redirect within the site. The row keeps the address /r1.html but takes status and size
        // from /c.html.
        r.location = "/c.html";
    } else if (path == "/loop1.html" || path == "/loop2.html") {
        r.status = 302;
        // The two pages redirect to each other, so following them has to be cut off at some point.
        // The link is then reported with the 302 itself.
        r.location = path == "/loop1.html" ? "/loop2.html" : "/loop1.html";
    } else if (path == "/toftp.html") {
        r.status = 301;
        // The target is not an HTTP address, so the redirect cannot be followed and the 301 is
        // what gets reported.
        r.location = "ftp://127.0.0.1/x";
    } else {
        // Catches every path not named above, among them the missing pages and /C.html, which
        // differs from /c.html only in case.
        r.status = 404;
        r.body = "<h1>Not here</h1>";
    }
    return r;
}

TEST(LinkCrawler, ReportsEveryBrokenLinkOfASiteOnceAndNothingElse)
{
    testhttp::CLoopbackHttpServer other;
    // The link inside ok.html would be a 404 if it were requested. It is absent from the expected
    // table, which shows that a page on another port is checked but not scanned.
    ASSERT_TRUE(other.Start([](const QByteArray& path) {
        Reply r;
        if (path == "/ok.html")
            r.body = "<a href=\"bad-on-other.html\">not our site</a>";
        else
            r.status = 404;
        return r;
    }));
    testhttp::CLoopbackHttpServer server;
    int port = 0;
    // The callback takes port by reference because the number exists only once Start has returned.
    // It is filled in before the crawl sends its first request.
    ASSERT_TRUE(server.Start([&port, &other](const QByteArray& path) { return Site(path, port, other.Port()); }));
    port = server.Port();
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    const QString otherHost = QStringLiteral("127.0.0.1:%1").arg(other.Port());
    const QString index = QStringLiteral("http://%1/index.html").arg(host);

    CLinkCrawler crawler;
    CCrawlOptions options;
    options.connectTimeoutMs = 5000;
    options.timeoutMs = 10000;
    // Small enough for big.html to exceed it, while the start page must stay below it to be
    // scanned. The 4 KB in the expected status text comes from this value.
    options.maxPageBytes = 4096;
    crawler.SetOptions(options);
    // Connected before Start, as a report sent earlier would be missed.
    Recorder rec(crawler);
    ASSERT_TRUE(crawler.Start(index));
    ASSERT_TRUE(crawler.WaitUntilIdle(30000));

    QMap<QString, Row> byLink;
    for (const Row& r : rec.rows) {
        // The map keeps one row per link, so a second report would silently replace the first.
        // Duplicates have to be caught before the insert.
        EXPECT_FALSE(byLink.contains(r.link)) << "reported twice: " << qPrintable(r.link);
        byLink.insert(r.link, r);
    }
    const QString big = "OK, too large to scan for links (over 4 KB)";
    const QString modified = "Tue, 01 Dec 2026 10:00:00 GMT";
    const QString docs = "http://" + host + "/docs/a.html";
    const QString home = "http://" + host + "/index.html";
    // link -> status, code, page on which it was found
    const QMap<QString, std::tuple<QString, int, QString>> expected = {
        {host + "/docs/a.html", {"OK", 200, home}},
        {host + "/b.html", {"OK", 200, home}},
        {host + "/single.html", {"OK", 200, home}},
        {host + "/bare.html", {"OK", 200, home}},
        {host + "/blog/p.html", {"OK", 200, home}},
        {host + "/x%20y.html", {"OK", 200, home}},
        {host + "/sp%20ace.html", {"OK", 200, home}},
        {host + "/c.html", {"OK", 200, home}},
        {host + "/q.html?a=1&b=2", {"OK", 200, home}},
        {host + "/http-guide.html", {"OK", 200, home}},
        {host + "/C.html", {"Not found", 404, home}}, // another path on a case-sensitive server
        {host + "/missing1.html", {"Not found", 404, home}},
        {host + "/r1.html", {"OK", 200, home}},
        {host + "/loop1.html", {"Resides under a different URL", 302, home}},
        {host + "/toftp.html", {"Redirected to a new URL", 301, home}},
        {host + "/notes.txt", {"OK", 200, home}},
        {host + "/big.html", {big, 200, home}},
        {host + "/base.html", {"OK", 200, home}},
        {"https://" + host + "/secure.html", {"no connection", LINK_ERR_SECURITY_CHANNEL, home}},
        {otherHost + "/ok.html", {"OK", 200, home}},
        {otherHost + "/gone.html", {"Not found", 404, home}},
        {host + "/img/logo.gif", {"OK", 200, home}},
        {host + "/huge.bin", {"OK", 200, home}},
        {host + "/missing2.html", {"Not found", 404, docs}},
        {host + "/docs/sub/deep.html", {"OK", 200, docs}},
        {host + "/missing3.html", {"Not found", 404, "http://" + host + "/docs/sub/deep.html"}},
        {host + "/missing4.html", {"Not found", 404, "http://" + host + "/blog/p.html"}},
        {host + "/docs/missing5.html", {"Not found", 404, "http://" + host + "/base.html"}},
    };
    // Gathers the names first, so that one failure message shows every surplus link.
    QStringList unexpected;
    for (const Row& r : rec.rows)
        if (!expected.contains(r.link))
            unexpected << r.link;
    EXPECT_TRUE(unexpected.isEmpty()) << qPrintable(unexpected.join(' '));
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Ends the test when the link is absent; the operator[] below would otherwise insert an
        // empty row and compare against that.
        ASSERT_TRUE(byLink.contains(it.key()));
        const Row& r = byLink[it.key()];
        EXPECT_EQ(r.status, std::get<0>(it.value()));
        EXPECT_EQ(r.code, std::get<1>(it.value()));
        EXPECT_EQ(r.page, std::get<2>(it.value()));
    }
    // The headers of a checked link, as sent.
    EXPECT_EQ(byLink[host + "/c.html"].modified, modified);
    EXPECT_EQ(byLink[host + "/c.html"].type, "text/html");
    // The body of c.html is one short link of exactly 22 bytes.
    EXPECT_EQ(byLink[host + "/c.html"].size, "22");
    EXPECT_EQ(byLink[host + "/img/logo.gif"].type, "image/gif");
    EXPECT_EQ(byLink[host + "/r1.html"].size, "22"); // c.html's, at the end of the redirect
    EXPECT_FALSE(crawler.IsBusy());
    // 24 links on the start page (mailto, javascript, data, tel, ftp, the NUL link, the
    // commented and the scripted one do not count; two fragments of c.html are one link),
    // 5 + 2 + 2 + 2 on docs/a, docs/sub/deep, blog/p and base, 1 on each of 8 small pages.
    EXPECT_EQ(rec.urlCount, 24 + 11 + 8);

    // A new check of the same site checks every link anew.
    rec.rows.clear();
    ASSERT_TRUE(crawler.Start(index));
    ASSERT_TRUE(crawler.WaitUntilIdle(30000));
    // The rows were cleared, so the full number comes back only if the second run does not skip
    // links remembered from the first.
    EXPECT_EQ(rec.rows.size(), expected.size());

    // Closing forgets the checked links.
    crawler.ClearCheckedLinks();
    EXPECT_EQ(crawler.CheckedLinkCount(), 0);
}

// Feeds one crawler a series of start addresses. A start page that fails, or is not HTML, is
// reported as a row of its own; one that can be scanned yields rows for its links instead.
TEST(LinkCrawler, TheStartPageReportsItsOwnFailure)
{
    testhttp::CLoopbackHttpServer other;
    ASSERT_TRUE(other.Start([](const QByteArray& path) {
        Reply r;
        if (path == "/landing")
            r.body = "<a href=\"landing-missing.html\">x</a>";
        else
            r.status = 404;
        return r;
    }, "127.0.0.2"));
    testhttp::CLoopbackHttpServer server;
    const QByteArray elsewhere = other.Base() + "/landing";
    ASSERT_TRUE(server.Start([&elsewhere](const QByteArray& path) {
        Reply r;
        if (path == "/slow.html") {
            // Longer than the 1000 ms timeout set below, so the request has to give up before the
            // answer comes.
            r.delayMs = 2500;
        } else if (path == "/text.html") {
            r.type = "text/plain";
            r.body = "<a href=\"gone.html\">x</a>";
        } else if (path == "/moved.html") {
            r.status = 301;
            r.location = elsewhere;
        } else if (path == "/loop.html") {
            r.status = 302;
            // Redirects to itself, the shortest possible loop.
            r.location = "/loop.html";
        } else if (path == "/") {
            r.status = 302;
            // The relative link on the target page shows which address counts as its base:
            // gone.html must become /home/gone.html, not /gone.html.
            r.location = "/home/index.html";
        } else if (path == "/home/index.html") {
            r.body = "<a href=\"gone.html\">x</a>";
        } else {
            r.status = 404;
        }
        return r;
    }));
    const QString host = QString::fromLatin1(server.Base()).mid(7);
    CLinkCrawler crawler;
    CCrawlOptions options;
    options.timeoutMs = 1000;
    crawler.SetOptions(options);
    Recorder rec(crawler);
    // Every case expects exactly one row, so the order in which the spider threads report does not
    // matter.
    const struct {
        QString address;
        QList<QPair<QString, int>> rows; // link and status code
    } cases[] = {
        {"http://" + host + "/slow.html", {{host + "/slow.html", LINK_ERR_TIMEOUT}}},
        {"http://" + host + "/missing.html", {{host + "/missing.html", 404}}},
        {"http://" + host + "/text.html", {{host + "/text.html", 200}}},
        {"http://" + host + "/loop.html", {{host + "/loop.html", 302}}},
        // Where the start page ends up is the site that is crawled.
        {"http://" + host + "/moved.html", {{QString::fromLatin1(other.Base()).mid(7) + "/landing-missing.html", 404}}},
        {host, {{host + "/home/gone.html", 404}}}, // no scheme: http
        {"http://[::1", {{"http://[::1", LINK_ERR_INVALID_URL}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        rec.rows.clear();
        // Start is expected to accept even the address with the unclosed bracket. That error
        // arrives as a row with LINK_ERR_INVALID_URL and the address as typed.
        ASSERT_TRUE(crawler.Start(c.address));
        ASSERT_TRUE(crawler.WaitUntilIdle(30000));
        QList<QPair<QString, int>> rows;
        for (const Row& r : rec.rows)
            rows << qMakePair(r.link, r.code);
        EXPECT_EQ(rows, c.rows);
    }
}

// Covers a link wrapped in go.cgi?to= and a plain link to another host. The wrapped one is
// reported under its target address, and both are fetched from the second server.
TEST(LinkCrawler, LinksOffTheSiteGetTheirOwnJobOnTheirOwnPort)
{
    testhttp::CLoopbackHttpServer other;
    ASSERT_TRUE(other.Start([](const QByteArray& path) {
        Reply r;
        r.status = path == "/x.htm" ? 200 : 404;
        return r;
    }, "127.0.0.2"));
    const QByteArray otherBase = other.Base();
    testhttp::CLoopbackHttpServer site;
    ASSERT_TRUE(site.Start([&otherBase](const QByteArray&) {
        Reply r;
        // The site gives this same body for every path, so a request for go.cgi would succeed
        // unnoticed; the request count at the end is what reveals it.
        r.body = "<a href=\"go.cgi?to=" + otherBase + "/x.htm\">x</a><a href=\"" + otherBase + "/y.htm\">y</a>";
        return r;
    }));
    CLinkCrawler crawler;
    Recorder rec(crawler);
    // Only a host: "/" is added.
    ASSERT_TRUE(crawler.Start(QString::fromLatin1(site.Base())));
    ASSERT_TRUE(crawler.WaitUntilIdle(30000));
    const QString o = QString::fromLatin1(otherBase).mid(7);
    QList<Row> rows = rec.rows;
    // The two links may be finished by different threads in either order, so the rows are sorted
    // before they are compared by index.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.link < b.link; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].link, o + "/x.htm");
    EXPECT_EQ(rows[0].code, 200);
    EXPECT_EQ(rows[0].page, QString::fromLatin1(site.Base() + "/")); // where it was found
    EXPECT_EQ(rows[1].link, o + "/y.htm");
    EXPECT_EQ(rows[1].status, "Not found");
    // Just the start page was fetched here. A second request would mean that the go.cgi link was
    // sent to the site instead of being unwrapped.
    EXPECT_EQ(site.Requests(), 1);
}

// Stops a crawl while its requests hang. The start page answers at once and the others after 5
// seconds, which keeps the spiders busy when Stop is called.
TEST(LinkCrawler, StopEndsWithinASecondAndLeavesNoThread)
{
    // Every page links to forty slow pages of its own.
    testhttp::CLoopbackHttpServer server;
    ASSERT_TRUE(server.Start([](const QByteArray& path) {
        Reply r;
        r.delayMs = path == "/" ? 0 : 5000;
        for (int i = 0; i < 40; ++i)
            r.body += "<a href=\"" + path.mid(1) + "p" + QByteArray::number(i) + ".htm\">x</a>";
        return r;
    }));
    CLinkCrawler crawler;
    Recorder rec(crawler);
    const int before = server.Requests();
    ASSERT_TRUE(crawler.Start(QString::fromLatin1(server.Base() + "/")));
    QElapsedTimer wait;
    wait.start();
    // Two requests mean the start page plus at least one slow page, so a spider is now waiting for
    // an answer. The limit of 5 seconds keeps a broken crawl from hanging the test.
    while (server.Requests() < before + 2 && wait.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(crawler.IsBusy());
    EXPECT_EQ(SpiderThreadsAlive(), 20);

    QElapsedTimer timer;
    timer.start();
    const int atStop = server.Requests();
    EXPECT_GE(crawler.Stop(), 1);
    // Well below the 5 second delay of the pages, so Stop passes only if it breaks off waiting
    // requests.
    EXPECT_LT(timer.elapsed(), 1000);
    // A joined thread leaves /proc a moment after the join returns.
    QElapsedTimer gone;
    gone.start();
    while (SpiderThreadsAlive() > 0 && gone.elapsed() < 500)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(SpiderThreadsAlive(), 0);
    EXPECT_FALSE(crawler.IsBusy());
    // The start page worked and is not reported, and the requests cut off by the stop must not
    // appear as failed links.
    EXPECT_TRUE(rec.rows.isEmpty());
    // The queue of 40 pages went with the stop: nothing starts afterwards; only what
    // each of the 20 spider threads had already sent may still reach the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(server.Requests(), atStop + 20);
}

TEST(LinkCrawler, ResolvesLinksAsRfc3986Says)
{
    const char* base = "http://a/b/c/d;p?q";
    // Each entry resolves one reference against a base. For "../../../g" the folder is /b/c/: two
    // steps up reach the root, the third has nowhere to go and is dropped, which gives /g. One
    // literal is split after \xbc because the "c" that follows would be read as part of the hex
    // escape.
    const struct {
        const char* base;
        const char* reference;
        const char* resolved; // empty: not requested
    } cases[] = {
        // RFC 3986 section 5.4, normal and abnormal examples (fragments dropped).
        {base, "g:h", ""}, {base, "g", "http://a/b/c/g"}, {base, "./g", "http://a/b/c/g"},
        {base, "g/", "http://a/b/c/g/"}, {base, "/g", "http://a/g"}, {base, "//g", "http://g/"},
        {base, "?y", "http://a/b/c/d;p?y"}, {base, "g?y", "http://a/b/c/g?y"}, {base, "#s", "http://a/b/c/d;p?q"},
        {base, "g#s", "http://a/b/c/g"}, {base, "g?y#s", "http://a/b/c/g?y"}, {base, ";x", "http://a/b/c/;x"},
        {base, "g;x", "http://a/b/c/g;x"}, {base, "", "http://a/b/c/d;p?q"}, {base, ".", "http://a/b/c/"},
        {base, "./", "http://a/b/c/"}, {base, "..", "http://a/b/"}, {base, "../", "http://a/b/"},
        {base, "../g", "http://a/b/g"}, {base, "../..", "http://a/"}, {base, "../../", "http://a/"},
        {base, "../../g", "http://a/g"}, {base, "../../../g", "http://a/g"}, {base, "../../../../g", "http://a/g"},
        {base, "/./g", "http://a/g"}, {base, "/../g", "http://a/g"}, {base, "g.", "http://a/b/c/g."},
        {base, ".g", "http://a/b/c/.g"}, {base, "g..", "http://a/b/c/g.."}, {base, "..g", "http://a/b/c/..g"},
        {base, "./../g", "http://a/b/g"}, {base, "./g/.", "http://a/b/c/g/"}, {base, "g/./h", "http://a/b/c/g/h"},
        {base, "g/../h", "http://a/b/c/h"}, {base, "g;x=1/./y", "http://a/b/c/g;x=1/y"},
        {base, "g;x=1/../y", "http://a/b/c/y"}, {base, "g?y/./x", "http://a/b/c/g?y/./x"},
        {base, "g?y/../x", "http://a/b/c/g?y/../x"}, {base, "http:g", ""},
        // Escapes stay as written; what may not stand in a request is escaped.
        {"https://Host.Example:443/a/p.html", "b c.html", "https://host.example/a/b%20c.html"},
        {base, "x%20y.html", "http://a/b/c/x%20y.html"}, {base, "%7e/50%.html", "http://a/b/c/%7e/50%25.html"},
        {base, "\xc3\xbc.html?q=\"\xc3\xa9\"", "http://a/b/c/%C3%BC.html?q=%22%C3%A9%22"},
        {base, "http://b\xc3\xbc" "cher.example/", "http://xn--bcher-kva.example/"},
        // Scheme and host in lower case, the default port left out, the path as written.
        {base, "HTTP://EXAMPLE.org:80/A.html", "http://example.org/A.html"},
        {base, "https://example.org:8443", "https://example.org:8443/"},
        {base, "http://[::1]:81/x", "http://[::1]:81/x"}, {base, "http://user@h/x", "http://user@h/x"},
        {base, "http://h:99999/", ""}, {base, "http:///x", ""}, {base, "http://h:8a/", ""},
        // White space as browsers read it; other controls make no link.
        {base, "  \n /g\t.html \r\n", "http://a/g.html"}, {base, "g\x01.html", ""}, {base, "\x7f", ""},
        // Other schemes are not requested.
        {base, "mailto:me@x.org", ""}, {base, "javascript:void(0)", ""}, {base, "data:text/html,x", ""},
        {base, "tel:+123", ""}, {base, "ftp://h/x", ""}, {base, "file:///etc/passwd", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveLink(QString::fromUtf8(c.base), QString::fromUtf8(c.reference)), QString::fromUtf8(c.resolved))
            << c.reference;
    // A NUL cannot stand in the table, whose C strings end at the first one, so it is tested
    // separately.
    EXPECT_TRUE(ResolveLink(base, QString(QChar(0)) + "g").isEmpty());
    // An overlong reference gives an empty result like other unusable links, not a shortened
    // address.
    EXPECT_TRUE(ResolveLink(base, QString(20000, 'g')).isEmpty());
}

TEST(LinkCrawler, NormalizesThePageLinksOnceEach)
{
    const QString page = "http://host/blog/p.html";
    // Nine links become six. The mailto link and the one with a NUL are dropped, and a.html#x
    // equals a.html once its fragment is gone. "#top" stands for the page itself. Order follows
    // first appearance.
    const QStringList links = {"go.cgi?to=http://host2/x", "/docs/a.html", "a.html", "a.html#x", "#top",
                               "mailto:me@x.org", "b.html", "GO.CGI?to=HTTPS://h3/y", "nul" + QString(QChar(0))};
    EXPECT_EQ(CLinkCrawler::NormalizeLinks(page, links),
              QStringList({"http://host2/x", "http://host/docs/a.html", "http://host/blog/a.html", "http://host/blog/p.html",
                           "http://host/blog/b.html", "https://h3/y"}));
    // A base address of the page.
    EXPECT_EQ(CLinkCrawler::NormalizeLinks(page, {"a.html", "../up.html"}, "/docs/"),
              QStringList({"http://host/docs/a.html", "http://host/up.html"}));
    // An absolute base replaces scheme and host too, not just the folder.
    EXPECT_EQ(CLinkCrawler::NormalizeLinks(page, {"a.html"}, "https://else/x/"), QStringList({"https://else/x/a.html"}));
    // An absolute link needs no base. Scheme and host are lowered, but the capital A in the path
    // stays, since paths may differ by case.
    EXPECT_EQ(CheckedLinkKey(ResolveLink(QString(), "HTTP://Host/A.htm")), "http://host/A.htm");
}

TEST(LinkCrawler, HelpersOfTheSpider)
{
    testhttp::CLoopbackHttpServer server;
    ASSERT_TRUE(server.Start([](const QByteArray& path) {
        Reply r;
        r.status = path == "/robots.txt" ? 200 : 404;
        return r;
    }));
    // The file is looked for at the root of the site, whatever path the given address has.
    EXPECT_TRUE(SiteHasRobotsFile(QString::fromLatin1(server.Base() + "/any/page.html")));
    testhttp::CLoopbackHttpServer bare;
    ASSERT_TRUE(bare.Start([](const QByteArray&) {
        Reply r;
        r.status = 404;
        return r;
    }));
    EXPECT_FALSE(SiteHasRobotsFile(QString::fromLatin1(bare.Base())));
    // An address that is not HTTP has no site to ask and counts as having no file.
    EXPECT_FALSE(SiteHasRobotsFile("mailto:x@y.org"));
}
TEST(LinkCrawler, StatusAndConnectionTexts)
{
    // 204 and 410 show the fallback for codes without a text of their own, which names the number.
    const QList<QPair<int, const char*>> statuses = {
        {200, "OK"}, {410, "HTTP status 410"}, {204, "HTTP status 204"}, {400, "Unintelligble request"}, {502, "Server temporarily overloaded,busy"},
        {12002, "Connection timed out"}, {12005, "URL is invalid"},
        {12007, "Could not resolve host name. Check it, and try again"},
        {12029, "Could not resolve host name. Check it, and try again"},
        {12030, "Connection was aborted prematurely"}, {12157, "no connection"}};
    for (const auto& s : statuses)
        EXPECT_EQ(LinkStatusText(s.first), QString::fromLatin1(s.second)) << s.first;
    EXPECT_EQ(ConnectionStatusText(10, QStringLiteral("host")), QStringLiteral("Resolving host"));
    EXPECT_EQ(ConnectionStatusText(11, QStringLiteral("1.2.3.4")), QStringLiteral("Resolved 1.2.3.4!"));
    EXPECT_EQ(ConnectionStatusText(70), QStringLiteral("Closing connection"));
    // An unknown state puts its number in the text; the known ones above insert the second
    // argument where they have a place for it.
    EXPECT_EQ(ConnectionStatusText(99), QStringLiteral("Unknown (99)"));
}

}
