/*
 * Holds one borrowed pointer, null until installed; nothing here deletes it.
 */
#include "foundation/app/externaltools.h"

namespace {
IExternalTools* g_tools = nullptr;
}

IExternalTools* GetExternalTools() { return g_tools; }
void InstallExternalTools(IExternalTools* tools) { g_tools = tools; }
