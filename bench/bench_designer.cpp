// The page designer with the real web engine: opening a 1 MB page up to its first
// drawn frame (target 1.5 s), and a key press up to the updated command states
// (target 50 ms). Each opening is a new designer window on the same page; the
// counters it1_ms.. give every opening on its own: the first one starts the web
// engine and has no page made ahead, the later ones take the page the window
// before them had made ahead.
#include "designer/designer_ids.h"
#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/designsite.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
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

void BM_OpenPageToFirstPaint(benchmark::State& state)
{
    Program program;
    const QString path = program.dir.filePath(QStringLiteral("big.asp"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(MakePage(int(state.range(0))));
    file.close();
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        CDocument* doc = program.app->OpenDocumentFile(path);
        auto* view = doc ? qobject_cast<CCEditView*>(doc->GetFirstView()) : nullptr;
        if (!view || !view->GetSite() || !view->GetSite()->WaitPainted(30000)) {
            state.SkipWithError("the page did not open");
            break;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["it" + std::to_string(++n) + "_ms"] = double(clock.nsecsElapsed()) / 1e6;
        doc->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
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
}

int main(int argc, char** argv)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
