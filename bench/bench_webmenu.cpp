// Reading a large web-menu script: splitting 6.8 MB of lines (it once copied the
// rest of the text for every line, 14 s) and reading a MENUDEF block of 100,000
// items from the file.
#include "designer/menuctl.h"
#include "foundation/text/textbuffer.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QByteArray MenuLines(int items)
{
    QByteArray text = "//{{MENUDEF\r\nvar menu = new Array();\r\nmenu[0] = new Array();\r\n"
                      "menu[0][0] = new Menu(false,'',0,20,70,L1Over,L1Bg,'Level1Border','Level1Text');\r\n";
    for (int k = 1; k <= items; ++k)
        text += "menu[0][" + QByteArray::number(k) + "] = new Item('Item number " + QByteArray::number(k) +
                "','page" + QByteArray::number(k) + ".htm','',99,10,0);\r\n";
    return text + "//}}MENUDEF\r\n";
}

void BM_SplitLines(benchmark::State& state)
{
    QByteArray text = MenuLines(100000);
    for (auto _ : state) {
        QList<QByteArray> lines;
        CTextBuffer(text).SplitLines(lines);
        benchmark::DoNotOptimize(lines);
    }
    state.counters["MB"] = double(text.size()) / (1 << 20);
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

void BM_LoadMenuDef(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("webmenu.js");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(MenuLines(100000)) < 0)
        state.SkipWithError("cannot write the script");
    file.close();
    for (auto _ : state) {
        CMenuCtl top;
        top.LoadMenuDef(path);
        benchmark::DoNotOptimize(top.ItemCount());
    }
}
BENCHMARK(BM_LoadMenuDef)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
