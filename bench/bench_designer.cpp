// The page designer with the real web engine: opening a 1 MB page up to its first
// drawn frame (target 1 s) and until the whole page is in, side by side with the
// engine's bare view loading the same page from its file in the same process (what
// the companion browser does with it), and a key press up to the updated command
// states (target 50 ms). Each opening is a new designer window on the same page; the
// counters it1_ms.. give every opening on its own: the first one starts the web
// engine and has no page made ahead, the later ones take the page the window
// before them had made ahead. The first designer window of a session is measured in
// a process of its own each time, once as the program has it after a page was left
// idle in a code window (the web module warmed up: engine started, a page made
// ahead) and once without the warm-up; both leave out loading the module's library,
// which this program links in (60-130 ms on this machine).
#include "bench/benchmain.h"
#include "designer/designer_ids.h"
#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"
#include "shell/ui/webmodule.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>

namespace {
bool WaitFor(const std::function<bool()>& done, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A page of about `bytes` with paragraphs, a table and some server code.
QByteArray MakePage(int bytes)
{
    QByteArray page = "<!DOCTYPE html>\n<html>\n<head>\n<title>Big page</title>\n</head>\n<body>\n";
    int n = 0;
    while (page.size() < bytes) {
        page += "<p>Paragraph " + QByteArray::number(n) + " with <b>some</b> <a href=\"p" + QByteArray::number(n) +
                ".htm\">text</a> and <% Response.Write(" + QByteArray::number(n) + ") %> server code.</p>\n";
        if (++n % 50 == 0)
            page += "<table border=\"1\"><tr><td>a</td><td>b</td></tr></table>\n";
    }
    return page + "</body>\n</html>\n";
}

struct Program {
    Program()
    {
        app = std::make_unique<CWinApp>();
        frame = new CMDIFrameWnd;
        app->m_pMainWnd = frame;
        app->AddDocTemplate(CMultiDocTemplate::Create<CCEditDoc, CMDIChildWnd, CCEditView>(
            28254, QStringLiteral("\nZolt\nZolt\nHTML files (*.htm)\n.htm\nZolt.Document\nVelquor Fennic Document")));
        frame->resize(1000, 800);
        frame->show();
    }
    ~Program()
    {
        app->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QTemporaryDir dir;
    std::unique_ptr<CWinApp> app;
    CMDIFrameWnd* frame = nullptr;
};

// Best milliseconds of the designer and of the bare view: to the first drawn frame and
// until the whole page is in and drawn.
struct Figures {
    double designerFirst = 0, designerWhole = 0, bareFirst = 0, bareWhole = 0;
};
Figures& Best()
{
    static Figures best;
    return best;
}

QVariant RunScript(QWebEnginePage* page, const QString& script)
{
    // Shared with the answer, which may come after the wait gave up.
    auto answer = std::make_shared<std::pair<bool, QVariant>>();
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [answer](const QVariant& v) { *answer = {true, v}; });
    WaitFor([&] { return answer->first; }, 30000);
    return answer->second;
}

// The engine's bare view on the page file, the way a browser shows it: from the
// request to the first drawn frame (the engine's own first-paint mark) and to the
// page loaded and drawn. False when the page did not load.
bool BareViewOnce(QWebEngineView* view, const QString& file, double* firstMs, double* wholeMs)
{
    bool finished = false, ok = false;
    auto connection = QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&](bool good) {
        finished = true;
        ok = good;
    });
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    view->setUrl(QUrl::fromLocalFile(file));
    WaitFor([&] { return finished; });
    QObject::disconnect(connection);
    if (!ok)
        return false;
    // Two frames after the load: the second starts once the first is out.
    RunScript(view->page(), QStringLiteral("window.__drawn = 0; requestAnimationFrame(() => "
                                           "requestAnimationFrame(() => { window.__drawn = Date.now(); })); true"));
    double drawn = 0;
    WaitFor([&] { return (drawn = RunScript(view->page(), QStringLiteral("window.__drawn")).toDouble()) > 0; });
    const double first = RunScript(view->page(), QStringLiteral(
        "(() => { const p = performance.getEntriesByType('paint'); "
        "return p.length ? performance.timeOrigin + p[0].startTime : 0; })()")).toDouble();
    *wholeMs = drawn - double(start);
    // Without a paint mark the first frame is the whole page's.
    *firstMs = first > 0 ? first - double(start) : *wholeMs;
    // Back to an empty page, so that the next load starts from nothing.
    finished = false;
    connection = QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&] { finished = true; });
    view->setHtml(QStringLiteral("<html><body></body></html>"));
    WaitFor([&] { return finished; });
    QObject::disconnect(connection);
    return true;
}

