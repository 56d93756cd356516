// Syntax Check of real library code (jQuery, Lodash, Moment, D3 and the TypeScript
// compiler, 12 MB) in the embedded engine, as the Build menu runs it: each editor
// text compiled (not run) in a fresh global; beside acorn parsing the same files
// in node, both warm, without process start and the best of five passes. Target:
// 20 MB/s.
#include "bench/benchmain.h"
#include "bench/realscripts.h"
#include "langtools/scriptfakes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_SyntaxCheckLibraries(benchmark::State& state)
{
    if (quarnbench::RealScripts().empty()) {
        state.SkipWithError("the library scripts are missing (tools/deps.sh installs them)");
        return;
    }
    CHostFixture f;
    bool clean = true;
    for (auto _ : state) {
        state.SetIterationTime(quarnbench::BestPassSeconds([&] {
            for (const QByteArray& text : quarnbench::RealScripts()) {
                f.editor.text = text; // shares the data: no copy timed
                f.host.RunScript(false, nullptr, nullptr, true);
                clean = clean && f.site.LastStatus() == QLatin1String("No errors found");
            }
        }));
        if (!clean) {
            state.SkipWithError("a library did not check cleanly");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * quarnbench::RealScriptBytes());
}
// Each iteration is the best of several passes, as on acorn's side.
BENCHMARK(BM_SyntaxCheckLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_AcornParseLibraries(benchmark::State& state)
{
    for (auto _ : state) {
        QString error;
        const double seconds = quarnbench::RunAcorn("parse", &error);
        if (seconds <= 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * quarnbench::RealScriptBytes());
}
BENCHMARK(BM_AcornParseLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

int main(int argc, char** argv)
{
    quarnbench::PrintPeerCommand("the Syntax Check", quarnbench::AcornCommand("parse"));
    return RunBenchmarksWithCoreApplication(argc, argv, [] {
        quarnbench::PrintComparison("syntax check of 12 MB of library code", quarnbench::Seconds("BM_SyntaxCheckLibraries"),
                                    "acorn", quarnbench::Seconds("BM_AcornParseLibraries"),
                                    double(quarnbench::RealScriptBytes()) / (1024.0 * 1024.0), "MB/s", 1.0);
    });
}
