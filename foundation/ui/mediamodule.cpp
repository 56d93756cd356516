/*
 * Reaches the sound and video code through a single late-loaded module object, which the functions
 * here share.
 */
#include "foundation/ui/mediamodule.h"

#include "foundation/app/latemodule.h"

namespace {
// Built on first use, because InstallMediaModule may be called from another source file's static
// initialiser, before this file's globals would be ready.
CLateModule& Module()
{
    static CLateModule module("quarn_media", "QuarnMediaModule", "Sound and video");
    return module;
}
}

// Gives nullptr when the module has no entry point to call.
IMediaModule* GetMediaModule(bool tell)
{
    auto entry = reinterpret_cast<MediaModuleEntry>(Module().Entry(tell));
    return entry ? entry() : nullptr;
}

bool IsMediaModuleLoaded() { return Module().IsLoaded(); }

void InstallMediaModule(MediaModuleEntry entry) { Module().Install(reinterpret_cast<void*>(entry)); }