void BM_OpenPageToFirstPaint(benchmark::State& state)
{
    Program program;
    const QString path = program.dir.filePath(QStringLiteral("big.asp"));
    const QByteArray page = MakePage(int(state.range(0)));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(page);
    file.close();
    // The same bytes under a name the engine shows as a page.
    const QString barePath = program.dir.filePath(QStringLiteral("big.htm"));
    QFile bareFile(barePath);
    bareFile.open(QIODevice::WriteOnly);
    bareFile.write(page);
    bareFile.close();
    QWebEngineView bare;
    bare.resize(program.frame->size());
    bare.show();
    Figures best{1e9, 1e9, 1e9, 1e9};
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        CDocument* doc = program.app->OpenDocumentFile(path);
        auto* view = doc ? qobject_cast<CCEditView*>(doc->GetFirstView()) : nullptr;
        if (!view || !view->GetSite() || !view->GetSite()->WaitPainted(30000)) {
            state.SkipWithError("the page did not open");
            return;
        }
        // The page marks when its first frame was out; the answer to the view's
        // question may come frames later, while the rest of the page goes in.
        const double seen = double(clock.elapsed());
        const double mark = view->GetSite()->RunSync(QStringLiteral("window.__quarnDesigner.paintedAt"), 30000).toDouble();
        const double first = mark > 0 ? mark - double(start) : seen;
        if (!WaitFor([&] {
                return !view->GetSite()->RunSync(QStringLiteral("window.__quarnDesigner.loading"), 30000).toBool();
            })) {
            state.SkipWithError("the rest of the page did not go in");
            return;
        }
        const double whole = double(clock.elapsed());
        state.SetIterationTime(first / 1000.0);
        state.counters["it" + std::to_string(++n) + "_ms"] = first;
        state.counters["whole_ms"] = whole;
        best.designerFirst = std::min(best.designerFirst, first);
        best.designerWhole = std::min(best.designerWhole, whole);
        doc->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The bare view in turn, so that a busy machine weighs on both alike.
        double bareFirst = 0, bareWhole = 0;
        if (!BareViewOnce(&bare, barePath, &bareFirst, &bareWhole)) {
            state.SkipWithError("the bare view did not load the page");
            return;
        }
        state.counters["bare_first_ms"] = bareFirst;
        state.counters["bare_whole_ms"] = bareWhole;
        best.bareFirst = std::min(best.bareFirst, bareFirst);
        best.bareWhole = std::min(best.bareWhole, bareWhole);
    }
    Best() = best;
}
BENCHMARK(BM_OpenPageToFirstPaint)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_KeyPressToCommandStates(benchmark::State& state)
{
    Program program;
    const QString path = program.dir.filePath(QStringLiteral("keys.htm"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(MakePage(64 << 10));
    file.close();
    CDocument* doc = program.app->OpenDocumentFile(path);
    auto* view = doc ? qobject_cast<CCEditView*>(doc->GetFirstView()) : nullptr;
    if (!view || !view->GetSite()) {
        state.SkipWithError("the page did not open");
        return;
    }
    QWidget* target = view->GetWebView()->focusProxy();
    QApplication::setActiveWindow(view->window());
    target->setFocus();
    WaitFor([] { return false; }, 200);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(40, 40));
    WaitFor([&] { return view->GetSite()->RunSync(QStringLiteral("document.hasFocus()"), 5000).toBool(); });
    int snapshots = 0;
    QObject::connect(view->GetSite(), &CSite::snapshotChanged, [&snapshots] { ++snapshots; });
    for (auto _ : state) {
        const int before = snapshots;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(target, Qt::Key_X);
        if (!WaitFor([&] { return snapshots > before; }, 5000)) {
            state.SkipWithError("no command states after the key");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // Let the trailing reports of this key settle before the next one.
        WaitFor([] { return false; }, 20);
    }
}
BENCHMARK(BM_KeyPressToCommandStates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The first designer window of this process on a 1 MB page, to its first drawn
// frame, in milliseconds (0 when it did not open). Warmed: the web module's warm-up
// steps ran first, as the program runs them while the user leaves a page idle.
double FirstWindowOnce(bool warmed)
{
    Program program;
    const QString path = program.dir.filePath(QStringLiteral("first.asp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(MakePage(1 << 20)) <= 0)
        return 0;
    file.close();
    WaitFor([] { return false; }, 300);
    if (warmed) {
        IWebModule* module = QuarnWebModule();
        while (module->WarmUpStep(program.frame))
            WaitFor([] { return false; }, 50);
        WaitFor([&] {
            auto* spare = program.frame->findChild<CDesignPage*>(QString(), Qt::FindDirectChildrenOnly);
            return spare && !spare->IsStarting();
        });
        // The user's idle moment, after which the key comes.
        WaitFor([] { return false; }, 500);
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer clock;
    clock.start();
    CDocument* doc = program.app->OpenDocumentFile(path);
    auto* view = doc ? qobject_cast<CCEditView*>(doc->GetFirstView()) : nullptr;
    if (!view || !view->GetSite() || !view->GetSite()->WaitPainted(60000))
        return 0;
    const double seen = double(clock.elapsed());
    const double mark = view->GetSite()->RunSync(QStringLiteral("window.__quarnDesigner.paintedAt"), 30000).toDouble();
    return mark > 0 ? mark - double(start) : seen;
}

// One first window in a new process of this program.
double FirstWindowInProcess(bool warmed)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--first-window"), warmed ? QStringLiteral("warm") : QStringLiteral("cold")});
    if (!child.waitForFinished(120000))
        return 0;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("first_ms "))
            return line.mid(9).toDouble();
    return 0;
}

struct FirstFigures {
    double warmed = 0, cold = 0;
};
FirstFigures& BestFirst()
{
    static FirstFigures best;
    return best;
}

void BM_FirstDesignerWindowOfASession(benchmark::State& state)
{
    FirstFigures best{1e9, 1e9};
    int n = 0;
    for (auto _ : state) {
        // In turn, so that a busy machine weighs on both alike.
        const double warmed = FirstWindowInProcess(true);
        const double cold = FirstWindowInProcess(false);
        if (warmed <= 0 || cold <= 0) {
            state.SkipWithError("the first designer window did not open");
            return;
        }
        state.SetIterationTime(warmed / 1000.0);
        ++n;
        state.counters["warmed" + std::to_string(n) + "_ms"] = warmed;
        state.counters["cold" + std::to_string(n) + "_ms"] = cold;
        best.warmed = std::min(best.warmed, warmed);
        best.cold = std::min(best.cold, cold);
    }
    BestFirst() = best;
}
BENCHMARK(BM_FirstDesignerWindowOfASession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--first-window") {
        std::printf("first_ms %.0f\n", FirstWindowOnce(std::string(argv[2]) == "warm"));
        std::fflush(stdout);
        return 0;
    }
    quarnbench::PrintPeerCommand("the designer's 1 MB page",
                                 "one QWebEngineView in the same process loading the same page from its file "
                                 "(setUrl; first frame: its first-paint mark; whole: loadFinished and two frames)");
    return quarnbench::RunAndCompare(argc, argv, [] {
        const FirstFigures& first = BestFirst();
        if (first.warmed > 0 && first.cold > 0) {
            quarnbench::PrintComparison("first designer window of a session, 1 MB page to its first drawn frame (best of 3)",
                                        first.warmed / 1000, "the same without the warm-up", first.cold / 1000, 1.0,
                                        nullptr, 0);
            std::printf("first designer window of a session: %.0f ms (goal <= 1000 ms)%s\n", first.warmed,
                        first.warmed <= 1000 ? "" : " MISSED");
        }
        const Figures& best = Best();
        if (best.designerFirst <= 0 || best.bareFirst <= 0)
            return;
        quarnbench::PrintComparison("1 MB page to its first drawn frame (best of 5 in turn)", best.designerFirst / 1000,
                                    "the bare QWebEngineView", best.bareFirst / 1000, 1.0, nullptr, 0);
        quarnbench::PrintComparison("1 MB page until all of it is in and drawn (best of 5 in turn)",
                                    best.designerWhole / 1000, "the bare QWebEngineView", best.bareWhole / 1000, 1.0,
                                    nullptr, 0);
        std::printf("designer's 1 MB page to its first drawn frame: %.0f ms (goal <= 1000 ms)%s\n", best.designerFirst,
                    best.designerFirst <= 1000 ? "" : " MISSED");
        std::fflush(stdout);
    });
}
