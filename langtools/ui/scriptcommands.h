#pragma once
// Syntax Check and Execute of a code view's Build menu: JavaScript in the script
// host, PHP through its interpreter, XML through the XML check, chosen by the keys
// held and the document's extension. The modifier keys are read while the command
// runs, so Shift+F8 always checks JavaScript and Ctrl+F8 always lints PHP.
#include "editor/ui/codeviewextension.h"

class CScriptCommands : public ICodeViewExtension {
public:
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override;

    void OnSyntaxCheck(CScintillaMDIView& view);
    void OnExecute(CScintillaMDIView& view);
};

// Registers the commands with every code view and gives each code view its script
// editor; called at start-up (again later: the commands stay registered once).
void InstallScriptCommands();
