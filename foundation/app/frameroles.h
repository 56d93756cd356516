#pragma once
// What the foundation library, the editor and the tools use of the main window, one
// small interface per role. The shell installs its implementations in FrameRoles()
// while the frame is created and removes them when it goes; tests install fakes of
// only the roles they exercise. Later subsystems add the roles they need here.
#include <QByteArray>
#include <QList>
#include <QString>

class CView;
class CDocument;

// The active child window.
class IActiveWindow {
public:
    virtual ~IActiveWindow() = default;
    // The active view of the active child window, or nullptr.
    virtual CView* GetActiveView() = 0;
    // The document of the active child window, or nullptr.
    virtual CDocument* GetActiveDocument() { return nullptr; }
};

// The first pane of the status bar.
class IStatusBar {
public:
    virtual ~IStatusBar() = default;
    virtual void SetStatusText(const QString& text) = 0;
};

// The quick help popup for a topic ("RunComment", "ClassConstructor", "GetSet"),
// unless the user switched quick help off.
class IQuickHelp {
public:
    virtual ~IQuickHelp() = default;
    virtual void ShowQuickHelp(const QString& topic) = 0;
};

// The style bar: the selected font name (empty when none), the block-format index
// (Normal, Heading 1..6, Formatted, Address; -1 when none) and the HTML font size
// 1..7 (0 when none).
class IStyleBar {
public:
    virtual ~IStyleBar() = default;
    virtual QString GetStyleBarFontName() = 0;
    virtual int GetStyleBarBlockFormatIndex() = 0;
    virtual int GetStyleBarFontSize() = 0;
};

// The Functions list box as the code editor drives it. It keeps itself sorted in
// byte order (case-sensitive): AddString inserts there and returns the index.
class IFunctionsList {
public:
    virtual ~IFunctionsList() = default;
    virtual void ResetContent() = 0;
    virtual int AddString(const QString& text) = 0;
    virtual void DeleteString(int index) = 0;
    virtual int GetCount() const = 0;
    virtual QString GetText(int index) const = 0;
    // The index of an item with exactly this text, or -1.
    virtual int FindString(const QString& text) const
    {
        for (int i = 0, n = GetCount(); i < n; ++i)
            if (GetText(i) == text)
                return i;
        return -1;
    }
    // Empties the list and adds every text, as ResetContent and AddString for each.
    virtual void ResetContentTo(const QList<QString>& texts)
    {
        ResetContent();
        for (const QString& text : texts)
            AddString(text);
    }
    // As ResetContentTo(texts), given also the same texts in ascending UTF-8 byte
    // order (equal texts in their order), sorted away from the user's input.
    virtual void ResetContentToSorted(const QList<QString>& texts, const QList<QString>& sorted)
    {
        Q_UNUSED(sorted);
        ResetContentTo(texts);
    }
};

// The Info pane's Document Dir list: shows the folder (when it differs from the one shown).
class IDocumentFolderList {
public:
    virtual ~IDocumentFolderList() = default;
    virtual void ShowDocumentFolder(const QString& folder) = 0;
};

// The error list: entries "file;line;column", each with the index of the Output
// line that reported it (-1 when not recorded). Writers clear it before a run
// that collects errors and add one entry per reported problem.
class IErrorList {
public:
    virtual ~IErrorList() = default;
    virtual void Clear() = 0;
    virtual void AddError(const QString& file, int outputIndex, int line, int column) = 0;
    virtual int GetCount() const = 0;
};

// The watcher of files changed on disk by other programs: add (true) or remove
// (false) a path, exact and case-sensitive; an empty path matches nothing.
class IFileWatcher {
public:
    virtual ~IFileWatcher() = default;
    virtual void WatchFile(const QString& path, bool add) = 0;
};

// Where tools and scripts show their output.
class IToolOutput {
public:
    virtual ~IToolOutput() = default;
    // Brings the Output tab of the Project pane to the front (script runs that
    // clear the Output list show it first).
    virtual void ShowOutputTab() = 0;
    // Runs a tool's per-line filter script (its text and file name) in the active
    // code view's script host; false when no code view is active.
    virtual bool RunToolFilterScript(const QByteArray& text, const QString& path) = 0;
};

// The user's web sites.
class IWebSites {
public:
    virtual ~IWebSites() = default;
    // The modal Local Server dialog; true when it ended with OK.
    virtual bool ShowLocalServerDialog() = 0;
    // The web address of a file of one of the sites; empty when it belongs to none.
    // With ask set, each failure may offer the Site Manager.
    virtual QString GetInternetFileURL(const QString& path, bool ask) = 0;
    // The name of the first site whose root folder holds the file, or empty; with
    // ask set, a file of no site offers the Site Manager.
    virtual QString FindSiteOfFile(const QString& path, bool ask) = 0;
    // Hands one file's upload or download to the outside FTP program; false when
    // nothing was started (the user has been told why).
    virtual bool PublishFile(const QString& site, const QString& path, bool upload) = 0;
};

// The Resource Manager as the views use it: the selected resource (a shortcut
// already resolved), which an insert may replace with the path of a copy.
class IResourceManager {
public:
    virtual ~IResourceManager() = default;
    virtual QString GetSelectedResource() const = 0;
    virtual void SetSelectedResource(const QString& path) = 0;
    // Makes the folder the current folder and shows it in the tree.
    virtual void ShowFolder(const QString& folder) = 0;
    // Whether it is visible with its big size; ToggleSize switches the size.
    virtual bool IsShownBig() const = 0;
    virtual void ToggleSize() = 0;
};

// The installed roles; each is nullptr while nothing plays it.
struct CFrameRoles {
    IActiveWindow* activeWindow = nullptr;
    IStatusBar* statusBar = nullptr;
    IQuickHelp* quickHelp = nullptr;
    IStyleBar* styleBar = nullptr;
    IFunctionsList* functionsList = nullptr;
    IDocumentFolderList* documentFolderList = nullptr;
    IErrorList* errorList = nullptr;
    IFileWatcher* fileWatcher = nullptr;
    IToolOutput* toolOutput = nullptr;
    IWebSites* webSites = nullptr;
    IResourceManager* resourceManager = nullptr;
};
CFrameRoles& FrameRoles();
