// Tokenizing real library code (jQuery, Lodash, Moment, D3 and the TypeScript
// compiler, 12 MB) by the script tokenizer's JavaScript rules beside acorn's
// tokenizer on the same files in node, both warm, without process start and the best
// of five passes; the
// word-map tokenizer the Functions list uses on the same files; and listing the
// functions of 50 MB of that code without keeping tokens, and indexing its words,
// by one thread and by four.
#include "bench/benchmain.h"
#include "bench/realscripts.h"
#include "editor/functionlist.h"
#include "editor/functionscan.h"
#include "editor/wordindex.h"
#include "foundation/script/tokenizer.h"

#include <benchmark/benchmark.h>

namespace {

bool HaveScripts(benchmark::State& state)
{
    if (quarnbench::RealScripts().empty()) {
        state.SkipWithError("the library scripts are missing (tools/deps.sh installs them)");
        return false;
    }
    return true;
}

void BM_TokenizeJavaScriptLibraries(benchmark::State& state)
{
    if (!HaveScripts(state))
        return;
    CTokenizer tokenizer;
    int tokens = 0;
    for (auto _ : state) {
        state.SetIterationTime(quarnbench::BestPassSeconds([&] {
            tokens = 0;
            for (const QByteArray& text : quarnbench::RealScripts()) {
                tokenizer.TokenizeJavaScript(text);
                tokens += tokenizer.GetTokenCount();
            }
            benchmark::DoNotOptimize(tokens);
        }));
    }
    state.SetBytesProcessed(state.iterations() * quarnbench::RealScriptBytes());
    state.counters["tokens"] = tokens;
}
// Each iteration is the best of several passes, as on acorn's side.
BENCHMARK(BM_TokenizeJavaScriptLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_AcornTokenizeLibraries(benchmark::State& state)
{
    if (!HaveScripts(state))
        return;
    for (auto _ : state) {
        QString error;
        const double seconds = quarnbench::RunAcorn("tokenize", &error);
        if (seconds <= 0) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(state.iterations() * quarnbench::RealScriptBytes());
}
BENCHMARK(BM_AcornTokenizeLibraries)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The word-map tokenizer, as the Functions list scans a document.
void BM_TokenizeLibrariesWithWordMap(benchmark::State& state)
{
    if (!HaveScripts(state))
        return;
    CTokenizer tokenizer;
    tokenizer.LoadWordMap();
    tokenizer.AddKeyword(500, 0);
    tokenizer.AddKeyword(501, 0);
    int tokens = 0;
    for (auto _ : state) {
        tokens = 0;
        for (const QByteArray& text : quarnbench::RealScripts()) {
            tokenizer.GetSource() = text;
            tokenizer.Tokenize();
            tokens += tokenizer.GetTokenCount();
        }
    }
    state.SetBytesProcessed(state.iterations() * quarnbench::RealScriptBytes());
    state.counters["tokens"] = tokens;
}
BENCHMARK(BM_TokenizeLibrariesWithWordMap)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray LargeScript()
{
    QByteArray script;
    while (script.size() < 50 * 1024 * 1024)
        for (const QByteArray& text : quarnbench::RealScripts())
            script += text + '\n';
    return script;
}

// Scanning alone, the tokens going nowhere: what the listing's own work adds to it.
void BM_ScanLargeScriptWithoutListing(benchmark::State& state)
{
    if (!HaveScripts(state))
        return;
    class CCount : public ITokenSink {
    public:
        void OnToken(const CToken&) override { ++tokens; }
        long tokens = 0;
    };
    CTokenizer tokenizer;
    SetUpTokenizer(tokenizer);
    const QByteArray script = LargeScript();
    CCount sink;
    for (auto _ : state) {
        CScanState scan;
        scan.quiet = true;
        while (!tokenizer.ScanStep(script.constData(), int(script.size()), scan, scan.offset + 64 * 1024, sink)) {
        }
    }
    state.SetBytesProcessed(state.iterations() * script.size());
    benchmark::DoNotOptimize(sink.tokens);
}
BENCHMARK(BM_ScanLargeScriptWithoutListing)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ListFunctionsLargeScript(benchmark::State& state)
{
    if (!HaveScripts(state))
        return;
    CTokenizer tokenizer;
    SetUpTokenizer(tokenizer);
    const QByteArray script = LargeScript();
    QStringList entries;
    CFunctionIndex index;
    for (auto _ : state)
        ListFunctionsInParallel(tokenizer, script.constData(), int(script.size()), int(state.range(0)), nullptr,
                                &entries, &index);
    state.SetBytesProcessed(state.iterations() * script.size());
    state.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_ListFunctionsLargeScript)->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// The word index of the same 50 MB for completion, as a large script's window
// builds it: by one thread and by four.
void BM_IndexWordsLargeScript(benchmark::State& state)
{
    if (!HaveScripts(state))
        return;
    const QByteArray script = LargeScript();
    std::size_t words = 0;
    for (auto _ : state) {
        CWordIndex index;
        index.IndexInParallel(script.constData(), script.size(), int(state.range(0)), nullptr);
        words = index.WordCount();
    }
    state.SetBytesProcessed(state.iterations() * script.size());
    state.counters["words"] = double(words);
}
BENCHMARK(BM_IndexWordsLargeScript)->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    quarnbench::PrintPeerCommand("the JavaScript tokenizer", quarnbench::AcornCommand("tokenize"));
    return RunBenchmarksWithCoreApplication(argc, argv, [] {
        quarnbench::PrintComparison("tokenizing 12 MB of library code", quarnbench::Seconds("BM_TokenizeJavaScriptLibraries"),
                                    "acorn", quarnbench::Seconds("BM_AcornTokenizeLibraries"),
                                    double(quarnbench::RealScriptBytes()) / (1024.0 * 1024.0), "MB/s", 1.0);
    });
}
