#pragma once
// What the foundation library and the editor use of the main frame. The shell's
// main frame implements it and installs itself with InstallMainFrame; tests use fakes.
// Later subsystems add the services they need here.
#include <QByteArray>
#include <QList>
#include <QString>

class CView;
class CDocument;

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
    // Empties the list and adds every text, as ResetContent and AddString for each.
    virtual void ResetContentTo(const QList<QString>& texts)
    {
        ResetContent();
        for (const QString& text : texts)
            AddString(text);
    }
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

class IMainFrame {
public:
    virtual ~IMainFrame() = default;
    // The active view of the active child window, or nullptr.
    virtual CView* GetActiveView() = 0;
    // Status bar text of the first pane.
    virtual void SetStatusText(const QString& text) = 0;
    // The document of the active child window, or nullptr.
    virtual CDocument* GetActiveDocument() { return nullptr; }

    // Quick help popup for a topic ("RunComment", "ClassConstructor", "GetSet"),
    // unless the user switched quick help off.
    virtual void ShowQuickHelp(const QString& topic) = 0;
    // The Info pane's Functions list, or nullptr while there is none.
    virtual IFunctionsList* GetFunctionsList() { return nullptr; }
    // Appends one entry to the Functions list; it stays until the list is rebuilt.
    virtual void AddFunctionsListEntry(const QString& entry)
    {
        if (IFunctionsList* list = GetFunctionsList())
            list->AddString(entry);
    }
    // Style bar: the selected font name (empty when none), the block-format index
    // (Normal, Heading 1..6, Formatted, Address; -1 when none) and the HTML font
    // size 1..7 (0 when none).
    virtual QString GetStyleBarFontName() = 0;
    virtual int GetStyleBarBlockFormatIndex() = 0;
    virtual int GetStyleBarFontSize() = 0;
    // Brings the Output tab of the Project pane to the front (script runs that
    // clear the Output list show it first).
    virtual void ShowOutputTab() {}
    // The file watcher: add (true) or remove (false) a path, exact and case-sensitive;
    // an empty path matches nothing.
    virtual void WatchFile(const QString& /*path*/, bool /*add*/) {}
    // The Info pane's Document Dir list shows the folder (when it differs from the one shown).
    virtual void ShowDocumentFolder(const QString& /*folder*/) {}
    // The frame's error list, or nullptr while there is none.
    virtual IErrorList* GetErrorList() { return nullptr; }
    // Runs a tool's per-line filter script (its text and file name) in the active
    // code view's script host; false when no code view is active.
    virtual bool RunToolFilterScript(const QByteArray& text, const QString& path) { return false; }
    // The modal Local Server dialog; true when it ended with OK.
    virtual bool ShowLocalServerDialog() { return false; }
    // The web address of a file of one of the user's web sites; empty when it belongs
    // to none. With ask set, each failure may offer the Site Manager.
    virtual QString GetInternetFileURL(const QString& path, bool ask) { return QString(); }
};
