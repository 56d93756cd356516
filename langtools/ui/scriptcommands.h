#pragma once
// Syntax Check and Execute of a code view's Build menu: JavaScript in the script
// host, PHP through its interpreter, XML through the XML check, chosen by the keys
// held and the document's extension. A modifier that is part of the key that
// started the command is not held: Ctrl+F5 and Ctrl+F8 go by the document's type
// as the menu items do, Shift+F8 checks JavaScript; Ctrl or Shift held while the
// menu item is clicked picks PHP or JavaScript.
#include "editor/ui/codeviewextension.h"

class CScriptCommands : public ICodeViewExtension {
public:
    QList<int> CommandIds() const override;
    QString CommandName(int id) const override;
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override;

    void OnSyntaxCheck(CScintillaMDIView& view);
    void OnExecute(CScintillaMDIView& view);
};

// Registers the commands with every code view and gives each code view its script
// editor; called at start-up (again later: the commands stay registered once).
void InstallScriptCommands();
