#pragma once
// The script host's program-wide services over the application's own: the Output
// list, the status bar, the tool output line, the prefix, the time-limit setting
// and the installed tools list. The code view side adds what needs windows.
#include "langtools/scriptsite.h"

class CAppScriptSite : public IScriptSite {
public:
    IScriptEditor* ActiveCodeEditor() override { return nullptr; }
    QString ActiveDocumentPath() override { return QString(); }
    IScriptEditor* OpenFileForError(const QString&) override { return nullptr; }
    void OpenDocument(const QString&) override {}
    void ShowOutputTab() override;
    void WriteOutput(const QString& line) override;
    void ClearOutput() override;
    void SetStatusText(const QString& text) override;
    bool IsShiftDown() override { return false; }
    bool AskText(const QString&, const QString&, QString&) override { return false; }
    bool OpenWithDesktop(const QString&) override { return false; }
    IScriptToolsList* ToolsList() override;
    QString* ToolOutputLine() override;
    QByteArray ScriptPrefix() override;
    QString ScriptPrefixPath() override;
    // "General"/"ScriptTimeLimit" in seconds; missing or below 1 gives 10.
    int ScriptTimeLimit() override;
};

// The external tools list the script API appends to; installed by its owner.
void InstallScriptToolsList(IScriptToolsList* list);
