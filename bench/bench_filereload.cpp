// A file changed by another program: from the append to the open code window
// showing the new text (watcher worker, queued change message, reload).
// Target: under 1 s.
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "editor/ui/scintillatext.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "platform/ui/document.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {
// Times how an open code window follows its file on disk. The benchmark starts the program on a
// small script inside temporary folders, then in each iteration appends two bytes and runs the
// event loop until the length read by TextLength changes. The length is enough as a signal because
// the file only ever grows. The environment is set before the program object is built.
long TextLength(CScintillaMDIView* view)
{
    return long(view->GetCtrl().SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH));
}

void BM_ReloadAfterOutsideAppend(benchmark::State& state)
{
    QTemporaryDir root;
    for (const char* sub : {"runtime", "config", "app"})
        QDir(root.path()).mkpath(QString::fromLatin1(sub));
    // The XDG rules want the runtime folder accessible to its owner alone.
    QFile::setPermissions(root.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.filePath("runtime")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
    qputenv("QUARN_APP_FOLDER", QFile::encodeName(root.filePath("app")));
    qputenv("QUARN_NO_SPLASH", "1");

    const QString path = root.filePath("a.js");
    {
        // The inner scope closes the file, so its text is on disk before the program opens it.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("var a = 1;\n");
    }
    // The factories are set before InitInstance gets the path to open; the cast below relies on
    // the view class chosen here.
    CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    CEditMDIApp app;
    if (!app.InitInstance({path})) {
        state.SkipWithError("the program did not start");
        return;
    }
    QApplication::processEvents();
    CDocument* doc = app.GetDocTemplates().first()->GetDocuments().value(0);
    auto* view = doc ? qobject_cast<CScintillaMDIView*>(doc->GetFirstView()) : nullptr;
    if (!view) {
        state.SkipWithError("no code view");
        return;
    }
    double worstMs = 0;
    for (auto _ : state) {
        const long before = TextLength(view);
        QElapsedTimer clock;
        clock.start();
        {
            // The append and the close count towards the time, since the clock is already running.
            QFile f(path);
            f.open(QIODevice::Append);
            f.write("x\n");
        }
        // Ends on a new length or after 5 s; the same comparison after the loop tells which it
        // was.
        while (TextLength(view) == before && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        // Manual time is given in seconds: 250 ms becomes 0.25.
        state.SetIterationTime(ms / 1000.0);
        if (TextLength(view) == before)
            state.SkipWithError("the view was not reloaded within 5 s");
    }
    state.counters["worst_ms"] = worstMs;
    app.CloseAllDocuments();
    app.ExitInstance();
}
BENCHMARK(BM_ReloadAfterOutsideAppend)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
