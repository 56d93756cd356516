// The link verifier on generated sites served by an HTTP server in a process of its
// own on 127.0.0.1: links checked per second on a 2,000-page site side by side with
// the `linkchecker` program on the same site and server (both rates, their ratio,
// and the broken links each found), and the verifier's peak memory on a 500-page and
// a 2,000-page site.
#include "bench/benchmain.h"
#include "shell/linkcrawler.h"

#include "support/loopbackhttp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <regex>
#include <string>

namespace {
const char kServeFlag[] = "--serve-link-sites";

// The site under /s<pages>/: page i links to 20 pages of the site (the next one among
// them, so every page is reached) and to one or two missing pages, 90% of the page
// count of distinct missing pages in all.
QByteArray Page(int i, int pages)
{
    const int missing = pages * 9 / 10;
    QByteArray body = "<html><head><title>Page " + QByteArray::number(i) + "</title></head><body>\n";
    for (int k = 0; k < 20; ++k) {
        const int target = k == 0 ? (i + 1) % pages : (i * 31 + k * 97) % pages;
        body += "<p><a href=\"p" + QByteArray::number(target) + ".htm\">page " + QByteArray::number(target) + "</a></p>\n";
    }
    if (i < missing)
        body += "<a href=\"missing/m" + QByteArray::number(i) + ".htm\">gone</a>\n";
    if (i < pages * 6 / 10)
        body += "<a href=\"missing/m" + QByteArray::number(i * 5 % missing) + ".htm\">gone too</a>\n";
    return body + "</body></html>\n";
}

testhttp::Reply Site(const QByteArray& path)
{
    testhttp::Reply r;
    // linkchecker paces itself on a host unless the host answers with this header.
    r.headers = "LinkChecker: unlimited\r\n";
    const QList<QByteArray> parts = path.split('/'); // "", "s2000", "p12.htm"
    bool ok = false;
    const int pages = parts.value(1).mid(1).toInt(&ok);
    if (ok && parts.size() == 3 && parts[1].startsWith('s') && parts[2].startsWith('p') && parts[2].endsWith(".htm")) {
        bool valid = false;
        const int n = parts[2].mid(1, parts[2].size() - 5).toInt(&valid);
        if (valid && n >= 0 && n < pages) {
            r.body = Page(n, pages);
            return r;
        }
    }
    r.status = 404;
    r.body = "<html><body>Not found</body></html>";
    return r;
}

// The server process: prints its port, serves until its input closes.
int ServeSites()
{
    testhttp::CLoopbackHttpServer server;
    if (!server.Start(Site))
        return 1;
    std::printf("%d\n", server.Port());
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    server.Stop();
    return 0;
}

// The server process seen from the benchmark.
class CSiteServer {
public:
    bool Start()
    {
        int in[2], out[2];
        if (::pipe(in) != 0)
            return false;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return false;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            ::execl("/proc/self/exe", "bench_linkcrawl", kServeFlag, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_input = in[1];
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        m_port = std::atoi(line.c_str());
        return m_pid > 0 && m_port > 0;
    }
    ~CSiteServer()
    {
        if (m_input >= 0)
            ::close(m_input);
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_port = 0;
};

// Peak resident memory since the last reset, in MiB.
double PeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Crawl {
    long urls = 0;
    double seconds = 0;
    double peakMiB = 0;
    QSet<QString> broken;
};

bool RunVerifier(const QString& start, Crawl& crawl)
{
    std::mutex lock;
    ResetPeak();
    {
        CLinkCrawler crawler;
        QObject::connect(
            &crawler, &CLinkCrawler::linkChecked, &crawler,
            [&](const CLinkResult& r) {
                std::lock_guard<std::mutex> g(lock);
                ++crawl.urls;
                if (r.code != 200)
                    crawl.broken.insert(r.link.contains(QLatin1String("://")) ? r.link : QLatin1String("http://") + r.link);
            },
            Qt::DirectConnection);
        QElapsedTimer timer;
        timer.start();
        crawler.Start(start);
        if (!crawler.WaitUntilIdle(600000))
            return false;
        crawl.seconds = double(timer.nsecsElapsed()) / 1e9;
        crawl.peakMiB = PeakMiB();
    }
    return true;
}

// Runs linkchecker on the site: URLs checked, seconds taken and the broken links, or
// false when it cannot be run.
bool RunLinkchecker(const std::string& start, Crawl& crawl)
{
    QTemporaryDir home;
    // linkchecker started by root goes on as "nobody", which must read its files.
    ::chmod(home.path().toLocal8Bit().constData(), 0777);
    const std::string config = home.filePath(QStringLiteral("linkcheckerrc")).toStdString();
    const std::string csv = home.filePath(QStringLiteral("broken.csv")).toStdString();
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        // No pause between requests to the one host: both programs run flat out.
        std::fputs("[checking]\nmaxrequestspersecond=100000\nthreads=20\n[filtering]\ncheckextern=0\n", f);
        std::fclose(f);
    }
    ::chmod(config.c_str(), 0644);
    int out[2];
    if (::pipe(out) != 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        const std::string file = "csv/utf-8/" + csv;
        ::execlp("linkchecker", "linkchecker", "-f", config.c_str(), "--no-status", "--no-warnings", "-t", "20",
                 "-F", file.c_str(), start.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return false;
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    crawl.seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return false;
    // "That's it. 42000 links in 3800 URLs checked."
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("([0-9]+) URLs? checked")))
        return false;
    crawl.urls = std::stol(m[1]);
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    crawl.peakMiB = double(usage.ru_maxrss) / 1024.0;
    // The CSV log: a heading row naming the columns, then one row per URL logged.
    QFile file(QString::fromStdString(csv));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    int urlColumn = -1, validColumn = -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith('#') || line.trimmed().isEmpty())
            continue;
        const QList<QByteArray> cells = line.trimmed().split(';');
        if (urlColumn < 0) {
            urlColumn = int(cells.indexOf("url"));
            validColumn = int(cells.indexOf("valid"));
            if (urlColumn < 0 || validColumn < 0)
                return false;
            continue;
        }
        if (cells.value(validColumn) != "True")
            crawl.broken.insert(QString::fromUtf8(cells.value(urlColumn)));
    }
    return true;
}

