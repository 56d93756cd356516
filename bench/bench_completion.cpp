// Per-keystroke work of completion on a 1 MB script: the word list (bounded at
// 200 characters, but searching the whole document) and a member list read from
// the shipped database.
#include "editor/completiondatabase.h"
#include "editor/completionlists.h"
#include "editor/wordindex.h"

#include <benchmark/benchmark.h>

namespace {

class CTextDocument : public ICompletionDocument {
public:
    QByteArray text;
    int GetCaretLine() override { return 20000; }
    QByteArray GetLineText(int) override { return "    total = total + price;\r\n"; }
    QByteArray GetText() override { return QByteArray::fromRawData(text.constData(), text.size()); }
    CWordIndex* GetWordIndex() override { return index; }
    CWordIndex* index = nullptr;
};

QByteArray MakeScript(qsizetype size)
{
    const QByteArray block =
        "function addItem(cart, item, quantity) {\r\n"
        "    var price = item.price * quantity;\r\n"
        "    cart.items.push({ name: item.name, price: price });\r\n"
        "    document.getElementById('total').innerHTML = cart.total;\r\n"
        "    return cart.items.length;\r\n"
        "}\r\n";
    QByteArray script;
    while (script.size() < size)
        script += block;
    return script;
}

void BM_WordList(benchmark::State& state)
{
    CTextDocument doc;
    doc.text = MakeScript(1024 * 1024);
    CCompletionLists lists(doc);
    lists.SetKeywordSets("break case catch continue default delete do else false for function if in new null return switch this throw true try typeof var void while with", "");
    const QByteArray word = state.range(0) ? "pr" : "zq"; // many matches / none
    for (auto _ : state) {
        QByteArray list;
        lists.BuildWordList(word, list);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * doc.text.size());
}
BENCHMARK(BM_WordList)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A 32 MB script typed at its end: searched whole for every list (0) or read from the
// index of its words, which each typed character leaves whole but for the last word (1);
// for a word no other begins with (0) and one whose first letter half of the words share (1).
void BM_WordListLargeScript(benchmark::State& state)
{
    CTextDocument doc;
    // Numbered names: a hundred thousand distinct words or more, as in a large library.
    for (int n = 0; doc.text.size() < (32 << 20); ++n) {
        const QByteArray id = QByteArray::number(n);
        doc.text += "function addItem" + id + "(cart, item, quantity) {\r\n"
                    "    var price" + id + " = item.price * quantity;\r\n"
                    "    return cart.items.push({ name: item.name, price: price" + id + " });\r\n}\r\n";
    }
    CWordIndex index;
    if (state.range(0)) {
        index.Step(doc.text.constData(), doc.text.size(), doc.text.size());
        doc.index = &index;
    }
    CCompletionLists lists(doc);
    for (auto _ : state) {
        doc.text += 'z';
        index.TextChangedAt(doc.text.size() - 1);
        QByteArray list;
        // Nothing matches: no word begins with "z", half of the words with "p".
        lists.BuildWordList(state.range(1) ? "px" : "zq", list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["indexed_words"] = double(index.WordCount());
}
BENCHMARK(BM_WordListLargeScript)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_MemberListFromDatabase(benchmark::State& state)
{
    ResetCompletionDatabase();
    LoadCompletionDatabase(QStringLiteral(QUARN_SOURCE_DIR "/data/AutoComplete/AutoComplete.ini"));
    CTextDocument doc;
    CCompletionLists lists(doc);
    for (auto _ : state) {
        QByteArray list;
        lists.BuildMemberList("document.body", list); // HTMLElement, Element, Node, EventTarget
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_MemberListFromDatabase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
