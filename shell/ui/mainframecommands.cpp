// The main frame's command map: View, Options, File, Build, Insert, Automate and
// Help commands and those of the pane lists, with their update handlers.
#include "shell/ui/mainframe.h"
#include "editor/editor_ids.h"
#include "editor/ui/asciidlg.h"

#include "shell/openfilerules.h"
#include "shell/optiontoggles.h"
#include "shell/shell_ids.h"
#include "shell/ui/alldocuments.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/codeviewaccess.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/efileslist.h"
#include "shell/ui/panes.h"
#include "shell/ui/stylebar.h"
#include "shell/weblinks.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/ui/htmlhelp.h"
#include "foundation/ui/windowhelpers.h"
#include "langtools/langtools_ids.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/resourcedata.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/document.h"
#include "platform/ui/commandregistry.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QToolBar>

namespace {
// The hook's own answer is passed back, so a caller can tell a command that was carried out from
// one nobody took. With no hook installed nothing runs and the result is false.
bool RunHook(CMainFrame* frame, int id)
{
    return MainFrameHooks().command && MainFrameHooks().command(frame, id);
}

}

// Call this once the toolbars and both panes exist: the table below copies their pointers as they
// are now, and MapPaneListCommands connects to the functions list at once. A toolbar missing from
// m_toolBars gives a null entry, whose command does nothing and whose check mark stays off.
void CMainFrame::MapFrameCommands()
{
    // View: panes and toolbars shown and hidden.
    const struct {
        int id;
        QWidget* bar;
    } bars[] = {
        {ID_VIEW_INFO_PANE, m_infoPane},
        {ID_VIEW_PROJECT_PANE, m_projectPane},
        {ID_VIEW_MAIN_TOOLBAR, m_toolBars.value(IDW_TOOLBAR_MAIN)},
        {ID_VIEW_BUILD_BAR, m_toolBars.value(IDW_TOOLBAR_BUILD)},
        {ID_VIEW_STYLE_BAR, m_styleBar},
        {ID_VIEW_HTML_OBJECT_BAR, m_toolBars.value(IDW_TOOLBAR_HTML_OBJECT)},
    };
    for (const auto& b : bars) {
        // The handlers live on after this loop and may outlive the bar. The QPointer turns null
        // when the bar is destroyed, which is what both of them test.
        QPointer<QWidget> bar = b.bar;
        // isHidden() tells whether the bar itself was hidden. isVisible() would also be false
        // while the frame around it is not shown, and the command would then show a bar that was
        // never hidden.
        MapCommand(b.id, [bar] {
            if (bar)
                bar->setVisible(bar->isHidden());
        });
        MapUpdate(b.id, [bar](CCmdUI* ui) { ui->SetCheck(bar && !bar->isHidden()); });
    }
    // View > Resource Manager is bound by the Resource Browser itself when it is installed.
    MapUpdate(ID_VIEW_PAGE_VIEWER, [this](CCmdUI* ui) {
        // Looked up at each update, because whoever creates the viewer may register it long after
        // the commands are mapped. A viewer that was destroyed reads as null and leaves the item
        // unchecked.
        QWidget* w = GetOwnedWindow(IDD_PAGE_VIEWER);
        ui->SetCheck(w && !w->isHidden());
    });

    // View and Options toggles.
    for (int id : std::initializer_list<int>{ID_VIEW_LINE_NUMBERS, ID_VIEW_FOLD_MARGIN, ID_OPT_SAVE_ON_COMPILE, ID_OPT_AUTOCOMPLETE,
                   ID_OPT_LIST_UNIQUE, ID_OPT_AUTO_RELOAD, ID_OPT_LOAD_WORKSPACE, ID_OPT_MAXIMIZE, ID_OPT_OPEN_EXPORTED,
                   ID_OPT_NO_QUICKHELP, ID_OPT_CONFIRM_TRANSFERS}) {
        MapCommand(id, [this, id] { OnToggle(id); });
        // The command is already mapped at this point, so the two margin switches still work; only
        // the update handler is passed over.
        if (id == ID_VIEW_LINE_NUMBERS || id == ID_VIEW_FOLD_MARGIN)
            continue; // the margins have no check mark of their own here
        MapUpdate(id, [this, id](CCmdUI* ui) {
            // The result of FindOptionToggle is dereferenced here and in OnToggle, so an id added
            // to the list above needs an entry in the toggle table as well.
            ui->SetCheck(GetToggleValue(*FindOptionToggle(id), m_options, theSettings));
        });
    }
    MapCommand(ID_OPT_ASSOCIATE_JS, [] {
        CEditMDIApp* app = GetEditApp();
        if (app && app->RegisterJsFileType())
            platform::MessageBox(QStringLiteral(".js file type has been registered with Tolvane"),
                                 MB_OK | MB_ICONINFORMATION);
    });
    MapUpdate(ID_OPT_ASSOCIATE_JS, [](CCmdUI* ui) {
        CEditMDIApp* app = GetEditApp();
        // Asked again at each update, so the item turns grey and checked as soon as the
        // registration has succeeded. Without an application object it stays enabled and
        // unchecked.
        const bool registered = app && app->IsJsFileTypeRegistered();
        ui->Enable(!registered);
        ui->SetCheck(registered);
    });

    // Commands whose windows other parts of the program own.
    MapCommand(ID_OPT_CUSTOMIZE, [this] { m_customize->ShowDialog(); });
    for (int id : {ID_MANAGE_WEBSITES, ID_LOCAL_SERVER, ID_VERIFY_LINKS, ID_INSTALL_COMPONENTS,
                   ID_DOWNLOAD_COMPONENTS})
        MapCommand(id, [this, id] { RunHook(this, id); });
    MapCommand(ID_HELP_ASCII, [this] {
        CASCIIDlg dialog(this);
        platform::Prompt().ExecDialog(dialog);
    });
    MapCommand(ID_INSERT_SOLUTION, [this] {
        // The first use finds no window and leaves its creation to the hook. Later uses take the
        // path below, provided the creator has registered the window through SetOwnedWindow;
        // otherwise the hook is asked each time.
        QWidget* solution = GetOwnedWindow(IDD_INSERT_SOLUTION);
        if (!solution) {
            RunHook(this, ID_INSERT_SOLUTION);
            return;
        }
        // show() alone changes nothing for a window that is already open behind others, so it is
        // also raised, activated and given the keyboard focus.
        solution->show();
        solution->raise();
        solution->activateWindow();
        solution->setFocus();
    });
    MapCommand(ID_FILE_NEW_FROM_TEMPLATE, [this] {
        // The template chooser sets the pending template and answers true on OK.
        if (RunHook(this, ID_FILE_NEW_FROM_TEMPLATE))
            if (CEditMDIApp* app = GetEditApp())
                app->OnFileNew();
    });

    // File.
    MapCommand(ID_FILE_OPEN_DLG, &CMainFrame::OnFileOpenDialog);
    MapCommand(ID_FILE_OPEN_ALT, &CMainFrame::OnFileOpenDialog);
    MapCommand(ID_FILE_CLOSE_ALL, [this] { CloseAllCommand(this); });
    MapCommand(ID_FILE_SAVE_ALL, [] { SaveAllModifiedDocuments(); });

    // Errors.
    for (int id : {ID_ERROR_FIRST, ID_ERROR_PREVIOUS, ID_ERROR_NEXT, ID_ERROR_LAST}) {
        MapCommand(id, [this, id] { m_errorJumps.OnErrorCommand(id); });
        MapUpdate(id, [this](CCmdUI* ui) { ui->Enable(m_errors.GetCount() != 0); });
    }

    // Automate.
    MapCommand(ID_RUN_AUTOSCRIPT, [this] { m_autoScripts.Run(); });
    // Enabled once a script has been chosen. The item's text is replaced only when there is a run
    // text to show; until then the text from the menu stays.
    MapUpdate(ID_RUN_AUTOSCRIPT, [this](CCmdUI* ui) {
        ui->Enable(!m_autoScripts.GetPath().isEmpty());
        if (!m_autoScripts.GetRunText().isEmpty())
            ui->SetText(m_autoScripts.GetRunText());
    });
    MapCommand(ID_NEW_AUTOSCRIPT, [this] { m_autoScripts.New(); });
    MapCommand(ID_AUTOSCRIPTS, [this] { m_autoScripts.Choose(); });

    // Help.
    for (int id : {ID_HELP_MANUAL, ID_HELP_CONTEXT, ID_HELP_PHP_MANUAL})
        MapCommand(id, [this, id] { OnHelpManual(id); });
    MapCommand(ID_HELP_DOM2, [] { platform::OpenInBrowser(GetAppFolder() + QLatin1String(kDom2File)); });
    for (int id : MakerPageCommands())
        MapCommand(id, [this, id] { OnMakerPage(id); });

    MapPaneListCommands();

    // Commands that stand in no menu are listed on the Keyboard page by these names.
    CCommandRegistry& registry = CCommandRegistry::Instance();
    // These names are set before the loop over the pop-up menus, which names only commands that
    // have none yet. A command that also stands in such a menu therefore keeps the wording given
    // here.
    registry.SetName(ID_HELP_CONTEXT, QStringLiteral("Help on Word at Caret"));
    registry.SetName(ID_FILE_OPEN_ALT, QStringLiteral("Open (second key)"));
    registry.SetName(ID_OUTPUT_GOTO_ERROR, QStringLiteral("Go to Error of Output Line"));
    // The pane lists' pop-up items, by list and item.
    for (int menuId : {int(IDR_LIST_MENU), int(IDR_DOCDIR_MENU)}) {
        QList<platform::MenuItemData> popups;
        // A menu that cannot be loaded leaves its items without names; the other menu is still
        // read.
        if (!platform::LoadMenuResource(menuId, popups))
            continue;
        // The part after the tab is the key text and is cut off: under a pop-up titled "Output",
        // an item "Copy Line\tCtrl+C" would be named "Output list: Copy Line". An id found in
        // several pop-ups keeps the name of the first.
        for (const platform::MenuItemData& popup : popups)
            for (const platform::MenuItemData& item : popup.children)
                if (item.kind == platform::MenuItemData::Command && registry.Name(item.id).isEmpty())
                    registry.SetName(item.id, popup.text + QStringLiteral(" list: ") + item.text.section('\t', 0, 0));
    }
}

