#pragma once
// The main of a benchmark program that needs Qt's event machinery (timers, child
// processes, sockets) but no windows.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

inline int RunBenchmarksWithCoreApplication(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
