// Spell checking the body of a 1 MB page (about 170,000 words, 1% misspelt) the
// way the background check does, side by side with `hunspell -l -H` on the same
// file in the same run; then the check of the unchanged page.
#include "editor/spellcheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// Times the page spell checker on a generated HTML page, first from a cold start and then on
// unchanged text. Both benchmarks and the hunspell run take the page from Page(), which builds it
// once, so they work on identical bytes. The cold benchmark leaves its mean time in g_firstMs,
// which the second one divides by, so it has to run first for that ratio to exist. Words listed
// twice here are simply drawn more often.
const char* const kWords[] = {
    "a", "I", "me", "my", "go", "do", "up", "us", "so", "we", "am", "ox", "by", "it", "of", "to", "in", "on",
    "at", "an", "as", "be", "he", "is", "or", "no", "if", "us", "our", "out", "day", "new", "way", "may", "say",
    "she", "two", "how", "its", "who", "did", "get", "let", "put", "too", "use", "old", "see", "him", "man",
    "the", "of", "and", "to", "in", "is", "that", "for", "it", "as", "was", "with", "be", "by", "on", "not",
    "he", "this", "are", "or", "his", "from", "at", "which", "but", "have", "an", "had", "they", "you", "were",
    "their", "one", "all", "we", "can", "her", "has", "there", "been", "if", "more", "when", "will", "would",
    "who", "so", "no", "people", "time", "house", "water", "morning", "evening", "garden", "window", "letter",
    "question", "answer", "number", "village", "mountain", "river", "country", "market", "station", "summer",
    "winter", "friend", "mother", "father", "children", "teacher", "school", "street", "business", "history",
    "language", "picture", "problem", "program", "government", "company", "system", "because", "through",
    "between", "against", "without", "another", "something", "nothing", "everything", "always", "never",
    "often", "quickly", "slowly", "carefully", "beautiful", "different", "important", "possible", "special",
    "simple", "difficult", "little", "great", "small", "large", "young", "early", "later", "walked", "talked",
    "opened", "closed", "started", "finished", "believed", "remembered", "traveled", "written", "spoken",
    "understood", "brought", "thought", "bought", "caught", "taught", "weather", "kitchen", "library",
    "holiday", "journey", "machine", "message", "picture", "science", "student", "theater", "visitor"};

// Every misspelt word is distinct, so neither the tool nor the cache gets them for free.
QByteArray Misspelling(std::mt19937& random, int n)
{
    // The base word may repeat; the tail made from n is what keeps the results apart.
    QByteArray word = kWords[random() % std::size(kWords)];
    static const char letters[] = "bcdfghjklmnpqrstvwxz";
    QByteArray tail;
    // Writes n in base 20, lowest digit first, with the letters as digits: 25 gives 5 then 1, so
    // "hc". The isEmpty test lets n = 0 through once, giving "b" instead of an empty tail.
    for (int v = n; v > 0 || tail.isEmpty(); v /= 20)
        tail += letters[v % 20];
    return word + "qx" + tail;
}

struct CPage {
    QByteArray text;
    int words = 0;
    int misspelt = 0;
};

const CPage& Page()
{
    static const CPage page = [] {
        CPage p;
        // The fixed seed gives the same page on every run, so that figures from different runs can
        // be compared.
        std::mt19937 random(20261217);
        p.text = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>A long page</title>\r\n</head>\r\n<body>\r\n";
        // The size is tested only between paragraphs, so the last one may carry the text past this
        // limit.
        while (p.text.size() < 1024 * 1024 - 200) {
            p.text += "<p>";
            for (int i = 0; i < 40; ++i) {
                // About one word in 100 is misspelt. The running count doubles as the number
                // passed to Misspelling, so no two calls get the same one.
                if (random() % 100 == 0) {
                    p.text += Misspelling(random, p.misspelt++);
                } else {
                    p.text += kWords[random() % std::size(kWords)];
                }
                ++p.words;
                // Ends a sentence after words 12, 24 and 36 of the 40; the last four have no full
                // stop.
                p.text += (i % 12 == 11) ? ". " : " ";
            }
            p.text += "</p>\r\n";
        }
        p.text += "</body>\r\n</html>\r\n";
        return p;
    }();
    return page;
}