void CMainFrame::MapPaneListCommands()
{
    MapCommand(ID_FUNC_GOTO, [this] {
        CBuildList* list = GetFunctionsListBox();
        // GoToFunction checks for a code view itself, so nothing is tested here; without a list it
        // receives an empty entry.
        GoToFunction(list ? list->GetSelectedText() : QString());
    });
    MapCommand(ID_FUNC_REFRESH, [this] {
        if (CView* view = GetActiveView(); codeview::IsCodeView(view))
            codeview::BuildFunctionList(view, true, true);
    });
    MapCommand(ID_FUNC_COPY, [this] {
        if (CBuildList* list = GetFunctionsListBox())
            list->CopyLine();
    });
    MapUpdate(ID_FUNC_COPY, [this](CCmdUI* ui) {
        CBuildList* list = GetFunctionsListBox();
        // An index below zero means that no line is selected, so there is nothing to copy.
        ui->Enable(list && list->GetSelectedIndex() >= 0);
    });
    MapCommand(ID_FUNC_COPY_ALL, [this] {
        if (CBuildList* list = GetFunctionsListBox())
            list->CopyAll();
    });
    // The functions list must exist by now, and with its final selection model: replacing that
    // model later would leave this connection on the old one.
    connect(GetFunctionsListBox()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // The signal also comes when the selection is cleared. No line is selected then, and the
        // status text is left as it was.
        if (CBuildList* list = GetFunctionsListBox(); list && list->GetSelectedIndex() >= 0)
            SetStatusText(list->GetSelectedText());
    });

    MapCommand(ID_OUTPUT_COPY_LINE, [this] { GetOutputList()->CopyLine(); });
    MapCommand(ID_OUTPUT_COPY_ALL, [this] { GetOutputList()->CopyAll(); });
    MapCommand(ID_OUTPUT_CLEAR, [this] { GetOutputList()->Clear(); });
    MapCommand(ID_OUTPUT_GOTO_ERROR, [this] { m_errorJumps.OnOutputGoToError(); });
    // Shown in the Output list's pop-up menu, served here.
    for (int id : {ID_OUTPUT_COPY_LINE, ID_OUTPUT_COPY_ALL, ID_OUTPUT_CLEAR, ID_OUTPUT_GOTO_ERROR})
        CCommandRegistry::Instance().AddContext(id, CommandContext::OutputList);

    // Joins the active document's folder and the selected name. The folder already ends with '/',
    // so "/site/" and "index.html" give "/site/index.html". Without a list, a selection or a
    // document folder the path is empty, and both commands using it then do nothing.
    auto selectedDocDirPath = [this]() -> QString {
        CEFilesList* list = GetDocDirList();
        const QString folder = GetCurrentDocumentFolder();
        if (!list || list->GetSelectedIndex() < 0 || folder.isEmpty())
            return QString();
        return folder + list->GetSelectedText();
    };
    MapCommand(ID_DOCDIR_OPEN_IN_EDITOR, [selectedDocDirPath] {
        const QString path = selectedDocDirPath();
        if (!path.isEmpty())
            if (CEditMDIApp* app = GetEditApp())
                app->OpenDocumentFile(path);
    });
    MapCommand(ID_DOCDIR_OPEN_NATIVE, [selectedDocDirPath] {
        const QString path = selectedDocDirPath();
        if (!path.isEmpty())
            platform::OpenWithDesktop(path);
    });
    MapCommand(ID_DOCDIR_REFRESH, [this] { GetDocDirList()->Refresh(); });
    MapCommand(ID_DOCDIR_EXPLORER, [] {
        QString folder;
        theSettings.GetString(QString::fromLatin1(kSecGeneral), QString::fromLatin1(kKeyProjectDir), folder);
        // No project folder in the settings leaves the string empty, and the command ends quietly.
        if (!folder.isEmpty())
            platform::OpenWithDesktop(folder);
    });
}

