/*
 * Keeps one CLateModule for the XML code; GetXmlModule calls its entry point, or returns null when
 * there is none.
 */
#include "langtools/xmlmodule.h"

#include "foundation/app/latemodule.h"

namespace {
CLateModule& Module()
{
    // The second text must match the exported function's name.
    static CLateModule module("quarn_lang", "QuarnXmlModule", "The XML check and validation");
    return module;
}
}

IXmlModule* GetXmlModule()
{
    auto entry = reinterpret_cast<XmlModuleEntry>(Module().Entry());
    return entry ? entry() : nullptr;
}

bool IsXmlModuleLoaded() { return Module().IsLoaded(); }

void InstallXmlModule(XmlModuleEntry entry) { Module().Install(reinterpret_cast<void*>(entry)); }
