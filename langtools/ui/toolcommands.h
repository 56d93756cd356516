#pragma once
// The Tools menu of the code views: "&Add/Edit..." opens the tools dialog, the items
// after it run the user's tools on the active document. The menu shows the tools
// file as of its last rebuild: at the first code view of a run, after the dialog
// and after a script added a tool.
#include "editor/ui/codeviewextension.h"

#include <QString>

class CToolCommands : public ICodeViewExtension {
public:
    QList<int> CommandIds() const override;
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override;
    void OnViewInitialUpdate(CScintillaMDIView& view) override;

    static void OnEditTools();
    static void OnToolCommand(CScintillaMDIView& view, int id);
};

// Lays the tools of the file into the main window's Tools menu, after "&Add/Edit..."
// and its separator: one item per tool, at most 26.
void RebuildToolsMenu();
// Runs tool (id - first tool id) of the file on the document.
void RunExternalTool(int id, const QString& filePath, const QString& fileFolder, const QString& fileTitle);

// Registers the commands with every code view and gives the script API the tools
// list; called once at start-up.
void InstallToolCommands();
