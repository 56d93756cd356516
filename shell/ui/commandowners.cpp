/*
 * Runs the subsystems' Install functions and gives the application two pairs of factories, one for
 * the code editor and one for the designer. The factories are only stored here and make their
 * objects when called later.
 */
#include "shell/ui/commandowners.h"
#include "shell/ui/debugcommands.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/editorfeatures.h"
#include "shell/ui/verifylinksdlg.h"
#include "shell/ui/webmodule.h"
#include "shell/ui/websitesrole.h"

#include "designer/ui/designergenerators.h"
#include "editor/ui/codeexportcommands.h"
#include "editor/ui/codeprint.h"
#include "editor/ui/filecommands.h"
#include "editor/ui/findreplaceextension.h"
#include "editor/ui/scintilladoc.h"
#include "editor/ui/scintillamdiview.h"
#include "foundation/ui/propertylistdlg.h"
#include "langtools/ui/cleanupcommands.h"
#include "langtools/ui/macrocommands.h"
#include "langtools/ui/scriptcommands.h"
#include "langtools/ui/toolcommands.h"
#include "langtools/ui/xmldocumenter.h"

void InstallCommandOwners()
{
    InstallPropertyListPrompter();
    InstallFindReplace();
    InstallCodeExport();
    InstallCodePrinting();
    InstallFileCommands();
    // Each pair holds the document's maker first and the view's second, and every call makes a new
    // object.
    CEditMDIApp::CodeEditorClasses() = {[] { return new CScintillaMDIDoc; }, [] { return new CScintillaMDIView; }};
    // The designer's classes come with the web module, loaded by the first designer window.
    CEditMDIApp::DesignerClasses() = {
        []() -> CDocument* {
            // The module is asked for inside the call, not captured beforehand, because fetching
            // it here at start-up would load it for users who never open a designer. Without the
            // module the result is null.
            IWebModule* web = GetWebModule();
            return web ? web->NewDesignerDocument() : nullptr;
        },
        []() -> CView* {
            IWebModule* web = GetWebModule();
            return web ? web->NewDesignerView() : nullptr;
        }};
    InstallScriptCommands();
    InstallCleanupCommands();
    InstallXmlDocumenter();
    InstallToolCommands();
    InstallMacroCommands();
    InstallLinkVerifier();
    InstallWebSiteCommands();
    InstallDebugCommands();
    InstallEditorFeatures();
    InstallDesignerGenerators();
}
