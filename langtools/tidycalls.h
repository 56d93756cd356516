#pragma once
// HTML Tidy is opened by the first clean-up or XML format, not at start-up: the
// calls the cleaner makes are taken from it then (foundation/app/latelibrary.h).
#include "foundation/app/latelibrary.h"

#include <QString>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#define QUARN_TIDY_CALLS(X)                                                                                     \
    X(tidyCreate) X(tidyRelease) X(tidyBufInit) X(tidyBufAppend) X(tidyBufFree) X(tidyBufAttach)                \
    X(tidyBufDetach) X(tidySetErrorBuffer) X(tidyParseBuffer) X(tidyCleanAndRepair) X(tidyRunDiagnostics)       \
    X(tidySaveBuffer) X(tidyOptSetBool) X(tidyOptGetInt) X(tidyOptGetIdForName) X(tidyOptSetValue)              \
    X(tidyOptParseValue)
QUARN_LATE_CALLS(TidyCalls, QUARN_TIDY_CALLS)

// Opens the library once (safe from any thread); false with error (when given)
// saying why.
bool LoadTidy(QString* error = nullptr);
// The calls, once LoadTidy has answered them.
const TidyCalls& Tidy();
