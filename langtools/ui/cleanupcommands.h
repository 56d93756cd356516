#pragma once
// The code view's Cleanup menu (cleaner and code reformatter) and the XML pop-up of
// its Functions menu: check, validate, format and their two switches.
#include "editor/ui/codeviewextension.h"

#include <QByteArray>
#include <QString>

class CCleanupCommands : public ICodeViewExtension {
public:
    QList<int> CommandIds() const override;
    bool OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui) override;
    void OnViewInitialUpdate(CScintillaMDIView& view) override;

    static void CleanupDocument(CScintillaMDIView& view, bool showDialog);
    static void ReformatSelection(CScintillaMDIView& view, bool showDialog);
    static void OnCleanupFiles();
    static void OnReformatFiles();
    static void OnXmlFormat(CScintillaMDIView& view);
    static void RunXmlCommand(CScintillaMDIView& view, bool check);
    // The XML pop-up's items: well-formedness check, validation and the two switches.
    static void OnXmlCheck(CScintillaMDIView& view) { RunXmlCommand(view, true); }
    static void OnXmlValidate(CScintillaMDIView& view) { RunXmlCommand(view, false); }
    static void OnXmlAutoFormat();
    static void OnXmlListFatalOnly();

    // The "General" switches: their value now (the built-in one while unset) and a
    // flip that stores 1 or 0 and saves the settings.
    static bool IsSwitchOn(const char* key);
    static void FlipSwitch(const char* key);
};

// Registers the commands with every code view and the two dialogs with their runs;
// called once at start-up.
void InstallCleanupCommands();
