/*
 * Holds one replaceable callback, built on first use, and calls it only when it is set and the
 * path is not empty.
 */
#include "foundation/app/switchbackcleanup.h"

namespace {
SwitchBackCleanup& Installed()
{
    static SwitchBackCleanup cleanup;
    return cleanup;
}
}

void SetSwitchBackCleanup(SwitchBackCleanup cleanup) { Installed() = std::move(cleanup); }

void RunSwitchBackCleanup(const QString& pagePath)
{
    if (Installed() && !pagePath.isEmpty())
        Installed()(pagePath);
}
