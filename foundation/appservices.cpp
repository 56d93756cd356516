/*
 * Gives the subsystems one shared settings store, string lookups and access to the main window,
 * the Output list and the error list. Window and error-list calls fetch their role from
 * FrameRoles() anew each time and fall back to nullptr, 0 or nothing when it is absent, so they
 * can be called before the shell is up. The Output list is instead a single pointer set by
 * InstallOutputSink, and the remembered values live in file-local variables.
 */
#include "foundation/appservices.h"
#include "foundation/sectionnames.h"

#include "foundation/foundation_ids.h"
#include "foundation/frameroles.h"
#include "platform/appfolder.h"
#include "platform/stringtable.h"

CIniFile theSettings;

namespace {
IOutputSink* g_outputSink = nullptr;
bool g_startupDone = false;
QString g_pendingTemplate;
COLORREF g_lastColorChoice = 0;
QString g_inspectPrefix;
QString g_toolOutputLine;
}

CIniFile* GetSettings() { return &theSettings; }

int LoadSettingsFile(const QString& path) { return theSettings.Load(path, 0, 0); }

QString LoadStr(int id)
{
    const QString* text = platform::FindString(id);
    return text ? *text : QString();
}

QString LoadResStr(unsigned short id) { return LoadStr(int(id)); }

QString LoadResStrWithBreaks(int id)
{
    QString text = LoadStr(id);
    text.replace(QStringLiteral("!!"), QStringLiteral("\r\n"));
    return text;
}

QString GetAppFolder() { return platform::ExecutableFolder(); }

void FillAppFolder(QString& out) { out = GetAppFolder(); }

CView* GetActiveFrameView() { return GetActiveMdiView(); }

CView* GetActiveMdiView()
{
    IActiveWindow* active = FrameRoles().activeWindow;
    return active ? active->GetActiveView() : nullptr;
}

CDocument* GetActiveMdiDocument()
{
    IActiveWindow* active = FrameRoles().activeWindow;
    return active ? active->GetActiveDocument() : nullptr;
}

void WriteOutput(const QString& text)
{
    // Without an Output list (tests, start-up before the shell) the line goes nowhere.
    if (g_outputSink)
        g_outputSink->AddLine(text);
}

// A literal nullptr matches this overload exactly, so it clears the list instead of being turned
// into a text.
void WriteOutput(std::nullptr_t)
{
    if (g_outputSink)
        g_outputSink->Clear();
}

int GetOutputLineCount() { return g_outputSink ? g_outputSink->GetCount() : 0; }

void ClearErrorList()
{
    if (IErrorList* list = FrameRoles().errorList)
        list->Clear();
}

void AddErrorListEntry(const QString& file, int outputIndex, int line, int column)
{
    if (IErrorList* list = FrameRoles().errorList)
        list->AddError(file, outputIndex, line, column);
}

int GetErrorListCount()
{
    IErrorList* list = FrameRoles().errorList;
    return list ? list->GetCount() : 0;
}

bool IsStartupDone() { return g_startupDone; }
void SetStartupDone(bool flag) { g_startupDone = flag; }

void SetPendingTemplate(const QString& path) { g_pendingTemplate = path; }
QString GetPendingTemplate() { return g_pendingTemplate; }

QString GetRememberedFolder(int keyId)
{
    QString folder;
    theSettings.GetString(QString::fromLatin1(kSecGeneral), LoadStr(keyId), folder);
    return folder;
}

void RememberCurrentFolder(int keyId, const QString& folder)
{
    // Set before saving, so that the saved settings already hold the new folder.
    theSettings.SetString(QString::fromLatin1(kSecGeneral), LoadStr(keyId), folder);
    theSettings.Save();
}

// This and the next two return the address of the variable itself: a write through the pointer is
// seen by later callers.
COLORREF* GetLastColorChoice() { return &g_lastColorChoice; }
QString* GetInspectPrefix() { return &g_inspectPrefix; }
QString* GetToolOutputLine() { return &g_toolOutputLine; }

// Keeps the plain pointer without owning it: the sink must stay alive until another one or nullptr
// is installed.
void InstallOutputSink(IOutputSink* sink) { g_outputSink = sink; }
IOutputSink* GetOutputSink() { return g_outputSink; }
