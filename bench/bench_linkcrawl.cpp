// The link verifier on a generated 2,000-page site served on 127.0.0.1: links checked
// per second and peak memory, and the same for the `linkchecker` program on the same
// site and server, with the ratio of the two rates.
#include "bench/benchmain.h"
#include "shell/linkcrawler.h"

#include "support/loopbackhttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <regex>
#include <string>

namespace {
const int kPages = 2000;
const int kMissing = 1800;

// Page i links to 20 pages (the next one among them, so every page is reached) and to
// one or two missing pages: 3,800 distinct addresses, 3,000 broken links.
QByteArray Page(int i)
{
    QByteArray body = "<html><head><title>Page " + QByteArray::number(i) + "</title></head><body>\n";
    for (int k = 0; k < 20; ++k) {
        const int target = k == 0 ? (i + 1) % kPages : (i * 31 + k * 97) % kPages;
        body += "<p><a href=\"p" + QByteArray::number(target) + ".htm\">page " + QByteArray::number(target) + "</a></p>\n";
    }
    if (i < kMissing)
        body += "<a href=\"missing/m" + QByteArray::number(i) + ".htm\">gone</a>\n";
    if (i < 1200)
        body += "<a href=\"missing/m" + QByteArray::number(i * 5 % kMissing) + ".htm\">gone too</a>\n";
    return body + "</body></html>\n";
}

testhttp::Reply Site(const QByteArray& path)
{
    testhttp::Reply r;
    // linkchecker paces itself to 10 requests a second on a host unless the host answers
    // with this header.
    r.headers = "LinkChecker: unlimited\r\n";
    if (path.startsWith("/p") && path.endsWith(".htm")) {
        bool ok = false;
        const int n = path.mid(2, path.size() - 6).toInt(&ok);
        if (ok && n >= 0 && n < kPages) {
            r.body = Page(n);
            return r;
        }
    }
    r.status = 404;
    r.body = "<html><body>Not found</body></html>";
    return r;
}

double PeakMiB(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Runs linkchecker on the site; URLs checked and seconds taken, or false when it
// cannot be run.
bool RunLinkchecker(const std::string& start, long& urls, double& seconds)
{
    QTemporaryDir home;
    const std::string config = home.filePath(QStringLiteral("linkcheckerrc")).toStdString();
    if (FILE* f = std::fopen(config.c_str(), "w")) {
        // No pause between requests to the one host: both programs run flat out.
        std::fputs("[checking]\nmaxrequestspersecond=100000\nthreads=20\n[filtering]\ncheckextern=0\n", f);
        std::fclose(f);
    }
    int out[2];
    if (pipe(out) != 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        execlp("linkchecker", "linkchecker", "-f", config.c_str(), "--no-status", "--no-warnings", "-t", "20",
               start.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return false;
    // "That's it. 42000 links in 3800 URLs checked."
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("([0-9]+) URLs? checked")))
        return false;
    urls = std::stol(m[1]);
    return true;
}

void BM_LinkCrawl(benchmark::State& state)
{
    testhttp::CLoopbackHttpServer server;
    if (!server.Start(Site)) {
        state.SkipWithError("no loopback server");
        return;
    }
    const QString start = QString::fromLatin1(server.Base() + "/p0.htm");
    std::atomic<long> results{0}, broken{0};
    double seconds = 0;
    for (auto _ : state) {
        CLinkCrawler crawler;
        QObject::connect(
            &crawler, &CLinkCrawler::linkChecked, &crawler,
            [&](const CLinkResult& r) {
                ++results;
                if (r.code != 200)
                    ++broken;
            },
            Qt::DirectConnection);
        QElapsedTimer timer;
        timer.start();
        crawler.Start(start);
        if (!crawler.WaitUntilIdle(600000)) {
            state.SkipWithError("the crawl did not end");
            return;
        }
        seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    const double ours = double(results) / seconds;
    state.counters["urls"] = double(results);
    state.counters["broken"] = double(broken);
    state.counters["urls_per_s"] = ours;
    state.counters["peak_MiB"] = PeakMiB(RUSAGE_SELF);

    long theirUrls = 0;
    double theirSeconds = 0;
    if (RunLinkchecker(start.toStdString(), theirUrls, theirSeconds) && theirSeconds > 0) {
        const double theirs = double(theirUrls) / theirSeconds;
        state.counters["linkchecker_urls"] = double(theirUrls);
        state.counters["linkchecker_urls_per_s"] = theirs;
        state.counters["linkchecker_peak_MiB"] = PeakMiB(RUSAGE_CHILDREN);
        state.counters["ratio"] = ours / theirs;
    } else {
        state.SetLabel("linkchecker could not be run (tools/deps.sh installs it)");
    }
    server.Stop();
}
BENCHMARK(BM_LinkCrawl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
}

int main(int argc, char** argv)
{
    return RunBenchmarksWithCoreApplication(argc, argv);
}
