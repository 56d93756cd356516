#include "shell/linkcrawler.h"

#include "support/loopbackhttp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using testhttp::Reply;

struct Row {
    QString link, status, type, size, modified, page;
    int code;
    bool operator==(const Row& o) const
    {
        return link == o.link && status == o.status && type == o.type && size == o.size && modified == o.modified
               && page == o.page && code == o.code;
    }
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << qPrintable(QStringLiteral("{%1 | %2 | %3 | %4 | %5 | %6 | %7}")
                          .arg(r.link, r.status, r.type, r.size, r.modified, r.page)
                          .arg(r.code));
}

// Collects what the spider threads report, straight from their threads.
struct Recorder {
    std::mutex lock;
    QList<Row> rows;
    int urlCount = 0;
    explicit Recorder(CLinkCrawler& crawler)
    {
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
                urlCount = n;
            },
            Qt::DirectConnection);
    }
};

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

const QByteArray kIndex = "<html><body><a href=\"a.htm\">A</a> <a href=\"b.htm\">B</a>"
                          "<a href=\"#top\">top</a><a href=\"../up.htm\">up</a><a href=\"mailto:me@x.org\">mail</a>"
                          "<a href=\"a b.htm\">blank</a><a href=\"ftp://files/x\">ftp</a>"
                          "<a href=\"missing.htm\">gone</a><img src=\"x\"><a href=\"img/missing.gif\">pic</a>"
                          "<a href=\"img/logo.gif\">logo</a><a href=\"r1.htm\">moved</a>"
                          "<a href=\"loop1.htm\">loop</a><a href=\"https://127.0.0.1:PORT/secure.htm\">tls</a>"
                          "<a href=\"slow.htm\">slow</a><a href=\"a.htm\">A again</a></body></html>";
const QByteArray kPageA = "<p><a href=\"b.htm\">B</a><a href=\"img/logo.gif\">logo</a></p>";
const QByteArray kPageB = "<p><a href=\"a.htm\">A</a></p>";

Reply Site(const QByteArray& path, int port)
{
    Reply r;
    if (path == "/index.htm") {
        r.body = QByteArray(kIndex).replace("PORT", QByteArray::number(port));
    } else if (path == "/a.htm") {
        r.body = kPageA;
        r.lastModified = "Tue, 01 Dec 2026 10:00:00 GMT";
    } else if (path == "/b.htm") {
        r.body = kPageB;
    } else if (path == "/img/logo.gif") {
        r.type = "image/gif";
        r.body = QByteArray("GIF89a", 6);
    } else if (path == "/r1.htm" || path == "/r2.htm") {
        r.status = path == "/r1.htm" ? 302 : 301;
        r.location = path == "/r1.htm" ? "/r2.htm" : "/a.htm";
    } else if (path == "/loop1.htm" || path == "/loop2.htm") {
        r.status = 302;
        r.location = path == "/loop1.htm" ? "/loop2.htm" : "/loop1.htm";
    } else if (path == "/slow.htm") {
        r.delayMs = 2500;
        r.body = "<p>late</p>";
    } else {
        r.status = 404;
        r.body = "<h1>Not here</h1>";
    }
    return r;
}

