/*
 * Fills one shared call table from the library; Tidy() just returns it, so LoadTidy must succeed
 * first.
 */
#include "langtools/tidycalls.h"

namespace {
TidyCalls g_calls;
QString g_error;
}

bool LoadTidy(QString* error)
{
    // The initializer runs once, so a failure is also remembered, with its text in g_error.
    static const bool loaded = OpenLateLibrary("libtidy.so.5deb1", g_calls, g_error,
                                               [](TidyCalls& calls, auto& take) { QUARN_TIDY_CALLS(QUARN_LATE_CALL_TAKE) });
    if (!loaded && error)
        *error = g_error;
    return loaded;
}

const TidyCalls& Tidy() { return g_calls; }
