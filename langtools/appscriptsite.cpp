/*
 * Forwards the script host's requests to the application: the Output tab and status bar through
 * the frame's roles, the rest through free functions, the settings and an installed pointer. A
 * role that is not set turns its request into a no-op.
 */
#include "langtools/appscriptsite.h"
#include "foundation/settings/sectionnames.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/output.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/app/frameroles.h"
#include "langtools/langtools_ids.h"
#include "langtools/scriptprefix.h"

namespace {
// Null until InstallScriptToolsList is called, so ToolsList can return null; it is not deleted
// here.
IScriptToolsList* g_toolsList = nullptr;
}

void InstallScriptToolsList(IScriptToolsList* list) { g_toolsList = list; }

void CAppScriptSite::ShowOutputTab()
{
    if (IToolOutput* output = FrameRoles().toolOutput)
        output->ShowOutputTab();
}

// Without the :: the name would find this member and the call would recurse without end.
void CAppScriptSite::WriteOutput(const QString& line) { ::WriteOutput(line); }

void CAppScriptSite::ClearOutput() { ::WriteOutput(nullptr); }

void CAppScriptSite::SetStatusText(const QString& text)
{
    if (IStatusBar* bar = FrameRoles().statusBar)
        bar->SetStatusText(text);
}

IScriptToolsList* CAppScriptSite::ToolsList() { return g_toolsList; }

QString* CAppScriptSite::ToolOutputLine() { return GetToolOutputLine(); }

QByteArray CAppScriptSite::ScriptPrefix() { return GetScriptPrefix(); }

QString CAppScriptSite::ScriptPrefixPath() { return GetScriptPrefixPath(); }

int CAppScriptSite::ScriptTimeLimit()
{
    int seconds = langtools::kDefaultScriptTimeLimit;
    // A stored 0 or -5 gives the default just as a missing key does; no upper limit is applied
    // here.
    if (!GetSettings()->GetInt(QString::fromLatin1(kSecGeneral), QLatin1String(langtools::kScriptTimeLimitKey), seconds)
        || seconds < 1)
        seconds = langtools::kDefaultScriptTimeLimit;
    return seconds;
}
