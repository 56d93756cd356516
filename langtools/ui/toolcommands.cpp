/*
 * Fills the Tools menu from the list of external tools and runs the chosen one. The list is loaded
 * from its file at each use, so the menu, the commands and the scripts share that file and not an
 * object in memory. A tool's index plus kIdFirstTool is its command id, which means the menu must
 * be refilled when the list changes. A menu command passes through OnCmdMsg and OnToolCommand to
 * RunExternalTool, which opens help, reports a missing program or starts the tool.
 */
#include "langtools/ui/toolcommands.h"
#include "foundation/settings/sectionnames.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/externaltools.h"
#include "foundation/app/output.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/files/programfiles.h"
#include "foundation/ui/capturedrun.h"
#include "foundation/ui/htmlhelp.h"
#include "langtools/appscriptsite.h"
#include "langtools/buildrun.h"
#include "langtools/exetool.h"
#include "langtools/langtools_ids.h"
#include "langtools/ui/addtoolsdlg.h"
#include "platform/prompt.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/resourceloader.h"
#include "platform/ui/winapp.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

namespace {
using namespace langtools;

// Set on a menu once it is filled. The mark goes away with the menu, so the menu of a new main
// window starts unmarked.
const char kBuiltProperty[] = "toolsMenuBuilt";

CMDIFrameWnd* Frame() { return (AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr); }

QMenu* ToolsMenu()
{
    CMDIFrameWnd* frame = Frame();
    return frame && frame->menuBar() ? platform::FindTopMenu(frame->menuBar(), QLatin1String(kToolsMenuName))
                                     : nullptr;
}

// The Tools menus of every menu set the frame has built (the code editor's and the
// page designer's): the sets not shown stay children of the bar.
QList<QMenu*> AllToolsMenus()
{
    CMDIFrameWnd* frame = Frame();
    QList<QMenu*> menus;
    if (!frame || !frame->menuBar())
        return menus;
    // The ampersand that marks the shortcut letter is removed before comparing, so its place in
    // the title does not matter.
    for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (QString(menu->title()).remove(QLatin1Char('&')) == QLatin1String(kToolsMenuName))
            menus << menu;
    return menus;
}

void FillToolsMenu(QMenu* menu)
{
    CMDIFrameWnd* frame = Frame();
    if (!frame || !menu)
        return;
    // The first two entries are fixed and stay; the tools follow from index 2. The loop runs over
    // a copy of the action list, so removing entries does not disturb it, and removeAction leaves
    // the action itself alive for the other menus.
    const QList<QAction*> items = menu->actions();
    for (int i = 2; i < items.size(); ++i)
        menu->removeAction(items[i]);
    CExeToolMgr tools;
    tools.Load(GetExternalToolsFile());
    // There are only as many entries as command ids in the range; tools beyond it stay in the file
    // but are not shown.
    const int shown = qMin(tools.GetSize(), kIdLastTool - kIdFirstTool + 1);
    for (int i = 0; i < shown; ++i) {
        QAction* a = frame->GetCommandAction(kIdFirstTool + i);
        a->setText(tools[i].MenuText());
        a->setEnabled(true);
        menu->addAction(a);
    }
    // An empty tool list also counts as built, but the early return above leaves the menu
    // unmarked, so a later view can try again.
    menu->setProperty(kBuiltProperty, true);
}

// Saves what the user lets be saved before a tool reads the files: with
// "SaveOnCompile" every modified document with a file is saved and the others are
// asked about; without it every modified document is asked about. The answers do
// not stop the run.
void SaveBeforeRun()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    int saveOnCompile = 1;
    GetSettings()->GetInt(QString::fromLatin1(kSecInit), QLatin1String(kKeySaveOnCompile), saveOnCompile);
    for (CDocTemplate* t : app->GetDocTemplates()) {
        for (CDocument* doc : t->GetDocuments()) {
            if (!doc->IsModified())
                continue;
            const QString path = doc->GetPathName();
            // A document whose file has since been deleted still has a path but fails the file
            // test, so the user is asked about it.
            if (saveOnCompile != 0 && !path.isEmpty() && QFileInfo(path).isFile())
                doc->OnSaveDocument(path);
            else
                doc->SaveModified();
        }
    }
}

class CScriptToolsList : public IScriptToolsList {
public:
    bool AppendTool(const ScriptToolSpec& spec) override
    {
        // Adds to the list as it now stands in the file and writes it all back, so existing tools
        // are kept. The menu shows the new tool only after RebuildToolsMenu.
        CExeToolMgr tools;
        tools.Load(GetExternalToolsFile());
        CExeTool& t = tools.AddTool(spec.menuText);
        t.m_command = spec.command.toUtf8();
        t.m_arguments = spec.arguments.toUtf8();
        t.m_folder = spec.initialFolder.toUtf8();
        t.m_fifth = spec.fifth.toUtf8();
        t.m_useOutput = spec.useOutputWindow;
        t.m_useScript = spec.useErrorScript;
        return tools.Save(GetExternalToolsFile());
    }
    // The leading colons select the free function; without them the method would call itself
    // forever. FillToolsMenu in the class below needs them for the same reason.
    void RebuildToolsMenu() override { ::RebuildToolsMenu(); }
};

