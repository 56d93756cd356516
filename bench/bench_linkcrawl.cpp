// The link verifier on generated sites of ordinary pages (links written relative,
// with "./" and "../", from the root, as full addresses, with fragments and query
// strings, in upper case, unquoted and single-quoted, to folders, pictures, style
// sheets and scripts), served from disk by Python's HTTP server in a process of its
// own on 127.0.0.1: the whole 2,000-page site checked by the verifier and by the
// `linkchecker` program with the same server (both times, less linkchecker's start
// on a one-page site, their ratio, URLs and the broken links each found), and the
// verifier's peak memory on a 500-page and a 2,000-page site.
#include "bench/benchmain.h"
#include "shell/linkcrawler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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
// Python's file server, telling linkchecker not to pace itself on the host (it keeps
// to 10 requests a second on a host that does not say so).
const char kServer[] =
    "import functools, http.server, sys\n"
    "class Handler(http.server.SimpleHTTPRequestHandler):\n"
    "    def end_headers(self):\n"
    "        self.send_header('LinkChecker', 'unlimited')\n"
    "        super().end_headers()\n"
    "    def log_message(self, *args):\n"
    "        pass\n"
    "server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))\n"
    "print(server.server_address[1], flush=True)\n"
    "server.serve_forever()\n";

// Page i of the site in folder /s<pages>/: 20 links to pages of the site in the
// forms pages use (the next page among them, so every page is reached), a picture,
// a style sheet, a script, an anchor on the page, the folder's sub/ page and one or
// two missing pages, 90% of the page count of distinct missing pages in all.
QByteArray Page(int i, int pages, const QByteArray& origin)
{
    const QByteArray folder = "/s" + QByteArray::number(pages) + "/";
    const int missing = pages * 9 / 10;
    QByteArray body = "<!DOCTYPE html>\n<html><head><title>Page " + QByteArray::number(i)
        + "</title>\n<link rel=\"stylesheet\" href=\"../s" + QByteArray::number(pages) + "/style.css\">\n"
          "<script src=\"" + folder + "app.js\"></script></head>\n<body><a name=\"top\"></a>\n"
          "<p><img src=\"img/pic" + QByteArray::number(i % 50) + ".png\" alt=\"\"> <a href=\"#top\">top</a> "
          "<a href=\"sub/\">more</a></p>\n";
    for (int k = 0; k < 20; ++k) {
        const QByteArray t = "p" + QByteArray::number(k == 0 ? (i + 1) % pages : (i * 31 + k * 97) % pages) + ".htm";
        switch (k % 10) {
        case 0: body += "<p><a href=\"" + t + "\">next</a></p>\n"; break;
        case 1: body += "<p><a href=\"./" + t + "\">dot</a></p>\n"; break;
        case 2: body += "<p><a href=\"" + folder + t + "\">root</a></p>\n"; break;
        case 3: body += "<p><a href=\"" + origin + folder + t + "\">full</a></p>\n"; break;
        case 4: body += "<p><a href=\"" + t + "#more\">more</a></p>\n"; break;
        case 5: body += "<p><a href=\"" + t + "?from=" + QByteArray::number(i % 3) + "&amp;view=print\">query</a></p>\n"; break;
        case 6: body += "<p><a href=\"sub/../" + t + "\">back</a></p>\n"; break;
        case 7: body += "<P><A HREF=" + t + ">upper</A></P>\n"; break;
        case 8: body += "<p><a href='" + t + "'>single</a></p>\n"; break;
        default: body += "<p><a class=\"nav\" title=\"go\" href=\"" + t + "\">plain</a></p>\n"; break;
        }
    }
    if (i < missing)
        body += "<a href=\"missing/m" + QByteArray::number(i) + ".htm\">gone</a>\n";
    if (i < pages * 6 / 10)
        body += "<a href=\"" + folder + "missing/m" + QByteArray::number(i * 5 % missing) + ".htm\">gone too</a>\n";
    return body + "</body></html>\n";
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool WriteSite(const QString& root, int pages, const QByteArray& origin)
{
    const QString folder = root + QStringLiteral("/s%1/").arg(pages);
    bool ok = WriteFile(folder + "style.css", "body { margin: 1em; }\n") && WriteFile(folder + "app.js", "var app = 1;\n")
        && WriteFile(folder + "sub/index.html", "<html><body><a href=\"../p0.htm\">home</a></body></html>\n");
    for (int i = 0; i < 50 && ok; ++i)
        ok = WriteFile(folder + QStringLiteral("img/pic%1.png").arg(i), "\x89PNG\r\n\x1a\n");
    for (int i = 0; i < pages && ok; ++i)
        ok = WriteFile(folder + QStringLiteral("p%1.htm").arg(i), Page(i, pages, origin));
    return ok;
}

QString PythonServerCommand(const QString& root)
{
    return QStringLiteral("python3 -c \"%1\" %2").arg(QString::fromLatin1(kServer).replace('\n', QStringLiteral("\\n")), root);
}

// The server process with the sites on disk.
class CSiteServer {
public:
    bool Start()
    {
        if (!m_root.isValid())
            return false;
        m_process.setProgram(QStandardPaths::findExecutable(QStringLiteral("python3")));
        m_process.setArguments({QStringLiteral("-c"), QString::fromLatin1(kServer), m_root.path()});
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start();
        if (!m_process.waitForReadyRead(30000))
            return false;
        m_port = m_process.readLine().trimmed().toInt();
        const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(m_port);
        return m_port > 0 && WriteSite(m_root.path(), 500, origin) && WriteSite(m_root.path(), 2000, origin)
            && WriteFile(m_root.filePath(QStringLiteral("one/p0.htm")), "<html><body>alone</body></html>\n");
    }
    ~CSiteServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString Root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    QProcess m_process;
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
        std::printf("peer for the link verifier: HOME=%s linkchecker -f %s --no-status --no-warnings -t 20 -F %s %s "
                    "(the file holding \"[checking] maxrequestspersecond=100000 threads=20 [filtering] checkextern=0\")\n",
                    home.path().toLocal8Bit().constData(), config.c_str(), file.c_str(), start.c_str());
        std::fflush(stdout);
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

double g_ours = 0, g_theirs = 0;

void BM_LinkCrawl(benchmark::State& state)
{
    CSiteServer server;
    if (!server.Start()) {
        state.SkipWithError("no site server");
        return;
    }
    const QString small = server.Base() + QStringLiteral("/s500/p0.htm");
    // Once, before anything is timed: the server's and the page cache's first reads.
    Crawl warm;
    RunVerifier(small, warm);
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

    Crawl theirs, alone;
    if (!RunLinkchecker(server.Base().toStdString() + "/one/p0.htm", alone)
        || !RunLinkchecker(large.toStdString(), theirs) || theirs.seconds <= alone.seconds) {
        state.SetLabel("linkchecker could not be run (tools/deps.sh installs it)");
        return;
    }
    // Its start and end, read on a one-page site, are left out as the verifier's are.
    theirs.seconds -= alone.seconds;
    state.counters["linkchecker_start_s"] = alone.seconds;
    g_ours = ours.seconds;
    g_theirs = theirs.seconds;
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
    std::printf("linkchecker: %ld URLs in %.2f s (its start, %.2f s, left out) (%.0f URLs/s), peak %.1f MiB, %lld broken\n", theirs.urls,
                theirs.seconds, alone.seconds, theirRate, theirs.peakMiB, static_cast<long long>(theirs.broken.size()));
    std::printf("rate ratio %.2f (verifier's URLs/s / linkchecker's); broken links: %lld in both, %lld only the verifier's, %lld only linkchecker's\n",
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
    std::printf("site server: %s\n", qPrintable(PythonServerCommand(QStringLiteral("<site folder>"))));
    return RunBenchmarksWithCoreApplication(argc, argv, [] {
        quarnbench::PrintComparison("checking the whole 2,000-page site", g_ours, "linkchecker", g_theirs, 2000.0,
                                    "pages/s", 1.0);
    });
}