void CMainFrame::OnToggle(int id)
{
    const COptionToggle* toggle = FindOptionToggle(id);
    // The code views follow the margin switches themselves (editorsettings.h).
    FlipToggle(*toggle, m_options, theSettings);
    // The switch is for effects beyond the stored value, which has already been flipped. An open
    // QuickHelp pop-up is hidden whichever way its option went; the other toggles need nothing
    // more here.
    switch (id) {
    case ID_OPT_NO_QUICKHELP:
        if (QWidget* popup = GetOwnedWindow(IDD_QUICK_HELP); popup && popup->isVisible())
            popup->hide();
        break;
    default:
        break;
    }
}

void CMainFrame::ShowDocumentFolder(const QString& folder)
{
    QString shown = folder;
    // "/docs" becomes "/docs/", while an empty folder stays empty: with a slash added it would
    // name the root of the file system.
    if (!shown.isEmpty() && !shown.endsWith(QLatin1Char('/')))
        shown += QLatin1Char('/');
    if (CEFilesList* list = GetDocDirList())
        list->ShowFolder(shown);
}

void CMainFrame::OnHelpManual(int id)
{
    // The three commands differ only in book and keyword. ID_HELP_MANUAL opens the JavaScript book
    // without a keyword, ID_HELP_CONTEXT looks up the word at the caret in that same book, and
    // ID_HELP_PHP_MANUAL looks the word up in the PHP book. Outside a code view the word is empty,
    // so the PHP command falls back to the keyword "PHP Manual".
    CView* view = GetActiveView();
    const QString word = codeview::IsCodeView(view) ? codeview::WordAtCaret(view) : QString();
    QString book = LoadStr(IDS_JS_MANUAL);
    QString keyword;
    if (id == ID_HELP_CONTEXT) {
        keyword = word;
    } else if (id == ID_HELP_PHP_MANUAL) {
        book = QString::fromLatin1(kPhpManual);
        keyword = word.isEmpty() ? QStringLiteral("PHP Manual") : word;
    }
    ShowHtmlHelp(this, book, keyword, true);
}