class CExternalTools : public IExternalTools {
public:
    void FillToolsMenu(QMenu* menu) override { ::FillToolsMenu(menu); }
    void EditTools() override { CToolCommands::OnEditTools(); }
    void RunTool(int id, const QString& filePath, const QString& fileFolder, const QString& fileTitle) override
    {
        RunExternalTool(id, filePath, fileFolder, fileTitle);
    }
};
}

void RebuildToolsMenu()
{
    // The menus share the items' actions: one left behind would run another tool
    // under the old name once the list changed.
    for (QMenu* menu : AllToolsMenus())
        FillToolsMenu(menu);
}

void RunExternalTool(int id, const QString& filePath, const QString& fileFolder, const QString& fileTitle)
{
    CExeToolMgr tools;
    tools.Load(GetExternalToolsFile());
    // Reverses the numbering of FillToolsMenu: kIdFirstTool + 2 is the third tool. The list may be
    // shorter than the id range, so an id with no tool behind it is ignored.
    const int index = id - kIdFirstTool;
    if (index < 0 || index >= tools.GetSize())
        return;
    const CExeTool& tool = tools[index];
    const ToolLaunch launch = PrepareToolLaunch(tool, GetAppFolder() + QLatin1String(kRunnerName), filePath,
                                                fileFolder, fileTitle);
    switch (launch.kind) {
    case ToolLaunch::Nothing: return;
    case ToolLaunch::HtmlHelp: {
        // With a code view open, help is asked for the word at its caret; otherwise it opens
        // without a word or a view. This case and the missing program return before SaveBeforeRun,
        // so documents are saved or asked about only when a program will start.
        CScintillaMDIView* view = GetActiveCodeView();
        if (view)
            ShowHtmlHelp(view, launch.text, QString::fromUtf8(view->GetWordAtCaret()), false);
        else
            ShowHtmlHelp(nullptr, launch.text, QString(), true);
        return;
    }
    case ToolLaunch::Missing:
        platform::MessageBox(ToolNotFoundMessage(launch.text), MB_OK | MB_ICONEXCLAMATION);
        return;
    case ToolLaunch::Program: break;
    }
    if (launch.captured) {
        WriteOutput(nullptr);
        WriteOutput(QStringLiteral(" "));
    }
    SaveBeforeRun();
    // The initial folder is the tool's own current folder; the program's stays put.
    if (!launch.captured) {
        // The first element is the program and the rest are its arguments, so a launch of this
        // kind needs a list that is not empty. The call does not wait for the tool to end.
        QProcess::startDetached(launch.arguments.first(), launch.arguments.mid(1),
                                launch.folder.isEmpty() ? QDir::currentPath() : launch.folder);
        return;
    }
    RunCaptured(launch.arguments, nullptr, true, launch.filterScript, launch.folder);
}

QList<int> CToolCommands::CommandIds() const
{
    // Covers the whole id range and not just the tools now in the list, so tools added later need
    // no new registration.
    QList<int> ids{kIdEditTools};
    for (int id = kIdFirstTool; id <= kIdLastTool; ++id)
        ids << id;
    return ids;
}

bool CToolCommands::OnCmdMsg(CScintillaMDIView& view, int id, CCmdTarget::Kind kind, CCmdUI* ui)
{
    if (id != kIdEditTools && (id < kIdFirstTool || id > kIdLastTool))
        return false;
    switch (kind) {
    case CCmdTarget::Kind::Probe: break;
    case CCmdTarget::Kind::Update:
        // Enabled even for an id without a tool; RunExternalTool does nothing for those.
        if (ui)
            ui->Enable(true);
        break;
    case CCmdTarget::Kind::Execute:
        if (id == kIdEditTools)
            OnEditTools();
        else
            OnToolCommand(view, id);
        break;
    }
    return true;
}

void CToolCommands::OnViewInitialUpdate(CScintillaMDIView&)
{
    // Once per main window: later views find the menu built.
    QMenu* menu = ToolsMenu();
    // The mark is read from one Tools menu, but the rebuild fills those of all menu sets.
    if (menu && !menu->property(kBuiltProperty).toBool())
        RebuildToolsMenu();
}

void CToolCommands::OnEditTools()
{
    CAddToolsDlg dialog;
    dialog.DoModal();
    // Runs however the dialog was closed, so the menu matches the file in either case.
    RebuildToolsMenu();
}

void CToolCommands::OnToolCommand(CScintillaMDIView& view, int id)
{
    const QString path = view.GetDocPathName();
    const QFileInfo info(path);
    RunExternalTool(id, path, path.isEmpty() ? QString() : info.absolutePath(), info.fileName());
}

void InstallToolCommands()
{
    // The objects are static because their addresses are handed out and must stay valid after this
    // function returns. Only the code view extension is guarded against a second call; the other
    // two are simply installed again.
    static CToolCommands commands;
    static CScriptToolsList list;
    static CExternalTools external;
    static bool installed = false;
    if (!installed)
        AddCodeViewExtension(&commands);
    installed = true;
    InstallScriptToolsList(&list);
    InstallExternalTools(&external);
}
