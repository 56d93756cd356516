/*
 * Reaches the engine through one shared late-loaded module object, which lookup, load check and
 * installation all use.
 */
#include "langtools/scriptmodule.h"

#include "foundation/app/latemodule.h"

namespace {
CLateModule& Module()
{
    static CLateModule module("quarn_lang", "QuarnScriptModule", "The JavaScript engine");
    return module;
}
}

IScriptModule* GetScriptModule()
{
    // The entry is stored untyped, so its signature must match ScriptModuleEntry exactly.
    auto entry = reinterpret_cast<ScriptModuleEntry>(Module().Entry());
    return entry ? entry() : nullptr;
}

bool IsScriptModuleLoaded() { return Module().IsLoaded(); }

void InstallScriptModule(ScriptModuleEntry entry) { Module().Install(reinterpret_cast<void*>(entry)); }