void CMainFrame::OnMakerPage(int id)
{
    const QString address = MakerPageAddress(id, theSettings, GetAppFolder());
    // An id for which no address is found gives an empty string, and nothing is opened.
    if (!address.isEmpty())
        platform::OpenWithDesktop(address);
}

QString CMainFrame::GetCurrentDocumentFolder()
{
    // The document is reached through the active view, so with no view or no document the folder
    // is empty. The Document Directory commands take that as nothing to open.
    CView* view = GetActiveView();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return doc ? DocumentFolderOf(doc->GetPathName()) : QString();
}

bool CMainFrame::GoToFunction(const QString& entry)
{
    CView* view = GetActiveView();
    // The order matters: the jump is tried only in a code view. False means either that there was
    // no such view or that the jump itself failed.
    return codeview::IsCodeView(view) && codeview::GoToFunction(view, entry);
}

void CMainFrame::OpenDebuggerSample()
{
    const QString sample = GetAppFolder() + QStringLiteral("Debugger/RolloverSound.htm");
    CWinApp* app = AfxGetApp();
    // When the sample cannot be opened the page viewer is left as it is.
    if (!app || !app->OpenDocumentFile(sample))
        return;
    // The viewer's command toggles it: shown already, it is shown again on this page.
    if (QWidget* viewer = GetOwnedWindow(IDD_PAGE_VIEWER); viewer && !viewer->isHidden())
        viewer->hide();
    // Sent through the command routing because the viewer's commands are mapped into the frame by
    // CPageViewerCommands, not here.
    SendCommand(ID_VIEW_PAGE_VIEWER);
}

