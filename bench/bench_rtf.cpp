// Both RTF-to-HTML converters on a 5 MB document of formatted paragraphs, lists
// and tables (target: at least 20 MB/s each).
#include "designer/rtffiletohtml.h"
#include "designer/rtfhtmlconverter.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

namespace {

// Builds one synthetic RTF text on first use and hands the same bytes to both benchmarks, so their
// figures compare like with like. Each benchmark fetches it before its timed loop, converts it
// into a fresh output object per iteration, and passes the input size to SetRate. The rates
// therefore count RTF read, not HTML written.
const QByteArray& Document()
{
    static const QByteArray rtf = [] {
        QByteArray text = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                          "{\\f1\\froman\\fcharset0 Times New Roman;}}"
                          "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                          "\\paperw12240\\margl1800\\viewkind4\\uc1\r\n";
        int n = 0;
        while (text.size() < 5 * 1024 * 1024) {
            text += "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 Paragraph " + QByteArray::number(n++) +
                    " with {\\b bold}, {\\i italic} and \\ul underlined\\ulnone  text, a caf\\'e9, "
                    "\\cf1 red\\cf0 , \\f1\\fs28 larger Times\\f0\\fs22  and \\u8364? in one line of ordinary "
                    "prose that goes on for a while to look like a real document.\\par\r\n";
            // n has already moved on here, so the first list item and three-row table follow
            // paragraph 19, when n is 20.
            if (n % 20 == 0) {
                text += "\\pard{\\pntext\\f0\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'b7}}"
                        "\\fi-360\\li720 A list item\\par\r\n";
                for (int r = 0; r < 3; ++r) {
                    text += "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrs"
                            "\\clbrdrr\\brdrs\\cellx3000\\clbrdrt\\brdrs\\cellx6000\\pard\\intbl Cell one\\cell "
                            "Cell {\\b two}\\cell\\row\r\n";
                }
                text += "\\pard\\par\r\n";
            }
        }
        text += "}\r\n";
        return text;
    }();
    return rtf;
}

void SetRate(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // The library multiplies this by the iterations and divides by the time: 5,242,880 bytes at
    // 0.1 s an iteration show as about 52.4.
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StreamConverter(benchmark::State& state)
{
    const QByteArray& rtf = Document();
    for (auto _ : state) {
        std::string html;
        if (!RtfToHtmlFragment(rtf.constData(), static_cast<std::size_t>(rtf.size()), html))
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(html.data());
    }
    SetRate(state, static_cast<std::size_t>(rtf.size()));
}
BENCHMARK(BM_StreamConverter)->Unit(benchmark::kMillisecond);

void BM_TreeConverter(benchmark::State& state)
{
    const QByteArray& rtf = Document();
    for (auto _ : state) {
        QByteArray html;
        ConvertRtfToHtml(QStringLiteral("Benchmark"), 4, rtf, html);
        // The call's outcome is read from the output alone: empty HTML counts as failure.
        if (html.isEmpty())
            state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(html.data());
    }
    SetRate(state, static_cast<std::size_t>(rtf.size()));
}
BENCHMARK(BM_TreeConverter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
