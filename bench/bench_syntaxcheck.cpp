// Syntax Check of real library code (jQuery, Lodash, Moment and the TypeScript
// compiler, 11.8 MB) in the embedded engine, as the Build menu runs it: each editor
// text compiled (not run) in a fresh global. The check compiles: it parses inner
// functions only for their syntax and emits the top level's bytecode, which is not
// what acorn does. So the comparison is of parse with parse: the engine's full
// parser building the tree of every function (no bytecode), against acorn parsing
// the same files in node, both warm, without process start and the best of five
// passes. The check's own time is reported beside them. Target: 20 MB/s. D3 is left
// out: the engine reads the editor's text a byte a character, and D3's Greek
// identifiers (UTF-8) then read as illegal characters.
#include "bench/benchmain.h"
#include "bench/realscripts.h"
#include "langtools/scriptengine.h"
#include "langtools/scriptfakes.h"

#include <js/CompilationAndEvaluation.h>
#include <js/GlobalObject.h>
#include <jsapi.h>

#include <benchmark/benchmark.h>

namespace {
QStringList CheckedFiles()
{
    QStringList files = quarnbench::RealScriptFiles();
    files.removeIf([](const QString& f) { return f.endsWith(QLatin1String("/d3.js")); });
    return files;
}

const std::vector<QByteArray>& CheckedScripts()
{
    static const std::vector<QByteArray> scripts = quarnbench::ReadScripts(CheckedFiles());
    return scripts;
}

void BM_SyntaxCheckLibraries(benchmark::State& state)
{
    if (CheckedScripts().empty()) {
        state.SkipWithError("the library scripts are missing (tools/deps.sh installs them)");
        return;
    }
    CHostFixture f;
    std::string unclean;
    for (auto _ : state) {
        state.SetIterationTime(quarnbench::BestPassSeconds([&] {
            for (std::size_t i = 0; i < CheckedScripts().size(); ++i) {
                f.editor.text = CheckedScripts()[i]; // shares the data: no copy timed
                f.host.RunScript(false, nullptr, nullptr, true);
                if (unclean.empty() && f.site.LastStatus() != QLatin1String("No errors found"))
                    unclean = (CheckedFiles()[int(i)] + QLatin1String(": ") + f.site.LastStatus())
                                  .toStdString();
            }
        }));
        if (!unclean.empty()) {
            state.SkipWithError(unclean.c_str());
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * quarnbench::ScriptBytes(CheckedScripts()));
}
// Each iteration is the best of several passes, as on acorn's side.
BENCHMARK(BM_SyntaxCheckLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The engine's whole parse of each file: its full parser over the text, every
// function's tree built, nothing compiled (the shell's compilable-unit test).
void BM_SpiderMonkeyParseLibraries(benchmark::State& state)
{
    if (CheckedScripts().empty()) {
        state.SkipWithError("the library scripts are missing (tools/deps.sh installs them)");
        return;
    }
    // The engine starts with its first run; the parse then uses its context.
    CHostFixture f;
    f.editor.text = "1";
    f.host.RunScript(false, nullptr, nullptr, true);
    JSContext* cx = CScriptEngine::Instance().Context();
    if (!cx) {
        state.SkipWithError("the script engine did not start");
        return;
    }
    static const JSClass global = {"global", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps, nullptr, nullptr, nullptr};
    JS::RealmOptions options;
    JS::RootedObject object(cx, JS_NewGlobalObject(cx, &global, nullptr, JS::FireOnNewGlobalHook, options));
    if (!object) {
        state.SkipWithError("no global for the parse");
        return;
    }
    JSAutoRealm realm(cx, object);
    for (auto _ : state) {
        state.SetIterationTime(quarnbench::BestPassSeconds([&] {
            for (const QByteArray& script : CheckedScripts())
                benchmark::DoNotOptimize(JS_Utf8BufferIsCompilableUnit(cx, object, script.constData(), script.size()));
        }));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * quarnbench::ScriptBytes(CheckedScripts()));
}
BENCHMARK(BM_SpiderMonkeyParseLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_AcornParseLibraries(benchmark::State& state)
{
    for (auto _ : state) {
        QString error;
        const double seconds = quarnbench::RunAcorn("parse", &error, CheckedFiles());
        if (seconds <= 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * quarnbench::ScriptBytes(CheckedScripts()));
}
BENCHMARK(BM_AcornParseLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

int main(int argc, char** argv)
{
    quarnbench::PrintPeerCommand("the Syntax Check", quarnbench::AcornCommand("parse", CheckedFiles()));
    return RunBenchmarksWithCoreApplication(argc, argv, [] {
        const double megabytes = double(quarnbench::ScriptBytes(CheckedScripts())) / (1024.0 * 1024.0);
        quarnbench::PrintComparison("whole parse of 11.8 MB of library code", quarnbench::Seconds("BM_SpiderMonkeyParseLibraries"),
                                    "acorn", quarnbench::Seconds("BM_AcornParseLibraries"), megabytes, "MB/s", 1.0);
        if (const double check = quarnbench::Seconds("BM_SyntaxCheckLibraries"); check > 0)
            std::printf("syntax check (compile) of the same code: %.1f MB/s (%.0f ms)\n", megabytes / check, check * 1000);
    });
}
