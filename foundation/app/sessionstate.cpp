/*
 * Keeps a few values in file-local variables for the run. The flag and the template are copied in
 * and out, while the colour and two strings are handed out by pointer, so callers change them in
 * place.
 */
#include "foundation/app/sessionstate.h"

namespace {
bool g_startupDone = false;
QString g_pendingTemplate;
COLORREF g_lastColorChoice = 0;
QString g_inspectPrefix;
QString g_toolOutputLine;
}

bool IsStartupDone() { return g_startupDone; }
void SetStartupDone(bool flag) { g_startupDone = flag; }

void SetPendingTemplate(const QString& path) { g_pendingTemplate = path; }
QString GetPendingTemplate() { return g_pendingTemplate; }

COLORREF* GetLastColorChoice() { return &g_lastColorChoice; }
QString* GetInspectPrefix() { return &g_inspectPrefix; }
QString* GetToolOutputLine() { return &g_toolOutputLine; }
