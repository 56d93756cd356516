// View in Browser with the companion browser: from Quarn's start of the Pavilo process on a
// 1 MB page (the page written into Settings.ini, Pavilo started from the program
// folder) until Pavilo reports the page loaded over the link (code 3), which it
// sends when the engine says the page finished loading. Pavilo is then closed with
// code 5. Target: under 1.5 s warm for the 1 MB page (the first, cold start is
// not counted). Its peers: the engine's bare view (a QApplication with one shown
// QWebEngineView loading the page) in a process of its own, from its start until it
// says the load finished: what any program on this engine pays for the page; and the
// same bare view given the engine switches that Pavilo gives its engine where the
// sandbox is off (as here, run as root), which any program may pass as well.
#include "bench/benchmain.h"
#include "browser/enginestart.h"
#include "foundation/app/applink.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "foundation/app/companionbrowser.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "platform/appfolder.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>
#include <map>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
const QString kPavilo = QStringLiteral(QUARN_APP_DIR "/Pavilo");
const char kBareViewFlag[] = "--bare-view";

int RunBareView(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        std::printf("%s\n", ok ? "loaded" : "failed");
        std::fflush(stdout);
        app.quit();
    });
    view.setUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    view.show();
    return QApplication::exec();
}

// The best seconds of Pavilo, of the bare view and of the bare view with Pavilo's
// engine switches, by page size.
struct BestSeconds {
    double pavilo = 0, bare = 0, bareSwitched = 0;
};
std::map<int64_t, BestSeconds>& Best()
{
    static std::map<int64_t, BestSeconds> best;
    return best;
}

// Whether the engines here start without their sandbox (Pavilo then adds its switches).
bool SandboxOff() { return !qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX").isEmpty(); }

// Milliseconds from the start of the bare view's process until it reports the page.
qint64 RunBareViewOnce(const QString& page, bool paviloSwitches)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments({QLatin1String(kBareViewFlag), page});
    if (paviloSwitches && SandboxOff()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QLatin1String(kUnsandboxedEngineSwitches));
        p.setProcessEnvironment(env);
    }
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start();
    while (!p.canReadLine() && p.state() != QProcess::NotRunning && clock.elapsed() < 30000)
        p.waitForReadyRead(30000 - int(clock.elapsed()));
    const qint64 ms = clock.elapsed();
    const bool loaded = p.readLine().trimmed() == "loaded";
    p.waitForFinished(5000);
    if (p.state() != QProcess::NotRunning)
        p.kill();
    p.waitForFinished(5000);
    return loaded ? ms : -1;
}

QByteArray MakePage(int bytes)
{
    QByteArray out = "<!DOCTYPE html><html><head><title>Big</title></head><body>\n";
    for (int i = 0; out.size() < bytes; ++i)
        out += "<p class=\"row\">Paragraph " + QByteArray::number(i) +
               " with <b>some</b> <a href=\"#p" + QByteArray::number(i) + "\">text</a> to lay out.</p>\n";
    return out + "</body></html>\n";
}