void CMainFrame::OnFileOpenDialog()
{
    // The qualified name calls the base class's version directly, past the override that
    // CMainFrame supplies for IActiveWindow.
    CDocument* active = CMDIFrameWnd::GetActiveDocument();
    const QString start = OpenStartFolder(active ? active->GetPathName() : QString(), theSettings, GetAppFolder());
    const QStringList files =
        platform::Prompt().GetOpenFileNames(QStringLiteral("Open File"), start, ToQtFileFilter(OpenFileFilter()));
    if (files.isEmpty())
        return;
    // The folder of the first chosen file becomes the remembered one. It is saved before any file
    // is opened, so a file that fails to open does not lose it.
    QString folder = QFileInfo(files.first()).absolutePath();
    theSettings.SetString(QString::fromLatin1(kSecGeneral), QString::fromLatin1(kKeyOpenfileDir), folder);
    theSettings.Save();
    if (CEditMDIApp* app = GetEditApp())
        for (const QString& f : files)
            app->OpenDocumentFile(f);
}

// A second call with the same id replaces the earlier window. The map holds QPointers, so it does
// not keep the window alive, and one that is destroyed elsewhere reads as null from then on.
void CMainFrame::SetOwnedWindow(int dialogId, QWidget* window) { m_ownedWindows.insert(dialogId, window); }