// The tool's time on the same page, measured once per run.
struct CToolRun {
    // Stays negative when the tool is not found or the page file cannot be opened; the ratio is
    // then reported as -1.
    double ms = -1;
    int misspelt = 0;
};
const CToolRun& Hunspell()
{
    static const CToolRun run = [] {
        CToolRun r;
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
        // Static, so the directory lasts until the program ends rather than going away with this
        // lambda.
        static QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.htm"));
        QFile out(file);
        if (tool.isEmpty() || !out.open(QIODevice::WriteOnly))
            return r;
        out.write(Page().text);
        // Closing flushes the page to disk before the tool opens it.
        out.close();
        const QString dictionary = DefaultDictionaryPath();
        // The tool's -d option takes the dictionary's base name, so the four characters of an
        // extension such as ".dic" are cut off.
        const QString name = dictionary.left(dictionary.size() - 4);
        QProcess process;
        QElapsedTimer timer;
        // Started before the process, so the tool's own start and its dictionary loading count, as
        // loading counts on the checker's side.
        timer.start();
        process.start(tool, {QStringLiteral("-l"), QStringLiteral("-H"), QStringLiteral("-d"), name, file});
        process.waitForFinished(120000);
        r.ms = double(timer.nsecsElapsed()) / 1e6;
        // With -l the tool prints one misspelt word a line, so newlines count the words. The time
        // was read above, before this counting.
        r.misspelt = int(process.readAllStandardOutput().count('\n'));
        return r;
    }();
    return run;
}

// Mean milliseconds of the cold check; 0 until that benchmark has finished, which makes the later
// ratio -1.
double g_firstMs = 0;

// A fresh checker each time: the dictionary is loaded, as the tool loads it.
void BM_SpellCheckPageFirst(benchmark::State& state)
{
    const CPage& page = Page();
    const QString dictionary = DefaultDictionaryPath();
    int marked = 0;
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        timer.start();
        auto checker = CreateSpellChecker(AffixPathFor(dictionary), dictionary);
        if (!checker) {
            state.SkipWithError("no dictionary");
            return;
        }
        // A new object each time, so nothing remembered from the previous iteration shortens the
        // check.
        CPageSpellCheck check;
        marked = int(check.Check(page.text, *checker).size());
        // Read before checker and check are destroyed, so their teardown is in the library's own
        // time but not in first_ms.
        total += timer.nsecsElapsed();
    }
    g_firstMs = double(total) / 1e6 / double(state.iterations());
    // The tool runs here, after the loop, so its time stays out of the benchmark's iterations.
    const CToolRun& tool = Hunspell();
    state.counters["words"] = page.words;
    state.counters["misspelt_marked"] = marked;
    state.counters["hunspell_listed"] = tool.misspelt;
    state.counters["first_ms"] = g_firstMs;
    state.counters["hunspell_ms"] = tool.ms;
    // Target: at most 0.5.
    state.counters["first_vs_hunspell"] = tool.ms > 0 ? g_firstMs / tool.ms : -1;
}
BENCHMARK(BM_SpellCheckPageFirst)->Unit(benchmark::kMillisecond)->Iterations(5);

// The background check of a page that has not changed since the last tick.
void BM_SpellCheckPageUnchanged(benchmark::State& state)
{
    const CPage& page = Page();
    ISpellCheck* checker = SharedSpellChecker(DefaultDictionaryPath());
    if (!checker) {
        state.SkipWithError("no dictionary");
        return;
    }
    CPageSpellCheck check;
    // An untimed first check, so that each timed one meets a page this object has already seen.
    // The copy made next has its own buffer, so the two texts match in content but not in address.
    check.Check(page.text, *checker);
    // The view reads the text anew at every tick.
    const QByteArray same(page.text.constData(), page.text.size());
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(check.Check(same, *checker).size());
        total += timer.nsecsElapsed();
    }
    // Nanoseconds summed over the loop become the mean milliseconds of one check: 500,000 ns over
    // 10 iterations is 0.05 ms.
    const double ms = double(total) / 1e6 / double(state.iterations());
    state.counters["unchanged_ms"] = ms;
    // Target: under 0.1.
    state.counters["unchanged_vs_first"] = g_firstMs > 0 ? ms / g_firstMs : -1;
}
BENCHMARK(BM_SpellCheckPageUnchanged)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
