#pragma once
// A process-wide stopwatch for timing traces.
#include <QString>

// An empty label starts the stopwatch and returns minus the start tick; any other
// label returns the milliseconds since the start.
long long Stopwatch(const QString& label);