TEST(LinkCrawler, ChecksEveryLinkOfTheSiteOnceWithTheStatusTexts)
{
    testhttp::CLoopbackHttpServer server;
    int port = 0;
    ASSERT_TRUE(server.Start([&port](const QByteArray& path) { return Site(path, port); }));
    port = server.Port();
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    const QString index = QStringLiteral("http://%1/index.htm").arg(host);

    CLinkCrawler crawler;
    CCrawlOptions options;
    options.connectTimeoutMs = 2000;
    options.timeoutMs = 1000; // room for a TLS handshake on a loaded machine
    crawler.SetOptions(options);
    Recorder rec(crawler);
    ASSERT_TRUE(crawler.Start(index));
    ASSERT_TRUE(crawler.WaitUntilIdle(30000));

    auto row = [&](const QString& path, int code, const QString& status, const QString& type, const QString& size,
                   const QString& modified = QString()) {
        return Row{host + path, status, type, size, modified, index, code};
    };
    const QList<Row> expected = {
        row("/b.htm", 200, "OK", "text/html", QString::number(kPageB.size())),
        row("/missing.htm", 404, "Not found", "text/html", "17"),
        row("/img/missing.gif", 404, "Not found", "text/html", "17"),
        row("/img/logo.gif", 200, "OK", "image/gif", "6"),
        row("/r1.htm", 200, "OK", "text/html", QString::number(kPageA.size()), "Tue, 01 Dec 2026 10:00:00 GMT"),
        row("/loop1.htm", 302, "Resides under a different URL", "text/html", "0"),
        row("/secure.htm", LINK_ERR_SECURITY_CHANNEL, "no connection", "", ""),
        row("/slow.htm", LINK_ERR_TIMEOUT, "Connection timed out", "", ""),
        row("/a.htm", 200, "OK", "text/html", QString::number(kPageA.size()), "Tue, 01 Dec 2026 10:00:00 GMT"),
    };
    EXPECT_EQ(rec.rows, expected);
    EXPECT_EQ(rec.urlCount, 9 + 2 + 1 + 2); // index, a.htm, b.htm, and r1.htm holding a.htm's text
    EXPECT_FALSE(crawler.IsBusy());

    // A second check of the same site finds every link known but the one that timed out.
    rec.rows.clear();
    ASSERT_TRUE(crawler.Start(index));
    ASSERT_TRUE(crawler.WaitUntilIdle(30000));
    EXPECT_EQ(rec.rows, QList<Row>{row("/slow.htm", LINK_ERR_TIMEOUT, "Connection timed out", "", "")});

    // Closing forgets the checked links.
    crawler.ClearCheckedLinks();
    EXPECT_EQ(crawler.CheckedLinkCount(), 0);
}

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
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.link < b.link; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].link, o + "/x.htm");
    EXPECT_EQ(rows[0].code, 200);
    EXPECT_EQ(rows[0].page, "http://" + o + "/x.htm"); // the link job's own address
    EXPECT_EQ(rows[1].link, o + "/y.htm");
    EXPECT_EQ(rows[1].status, "Not found");
    EXPECT_EQ(site.Requests(), 1);
}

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
    while (server.Requests() < before + 2 && wait.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(crawler.IsBusy());
    EXPECT_EQ(SpiderThreadsAlive(), 20);

    QElapsedTimer timer;
    timer.start();
    EXPECT_GE(crawler.Stop(), 1);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(SpiderThreadsAlive(), 0);
    EXPECT_FALSE(crawler.IsBusy());
    EXPECT_TRUE(rec.rows.isEmpty());
    // The queue went with the stop: nothing starts afterwards (a request already on its
    // way may still arrive).
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int after = server.Requests();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server.Requests(), after);
}

TEST(LinkCrawler, ResolvesLinksAgainstThePage)
{
    const struct {
        const char* page;
        QStringList links;
        QStringList resolved;
        const char* folder;
    } cases[] = {
        {"http://host/docs/p.htm", {"/img/a.gif", "b.htm", "http://else/x"},
         {"http://host/docs/img/a.gif", "http://host/docs/b.htm", "http://else/x"}, "/docs/"},
        {"http://host", {"a.htm"}, {"http://host/a.htm"}, "/"},
        {"https://host:8443/a/p.php?x=1/2", {"q.php?a=1&amp;b=2"}, {"https://host:8443/a/q.php?a=1&b=2"}, "/a/"},
        {"http://host/", {"go.cgi?to=http://host2/x", "go.cgi?to=https://localhost:81/y"},
         {"http://host2/x", "https://localhost:81/y"}, "/"},
        {"http://host/", {"#a", "a#b", "a b", "50%", "ftp://f/x", "../up.htm", "./x", "x", ""}, {}, "/"},
        {"http://host/", {"a.htm", "b.htm", "a.htm"}, {"http://host/b.htm", "http://host/a.htm"}, "/"},
        {"", {"a.htm"}, {"http:///a.htm"}, "/"},
        {"x//y", {"a.htm"}, {"http://y/a.htm"}, "/"},
    };
    for (const auto& c : cases) {
        QString folder;
        EXPECT_EQ(ResolvePageLinks(QString::fromLatin1(c.page), c.links, folder), c.resolved) << c.page;
        EXPECT_EQ(folder, QString::fromLatin1(c.folder)) << c.page;
    }
    EXPECT_EQ(CheckedLinkKey(QStringLiteral("HTTP://Host/A.htm")), QStringLiteral("host/a.htm"));
}

TEST(LinkCrawler, StatusAndConnectionTexts)
{
    const QList<QPair<int, const char*>> statuses = {
        {200, "OK"}, {400, "Unintelligble request"}, {502, "Server temporarily overloaded,busy"},
        {12002, "Connection timed out"}, {12005, "URL is invalid"},
        {12007, "Could not resolve host name. Check it, and try again"},
        {12029, "Could not resolve host name. Check it, and try again"},
        {12030, "Connection was aborted prematurely"}, {418, "no connection"}};
    for (const auto& s : statuses)
        EXPECT_EQ(LinkStatusText(s.first), QString::fromLatin1(s.second)) << s.first;
    EXPECT_EQ(ConnectionStatusText(10, QStringLiteral("host")), QStringLiteral("Resolving host"));
    EXPECT_EQ(ConnectionStatusText(11, QStringLiteral("1.2.3.4")), QStringLiteral("Resolved 1.2.3.4!"));
    EXPECT_EQ(ConnectionStatusText(70), QStringLiteral("Closing connection"));
    EXPECT_EQ(ConnectionStatusText(99), QStringLiteral("Unknown (99)"));
}

}