bool Wait(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

bool RunOnce(const QString& page, CAppLink& quarn, int& reports, qint64& ms)
{
    const int before = reports;
    qint64 pid = 0;
    QElapsedTimer clock;
    clock.start();
    if (!StartCompanionBrowser(page, 0, &pid))
        return false;
    const bool loaded = Wait([&] { return reports > before; }, 30000);
    ms = clock.elapsed();
    SendToApp(QStringLiteral("PVL"), quarn.Window(), 5, QStringLiteral("close"), false, 0);
    if (!Wait([&] { return ::kill(pid_t(pid), 0) != 0; }, 5000))
        ::kill(pid_t(pid), SIGKILL);
    return loaded;
}

void BM_ViewInBrowserToPageShown(benchmark::State& state)
{
    if (!QFileInfo(kPavilo).isExecutable()) {
        state.SkipWithError("build/app/Pavilo is missing");
        return;
    }
    // One environment for the whole run: the link's folders are read once per process.
    static QTemporaryDir root;
    static const bool ready = [&] {
        for (const char* sub : {"runtime", "config", "app", "data"})
            QDir(root.path()).mkpath(sub);
        QFile::setPermissions(root.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::link(kPavilo, root.filePath("app/Pavilo"));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("runtime")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
        qputenv("QUARN_APP_FOLDER", QFile::encodeName(root.filePath("app") + "/"));
        platform::ResetExecutableFolder();
        GetSettings()->Load(GetAppFolder() + QLatin1String(kSettingsFile));
        return true;
    }();
    (void)ready;
    const QString page = root.filePath(QStringLiteral("page %1.html").arg(state.range(0)));
    {
        QFile f(page);
        f.open(QIODevice::WriteOnly);
        f.write(MakePage(int(state.range(0))));
    }
    int reports = 0;
    CAppLink quarn;
    quarn.Open([&](quint32 code, const QByteArray&, LinkWindow) {
        if (code == 3)
            ++reports;
        return 1u;
    });
    quarn.Register(QStringLiteral("QUARN"), QStringLiteral("/nonexistent/Quarn"));

    qint64 ms = 0;
    if (!RunOnce(page, quarn, reports, ms)) { // cold start, not counted
        state.SkipWithError("Pavilo did not report the page");
        return;
    }
    state.counters["cold_ms"] = double(ms);
    if (RunBareViewOnce(page, false) < 0) { // the bare view's cold start, not counted either
        state.SkipWithError("the bare view did not load the page");
        return;
    }
    // Pavilo and the bare views in turn, so that a busy machine weighs on all alike.
    qint64 bestOurs = -1, bestBare = -1, bestSwitched = -1;
    auto keepBest = [](qint64& best, qint64 value) { best = best < 0 ? value : std::min(best, value); };
    for (auto _ : state) {
        if (!RunOnce(page, quarn, reports, ms)) {
            state.SkipWithError("Pavilo did not report the page");
            return;
        }
        state.SetIterationTime(double(ms) / 1000.0);
        const qint64 bare = RunBareViewOnce(page, false);
        const qint64 switched = RunBareViewOnce(page, true);
        if (bare < 0 || switched < 0) {
            state.SkipWithError("the bare view did not load the page");
            return;
        }
        keepBest(bestOurs, ms);
        keepBest(bestBare, bare);
        keepBest(bestSwitched, switched);
        state.counters["bare_view_ms"] = double(bare);
        state.counters["bare_view_switched_ms"] = double(switched);
    }
    Best()[state.range(0)] = {double(bestOurs) / 1000.0, double(bestBare) / 1000.0, double(bestSwitched) / 1000.0};
}
// The 1 KB page shows what the program's own start costs.
BENCHMARK(BM_ViewInBrowserToPageShown)->Arg(1 << 10)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

int main(int argc, char** argv)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (argc > 2 && std::strcmp(argv[1], kBareViewFlag) == 0)
        return RunBareView(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    quarnbench::PrintPeerCommand("Pavilo", std::string(argv[0]) + " --bare-view <page> (one QWebEngineView showing "
                                               "the page, offscreen; process start to loadFinished)");
    return RunBenchmarksWithCoreApplication(argc, argv, [] {
        const BestSeconds large = Best()[1 << 20], small = Best()[1 << 10];
        const std::string switches = SandboxOff() ? std::string("the bare QWebEngineView with ") +
                                                        kUnsandboxedEngineSwitches
                                                  : std::string("the bare QWebEngineView (sandbox on: no switches)");
        quarnbench::PrintComparison("Pavilo's 1 MB page, process start to page loaded (best of 5 in turn)", large.pavilo,
                                    "the bare QWebEngineView", large.bare, 1.0, nullptr, 1.1);
        quarnbench::PrintComparison("Pavilo's 1 MB page, like with like (best of 5 in turn)", large.pavilo,
                                    switches.c_str(), large.bareSwitched, 1.0, nullptr, 1.1);
        quarnbench::PrintComparison("Pavilo's 1 KB page (its own start; best of 5 in turn)", small.pavilo,
                                    "the bare QWebEngineView", small.bare, 1.0, nullptr, 1.1);
        quarnbench::PrintComparison("Pavilo's 1 KB page, like with like (best of 5 in turn)", small.pavilo,
                                    switches.c_str(), small.bareSwitched, 1.0, nullptr, 1.1);
        if (large.pavilo > 0)
            std::printf("Pavilo's 1 MB page: %.0f ms (goal <= 1500 ms)%s\n", large.pavilo * 1000,
                        large.pavilo <= 1.5 ? "" : " MISSED");
    });
}
