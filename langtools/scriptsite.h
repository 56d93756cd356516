#pragma once
// What the script host and the script natives use of the editor and the program:
// the code view they work on and the program-wide services around it. The code
// view side installs real implementations; tests use fakes, so the host runs
// without windows.
#include <QByteArray>
#include <QString>

// One code view as the host sees it: its text, selection and the few display
// operations the error display needs. Positions and lines are the editing
// component's (bytes, 0-based lines).
class IScriptEditor {
public:
    virtual ~IScriptEditor() = default;
    virtual QByteArray GetText() = 0;
    virtual void SetText(const QByteArray& text) = 0;
    // Empty without a selection.
    virtual QByteArray GetSelectedText() = 0;
    // Replaces the selection, or inserts at the caret when nothing is selected.
    virtual void ReplaceSelection(const QByteArray& text) = 0;
    virtual void GetSelection(int& anchor, int& caret) = 0;
    virtual int LineFromPosition(int pos) = 0;
    virtual int PositionFromLine(int line) = 0;
    virtual int LineEndPosition(int line) = 0;
    // Selects from anchor to caret and scrolls the caret into view.
    virtual void SetSelection(int anchor, int caret) = 0;
    virtual void ShowCallTip(int pos, const QString& text) = 0;
    virtual int TabWidth() = 0;
    // The document's path; empty for an unsaved document.
    virtual QString DocPathName() = 0;
};

// A tool as QuarnexAddTool hands it to the external tools list.
struct ScriptToolSpec {
    QString menuText, command, arguments, initialFolder, fifth;
    short useOutputWindow = 0;
    short useErrorScript = 0;
};

// The external tools list, installed by whoever owns it.
class IScriptToolsList {
public:
    virtual ~IScriptToolsList() = default;
    // Loads the list, appends the tool and saves it; false when it could not be saved.
    virtual bool AppendTool(const ScriptToolSpec& tool) = 0;
    virtual void RebuildToolsMenu() = 0;
};

class IScriptSite {
public:
    virtual ~IScriptSite() = default;
    // The active code view, or nullptr when the active view is none or not a code view.
    virtual IScriptEditor* ActiveCodeEditor() = 0;
    // The path of the active document, code or designer; empty when none or unsaved.
    virtual QString ActiveDocumentPath() = 0;
    // Opens (or activates) the file in the editor, brings its first view to the top
    // and returns it; nullptr when it cannot be opened or has no code view.
    virtual IScriptEditor* OpenFileForError(const QString& path) = 0;
    // Opens the file through the application's document opening.
    virtual void OpenDocument(const QString& path) = 0;
    virtual void ShowOutputTab() = 0;
    virtual void WriteOutput(const QString& line) = 0;
    virtual void ClearOutput() = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual bool IsShiftDown() = 0;
    // The one-line input dialog: true and the text after OK, false after Cancel.
    virtual bool AskText(const QString& caption, const QString& initial, QString& text) = 0;
    // Hands a document or an address to the desktop's "open".
    virtual bool OpenWithDesktop(const QString& fileOrUrl) = 0;
    // nullptr when no tools list is installed.
    virtual IScriptToolsList* ToolsList() = 0;
    // The program-wide current tool output line.
    virtual QString* ToolOutputLine() = 0;
    // The script prefix put before executed scripts, and the file it came from.
    virtual QByteArray ScriptPrefix() = 0;
    virtual QString ScriptPrefixPath() = 0;
    // Seconds a run may take before the watchdog stops it.
    virtual int ScriptTimeLimit() = 0;
};
