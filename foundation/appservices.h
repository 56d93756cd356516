#pragma once
// Process-wide services every subsystem reaches: the settings store, string-table
// texts, the program folder, the main window's roles and the Output list.
#include "foundation/inifile.h"
#include "platform/wintypes.h"

#include <QString>
#include <cstddef>

class CView;
class CDocument;

extern CIniFile theSettings;
CIniFile* GetSettings();
int LoadSettingsFile(const QString& path);

// String table; an id without an entry gives an empty text.
QString LoadStr(int id);
QString LoadResStr(unsigned short id);
// The text with every "!!" replaced by CR LF.
QString LoadResStrWithBreaks(int id);

// The program folder, ending in '/'.
QString GetAppFolder();
void FillAppFolder(QString& out);

// The active views and document; each gives nullptr when there is none.
CView* GetActiveFrameView();
CView* GetActiveMdiView();
CDocument* GetActiveMdiDocument();

// Appends one line to the Output list; WriteOutput(nullptr) empties it.
void WriteOutput(const QString& text);
void WriteOutput(std::nullptr_t);
// The number of lines in the Output list (the index the next WriteOutput line gets);
// 0 without an Output list.
int GetOutputLineCount();

// The installed error list; each does nothing (0) without one.
void ClearErrorList();
void AddErrorListEntry(const QString& file, int outputIndex, int line, int column);
int GetErrorListCount();

bool IsStartupDone();
void SetStartupDone(bool flag);
void SetPendingTemplate(const QString& path);
QString GetPendingTemplate();
QString GetRememberedFolder(int keyId);
// Stores the folder the user just chose (there is no shared current directory)
// under the key named by string keyId in "General" and saves the settings at once.
void RememberCurrentFolder(int keyId, const QString& folder);
COLORREF* GetLastColorChoice();
QString* GetInspectPrefix();
QString* GetToolOutputLine();

// Installed by the shell at start-up; tests install fakes.
class IOutputSink {
public:
    virtual ~IOutputSink() = default;
    virtual void AddLine(const QString& text) = 0;
    virtual void Clear() = 0;
    virtual int GetCount() const { return 0; }
};
void InstallOutputSink(IOutputSink* sink);
// The installed Output list, or nullptr.
IOutputSink* GetOutputSink();
