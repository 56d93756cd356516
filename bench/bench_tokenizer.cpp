// Tokenizing a 5 MB script the way the Functions list does, and listing the
// functions of a 50 MB one without keeping tokens, by one thread and by four.
#include "editor/functionlist.h"
#include "editor/functionscan.h"
#include "foundation/script/tokenizer.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray MakeScript(qsizetype size)
{
    const QByteArray block =
        "/* Shopping cart helpers.\r\n * Kept small on purpose. */\r\n"
        "function addItem(cart, item, quantity) {\r\n"
        "    // one line per item\r\n"
        "    var price = item.price * quantity - 15;\r\n"
        "    if (quantity <= 0 || price > 100000) { return false; }\r\n"
        "    cart.items.push({ name: item.name, price: price, note: \"added \\\"now\\\"\" });\r\n"
        "    cart.total = cart.total + price;\r\n"
        "    return cart.items.length != 0 && 'ok';\r\n"
        "}\r\n"
        "var render = function(list, target) {\r\n"
        "    for (var i = 0; i < list.length; i++) target.innerHTML += '<li>' + list[i] + '</li>';\r\n"
        "};\r\n"
        "Cart.prototype.clear = new function() { this.items = []; this.total = 0.0; };\r\n\r\n";
    QByteArray script;
    script.reserve(size + block.size());
    while (script.size() < size)
        script += block;
    return script;
}

void BM_TokenizeScript(benchmark::State& state)
{
    CTokenizer tokenizer;
    tokenizer.LoadWordMap();
    tokenizer.AddKeyword(500, 0);
    tokenizer.AddKeyword(501, 0);
    tokenizer.GetSource() = MakeScript(5 * 1024 * 1024);
    // The editor reuses one tokenizer, so its token store is already grown.
    tokenizer.Tokenize();
    for (auto _ : state) {
        tokenizer.Tokenize();
        benchmark::DoNotOptimize(tokenizer.GetTokenCount());
    }
    state.SetBytesProcessed(state.iterations() * tokenizer.GetSource().size());
    state.counters["tokens"] = tokenizer.GetTokenCount();
}
BENCHMARK(BM_TokenizeScript)->Unit(benchmark::kMillisecond);

void BM_ListFunctionsLargeScript(benchmark::State& state)
{
    CTokenizer tokenizer;
    SetUpTokenizer(tokenizer);
    const QByteArray script = MakeScript(50 * 1024 * 1024);
    QStringList entries;
    CFunctionIndex index;
    for (auto _ : state)
        ListFunctionsInParallel(tokenizer, script.constData(), int(script.size()), int(state.range(0)), nullptr,
                                &entries, &index);
    state.SetBytesProcessed(state.iterations() * script.size());
    state.counters["entries"] = double(entries.size());
}
BENCHMARK(BM_ListFunctionsLargeScript)->ArgName("threads")->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
