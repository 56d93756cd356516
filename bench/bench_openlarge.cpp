// Opening a 50 MB JavaScript file in a code window: from the open request until
// the first screen is coloured and painted. Reports the time and the peak memory
// the open added (resident high-water mark over the resident size before it).
// Targets: under 1 s, under 3x the file size.
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/editor_ids.h"
#include "editor/editorconfig.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/winapp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
constexpr qint64 kFileBytes = 50LL << 20;

// Appends whole functions until the size is reached, then cuts to exactly `bytes`, so the last
// function may end midway. One block stays under 256 bytes, so the spare room in the reserve
// covers the overshoot without a reallocation.
QByteArray MakeScript(qint64 bytes)
{
    QByteArray out;
    out.reserve(bytes + 256);
    for (int i = 0; out.size() < bytes; ++i)
        out += "function handler" + QByteArray::number(i) + "(event, target) {\r\n"
               "    var total = 0; // running sum\r\n"
               "    for (var k = 0; k < target.length; k++) { total += target[k] * 2; }\r\n"
               "    return \"done: \" + total;\r\n}\r\n";
    out.truncate(int(bytes));
    return out;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 StatusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The extra 1 skips the colon: "VmHWM:   2048 kB" gives 2048. A field that is not found gives
    // 0, as does a file that cannot be opened.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Writing 5 to clear_refs makes Linux set VmHWM back to the current resident size. Without it, the
// peak of building the script or of an earlier iteration would count as this open's.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void BM_OpenLargeScript(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.js"));
    {
        // The inner scope closes the file, which flushes it, before anything opens it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(MakeScript(kFileBytes));
    }
    CWinApp app;
    auto* frame = new CMDIFrameWnd;
    app.m_pMainWnd = frame;
    app.AddDocTemplate(CMultiDocTemplate::Create<CScintillaMDIDoc, CMDIChildWnd, CScintillaMDIView>(
        IDR_CODE_EDITOR_MENU, QStringLiteral("\nUntitled\njs\nAll Files (*.*)\n.js\njs.Document\nTolvane File")));
    frame->resize(1024, 768);
    frame->show();
    // Handles the events of the first show now, so that their cost stays out of the first timed
    // open.
    QApplication::processEvents();

    double peakRatio = 0;
    double peakMb = 0;
    for (auto _ : state) {
        const qint64 before = StatusKb("VmRSS");
        ResetPeak();
        QElapsedTimer clock;
        clock.start();
        CDocument* doc = app.OpenDocumentFile(path);
        // A failed open and a view of another type both end as null, and so share one error path.
        auto* view = doc ? qobject_cast<CScintillaMDIView*>(doc->GetFirstView()) : nullptr;
        if (!view) {
            state.SkipWithError("the file did not open");
            break;
        }
        // repaint() paints at once, while update() would wait for the event loop, so the painting
        // falls inside the measured time.
        view->GetCtrl().viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The figures are in kB: 102400 kB added is 104857600 bytes, a ratio of 2.0 to the 50 MB
        // file.
        const double added = double(StatusKb("VmHWM") - before) * 1024.0;
        peakMb = qMax(peakMb, added / (1 << 20));
        peakRatio = qMax(peakRatio, added / double(kFileBytes));
        state.PauseTiming();
        doc->OnCloseDocument();
        // No event loop runs between iterations, so objects waiting on deleteLater() are destroyed
        // here, before the next reading of VmRSS.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(kFileBytes) / (1 << 20);
    state.counters["peak_added_MB"] = peakMb;
    state.counters["peak_x_file"] = peakRatio;
    delete frame;
}
BENCHMARK(BM_OpenLargeScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    // Qt picks its platform in the QApplication constructor, so this must come first. A value
    // already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
