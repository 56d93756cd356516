// Syntax Check of real library code (jQuery, Lodash, Moment and the TypeScript
// compiler, 11.8 MB) in the embedded engine, as the Build menu runs it: each editor
// text compiled (not run) in a fresh global; beside acorn parsing the same files
// in node, both warm, without process start and the best of five passes. Target:
// 20 MB/s. D3 is left out: the engine reads the editor's text a byte a character,
// and D3's Greek identifiers (UTF-8) then read as illegal characters.
#include "bench/benchmain.h"
#include "bench/realscripts.h"
#include "langtools/scriptfakes.h"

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
        quarnbench::PrintComparison("syntax check of 11.8 MB of library code", quarnbench::Seconds("BM_SyntaxCheckLibraries"),
                                    "acorn", quarnbench::Seconds("BM_AcornParseLibraries"),
                                    double(quarnbench::ScriptBytes(CheckedScripts())) / (1024.0 * 1024.0), "MB/s", 1.0);
    });
}
