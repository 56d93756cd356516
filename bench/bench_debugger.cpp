// The debugger's break display: from the moment the page's script reaches a
// breakpoint (the script notes Date.now() on the line before it) until the main
// window has the file open with marker 3 on the break line. The real companion
// browser runs the page offscreen; each iteration continues and waits for the next
// hit (the page ticks every 200 ms). Target: under 150 ms.
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/inifile.h"
#include "langtools/langtools_ids.h"
#include "platform/appfolder.h"
#include "platform/ui/document.h"

#include <Qsci/qsciscintillabase.h>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

namespace {
const QString kPavilo = QStringLiteral(QUARN_APP_DIR "/Pavilo");

// Spins a nested event loop in 2 ms slices, so signals and timers keep being delivered while it
// waits. The condition is tested once more after the deadline, so a late success still counts; a
// condition that stays false turns the call into a plain pause of ms milliseconds.
bool Wait(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Timing rests on two wall-clock stamps, one taken by the page's script and one by the breakShown
// handler, so the 2 ms polling in Wait adds nothing to the result.
void BM_BreakpointHitToMarkerShown(benchmark::State& state)
{
    if (!QFileInfo(kPavilo).isExecutable()) {
        state.SkipWithError("build/app/Pavilo is missing");
        return;
    }
    // Declared outside the block that holds the application, so the folder is deleted only after
    // the application is gone.
    QTemporaryDir root;
    for (const char* sub : {"runtime", "config", "app", "data", "site"})
        QDir(root.path()).mkpath(sub);
    // A runtime directory has to be accessible to its owner alone.
    QFile::setPermissions(root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::link(kPavilo, root.filePath("app/Pavilo"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("runtime")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
    // The trailing slash matters: the settings path below is formed by appending the file name
    // directly to the folder.
    qputenv("QUARN_APP_FOLDER", QFile::encodeName(root.filePath("app") + "/"));
    qputenv("QUARN_NO_SPLASH", "1");
    platform::ResetExecutableFolder();
    GetSettings()->Load(GetAppFolder() + QLatin1String(kSettingsFile));

    const QString page = root.filePath("site/page.html");
    const QString lib = root.filePath("site/lib.js");
    QFile p(page), l(lib);
    p.open(QIODevice::WriteOnly);
    p.write("<!DOCTYPE html><html><head><script src=\"lib.js\"></script></head><body>bench</body></html>");
    p.close();
    l.open(QIODevice::WriteOnly);
    l.write("var hitAt = 0, count = 0;\n"
            "function tick(n) {\n"
            "    hitAt = Date.now();\n"
            "    count = n;\n"
            "    return n + 1;\n"
            "}\n"
            "var n = 0;\n"
            "setInterval(function () { n = tick(n); }, 200);\n");
    l.close();

    InstallDebugCommands();
    CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    {
        CEditMDIApp app;
        if (!app.InitInstance({})) {
            state.SkipWithError("the main window did not start");
            return;
        }
        CDebugCommands& commands = *GetDebugCommands();
        CJSDebugger& debugger = commands.Debugger();
        qint64 shownAt = 0;
        QObject::connect(&commands, &CDebugCommands::breakShown, [&] { shownAt = QDateTime::currentMSecsSinceEpoch(); });
        auto* libView = qobject_cast<CScintillaMDIView*>(app.OpenDocumentFile(lib)->GetFirstView());
        // The caret goes to the line first, because the toggle command carries no line of its own.
        libView->GoToLine(3);
        app.GetMainFrame()->SendCommand(langtools::kIdToggleBreakpoint);
        app.OpenDocumentFile(page);
        app.GetMainFrame()->SendCommand(langtools::kIdStartDebug);
        // All three must hold: the display was reported since the last reset, the script is still
        // stopped, and the marker bit is set in the mask that SCI_MARKERGET returns for the line.
        auto marked = [&] {
            return shownAt != 0 && debugger.IsAtBreak() &&
                   (libView->GetCtrl().send(QsciScintillaBase::SCI_MARKERGET, 3) & (1 << langtools::kMarkerCurrentLine));
        };
        // The first stop includes starting the browser and is left untimed, hence the long limit.
        if (!Wait(marked, 60000)) {
            state.SkipWithError("the debugger did not stop at the breakpoint");
            return;
        }
        qint64 worst = 0;
        for (auto _ : state) {
            // Cleared before continuing; otherwise the previous stop would satisfy the condition
            // at once.
            shownAt = 0;
            app.GetMainFrame()->SendCommand(langtools::kIdContinue);
            if (!Wait(marked, 10000)) {
                state.SkipWithError("the breakpoint was not hit again");
                break;
            }
            // Read after shownAt was stamped, so the evaluation's round trip is not measured. With
            // hitAt at 5000 and shownAt at 5042, the iteration counts 42 ms, passed on as 0.042 s.
            const qint64 hitAt = qint64(debugger.Evaluate(QStringLiteral("hitAt")).text.toDouble());
            // Both stamps are whole milliseconds of the system clock, which can be set back; a
            // negative difference becomes 0.
            const qint64 ms = std::max<qint64>(0, shownAt - hitAt);
            worst = std::max(worst, ms);
            state.SetIterationTime(double(ms) / 1000.0);
        }
        state.counters["max_ms"] = double(worst);
        // The script is released before debugging is stopped, and the fixed pause then lets the
        // shutdown's events run.
        app.GetMainFrame()->SendCommand(langtools::kIdContinue);
        Wait([&] { return !debugger.IsAtBreak(); }, 5000);
        app.GetMainFrame()->SendCommand(langtools::kIdStopDebugging);
        Wait([&] { return false; }, 1500);
        // With the modified flags cleared, closing has no changes to ask about, which nobody could
        // answer here.
        for (CDocTemplate* t : app.GetDocTemplates())
            for (CDocument* d : t->GetDocuments())
                d->SetModifiedFlag(false);
        app.ExitInstance();
    }
    UninstallDebugCommands();
}
// The wait for the next 200 ms tick is real time but not part of the manual time, so a fixed count
// keeps the run short.
BENCHMARK(BM_BreakpointHitToMarkerShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
}

int main(int argc, char** argv)
{
    // Chromium refuses to start as root with its sandbox on. Both variables are set before
    // QApplication exists, and child processes inherit them.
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
