// Syntax Check of a 5 MB script in the embedded engine, as the Build menu runs it:
// the whole editor text compiled (not run) in a fresh global. Target: 20 MB/s.
#include "bench/benchmain.h"
#include "langtools/scriptfakes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {
QByteArray MakeScript(int bytes)
{
    QByteArray script;
    script.reserve(bytes + 1024);
    for (int i = 0; script.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(i);
        script += "// Widget " + n + ": state, rendering and events\r\n"
                  "function Widget" + n + "(element, options) {\r\n"
                  "    this.element = element;\r\n"
                  "    this.options = options || { width: 100, height: 40, title: \"Widget " + n + "\" };\r\n"
                  "    this.items = [];\r\n"
                  "}\r\n"
                  "Widget" + n + ".prototype.render = function (data) {\r\n"
                  "    var html = '<ul class=\"list\">';\r\n"
                  "    for (var k = 0; k < data.length; k++) {\r\n"
                  "        if (data[k] && data[k].visible !== false) {\r\n"
                  "            html += '<li>' + String(data[k].name).replace(/[<>&]/g, '') + '</li>';\r\n"
                  "        }\r\n"
                  "    }\r\n"
                  "    this.element.innerHTML = html + '</ul>';\r\n"
                  "    return this.items.length * " + n + " / 3.5;\r\n"
                  "};\r\n"
                  "var widget" + n + " = new Widget" + n + "(null, { width: " + n + ", tags: ['a', 'b'] });\r\n\r\n";
    }
    return script;
}

void BM_SyntaxCheck5MB(benchmark::State& state)
{
    CHostFixture f;
    f.editor.text = MakeScript(5 * 1024 * 1024);
    for (auto _ : state) {
        f.host.RunScript(false, nullptr, nullptr, true);
        if (f.site.LastStatus() != QLatin1String("No errors found")) {
            state.SkipWithError("the script did not check cleanly");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.editor.text.size());
    state.counters["MB/s"] = benchmark::Counter(double(f.editor.text.size()) / (1024.0 * 1024.0),
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SyntaxCheck5MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

int main(int argc, char** argv)
{
    return RunBenchmarksWithCoreApplication(argc, argv);
}