void BM_LinkCrawl(benchmark::State& state)
{
    CSiteServer server;
    if (!server.Start()) {
        state.SkipWithError("no site server");
        return;
    }
    const QString small = server.Base() + QStringLiteral("/s500/p0.htm");
    const QString large = server.Base() + QStringLiteral("/s2000/p0.htm");
    Crawl ours500, ours;
    for (auto _ : state) {
        if (!RunVerifier(small, ours500) || !RunVerifier(large, ours)) {
            state.SkipWithError("the crawl did not end");
            return;
        }
    }
    const double rate = double(ours.urls) / ours.seconds;
    state.counters["urls"] = double(ours.urls);
    state.counters["broken"] = double(ours.broken.size());
    state.counters["urls_per_s"] = rate;
    state.counters["peak_MiB_500_pages"] = ours500.peakMiB;
    state.counters["peak_MiB_2000_pages"] = ours.peakMiB;
    state.counters["peak_growth"] = ours500.peakMiB > 0 ? ours.peakMiB / ours500.peakMiB : 0;
    std::printf("verifier: 500 pages %ld URLs in %.2f s, peak %.1f MiB; 2000 pages %ld URLs in %.2f s (%.0f URLs/s), "
                "peak %.1f MiB, %lld broken\n",
                ours500.urls, ours500.seconds, ours500.peakMiB, ours.urls, ours.seconds, rate, ours.peakMiB,
                static_cast<long long>(ours.broken.size()));

    Crawl theirs;
    if (!RunLinkchecker(large.toStdString(), theirs) || theirs.seconds <= 0) {
        state.SetLabel("linkchecker could not be run (tools/deps.sh installs it)");
        return;
    }
    const double theirRate = double(theirs.urls) / theirs.seconds;
    const QSet<QString> onlyOurs = QSet<QString>(ours.broken).subtract(theirs.broken);
    const QSet<QString> onlyTheirs = QSet<QString>(theirs.broken).subtract(ours.broken);
    state.counters["linkchecker_urls"] = double(theirs.urls);
    state.counters["linkchecker_broken"] = double(theirs.broken.size());
    state.counters["linkchecker_urls_per_s"] = theirRate;
    state.counters["linkchecker_peak_MiB"] = theirs.peakMiB;
    state.counters["ratio"] = rate / theirRate;
    state.counters["broken_only_ours"] = double(onlyOurs.size());
    state.counters["broken_only_linkchecker"] = double(onlyTheirs.size());
    std::printf("linkchecker: %ld URLs in %.2f s (%.0f URLs/s), peak %.1f MiB, %lld broken\n", theirs.urls,
                theirs.seconds, theirRate, theirs.peakMiB, static_cast<long long>(theirs.broken.size()));
    std::printf("ratio %.1fx; broken links: %lld in both, %lld only the verifier's, %lld only linkchecker's\n",
                rate / theirRate, static_cast<long long>(QSet<QString>(ours.broken).intersect(theirs.broken).size()),
                static_cast<long long>(onlyOurs.size()), static_cast<long long>(onlyTheirs.size()));
    for (const QString& url : onlyOurs.values().mid(0, 5))
        std::printf("  only the verifier's: %s\n", qPrintable(url));
    for (const QString& url : onlyTheirs.values().mid(0, 5))
        std::printf("  only linkchecker's: %s\n", qPrintable(url));
    std::fflush(stdout);
}
BENCHMARK(BM_LinkCrawl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kServeFlag) == 0)
        return ServeSites();
    return RunBenchmarksWithCoreApplication(argc, argv);
}
