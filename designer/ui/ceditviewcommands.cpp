// The designer view's own commands: the page as a file, formatting and the
// style bar, and the inserts.
#include "designer/designer_ids.h"
#include "designer/designeroptions.h"
#include "designer/designmarkup.h"
#include "designer/pageviewer_ids.h"
#include "designer/scriptcall.h"
#include "designer/ui/ceditdoc.h"
#include "designer/ui/ceditview.h"
#include "designer/ui/colormenu.h"
#include "designer/ui/designerdialogs.h"
#include "designer/ui/designsite.h"
#include "designer/ui/insertdlgs.h"
#include "designer/ui/menucolordlg.h"
#include "designer/ui/menudlg.h"
#include "designer/ui/mhtml.h"
#include "designer/ui/selmenutype.h"
#include "designer/ui/taginfodlg.h"
#include "designer/ui/tagmenu.h"
#include "designer/webmenu_ids.h"

#include "editor/htmlgenerators.h"
#include "editor/ui/filecommands.h"
#include "editor/ui/textprompt.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/sessionstate.h"
#include "foundation/app/frameroles.h"
#include "foundation/app/toolmacros.h"
#include "foundation/app/externaltools.h"
#include "foundation/app/switchbackcleanup.h"
#include "foundation/files/appfolder.h"
#include "foundation/files/folderutil.h"
#include "foundation/files/programfiles.h"
#include "foundation/text/taginsert.h"
#include "platform/atomicfile.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/desktopopen.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winapp.h"
#include "foundation/ui/colordialog.h"

#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>

using namespace designer;

namespace {
// The two exports each pass their own key to GetRememberedFolder and RememberCurrentFolder, so a
// folder chosen for web archives does not replace the one used for text files.
constexpr int IDS_KEY_MHTML = 161;
constexpr int IDS_KEY_TXT = 162;
constexpr char kCodeEditorDocName[] = "Untitled";
// The Tools popup among the designer's menus (File, Edit, View, Insert, Format,
// Table, Position, Options, Tools).
constexpr int kToolsMenuPosition = 8;
// The fallback for RebuildToolsMenu when the view has no document, or its document no template, to
// supply a menu resource id.
constexpr int kDesignerMenuId = 28254;

// Reads a setting and answers the fallback whenever GetInt reports that it got none, whatever it
// may have left in value.
short SettingOr(const char* section, const char* key, short fallback)
{
    short value = fallback;
    if (!theSettings.GetInt(QString::fromLatin1(section), QString::fromLatin1(key), value))
        return fallback;
    return value;
}

// Finds the code editor's template by its document name. Null without an application object or
// when no template carries that name; OnSwitchToCodeEditor then leaves the designer open.
CDocTemplate* CodeEditorTemplate()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return nullptr;
    for (CDocTemplate* t : app->GetDocTemplates())
        if (t->GetDocString(CDocTemplate::docName) == QLatin1String(kCodeEditorDocName))
            return t;
    return nullptr;
}
}

// Binds the view's command ids to its handlers, with update handlers for those that must be greyed
// out at times. A new insert that needs the generators belongs in two places: a loop that maps its
// handler and the last loop, which maps its enabling.
void CCEditView::MapViewCommands()
{
    MapCommand(ID_RELOAD, [this] { ReloadFromFile(); });
    MapCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    MapCommand(ID_FILE_SAVE_AS_PAGE, [this] { OnFileSaveAs(); });
    MapCommand(ID_EXPORT_MHTML, [this] { OnExport(pageviewer::kSaveWebArchive); });
    MapCommand(ID_EXPORT_TEXT, [this] { OnExport(pageviewer::kSaveText); });
    MapCommand(ID_VIEW_IN_BROWSER, [this] { OnViewInBrowser(); });
    MapCommand(ID_VIEW_IN_BROWSER_ALT, [this] { OnViewInBrowser(); });
    MapCommand(ID_VIEW_IN_BROWSER_LOCAL, [this] { OnViewInBrowserLocalhost(); });
    MapCommand(ID_VIEW_IN_BROWSER_INTERNET, [this] { OnViewInBrowserInternet(); });
    MapCommand(ID_QUICK_PREVIEW, [this] { OnQuickPreview(); });
    MapCommand(ID_PAGE_PROPERTIES, [this] { OnPageProperties(); });
    MapCommand(ID_ADD_WEB_MENU, [this] { OnAddWebMenu(); });
    MapCommand(ID_SET_MENU_COLORS, [this] { OnSetMenuColors(); });
    MapCommand(ID_EDIT_WEB_MENU, [this] { OnEditWebMenu(); });
    MapCommand(ID_PUBLISH, [this] { OnPublish(); });
    MapCommand(ID_SWITCH_TO_CODE, [this] { OnSwitchToCodeEditor(); });
    MapCommand(ID_TOOLS_ADD_EDIT, [this] { OnEditTools(); });
    MapCommandRange(ID_TOOL_FIRST, ID_TOOL_LAST, [this](int id) { OnToolCommand(id); });
    // The tools list, its dialog and the runs belong to the language tools.
    MapUpdate(ID_TOOLS_ADD_EDIT, [](CCmdUI* ui) { ui->Enable(GetExternalTools() != nullptr); });
    MapUpdateRange(ID_TOOL_FIRST, ID_TOOL_LAST, [](CCmdUI* ui) { ui->Enable(GetExternalTools() != nullptr); });
    // Printing needs the page, and the engine prints one job at a time.
    MapUpdate(ID_FILE_PRINT, [this](CCmdUI* ui) { ui->Enable(m_site && m_site->IsActive() && !m_printer); });
    MapCommand(afx::ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    MapUpdate(afx::ID_FILE_PRINT_PREVIEW, [this](CCmdUI* ui) { ui->Enable(m_site && m_site->IsActive() && !m_printer); });

    MapCommand(ID_HEADING1, [this] { SetBlockFormat(QStringLiteral("Heading 1")); });
    MapCommand(ID_HEADING2, [this] { SetBlockFormat(QStringLiteral("Heading 2")); });
    MapCommand(ID_HEADING3, [this] { SetBlockFormat(QStringLiteral("Heading 3")); });
    MapCommand(ID_STYLE_TEXT_STYLE, [this] { OnTextStyleChange(); });
    MapCommand(ID_STYLE_FONT_NAME, [this] { OnFontNameChange(); });
    MapCommand(ID_STYLE_FONT_SIZE, [this] { OnFontSizeChange(); });
    MapCommandRange(ID_BLOCK_FORMAT_FIRST, ID_BLOCK_FORMAT_LAST, [this](int id) { OnBlockFormat(id); });
    MapCommand(ID_STYLE_BLOCK_DROPDOWN, [this] { ShowPopup(BuildBlockFormatMenu(this)); });
    MapCommand(ID_FORMAT_STYLE, [this] { ShowPopup(BuildBlockFormatMenu(this)); });
    MapCommand(ID_STYLE_COLOR_DROPDOWN, [this] { ShowPopup(BuildFontColorMenu(this)); });
    MapCommand(ID_FORMAT_COLOR, [this] { ShowPopup(BuildBackgroundColorMenu(this)); });
    MapCommand(ID_FONT_COLOR, [this] { OnFontColor(); });
    MapCommandRange(ID_BACK_COLOR_FIRST, ID_BACK_COLOR_LAST, [this](int id) { OnBackgroundColorMenu(id); });
    MapCommand(ID_FORMAT_BACKGROUND, [this] { OnBackground(); });
    MapCommand(ID_BACKGROUND_COLOR, [this] { OnBackgroundColor(); });

    // The casts give the braced list a single element type, which the loop needs to deduce it.
    // Each lambda takes id by value, because the loop variable is gone when the command runs.
    for (int id : {int(ID_HORIZONTAL_RULE), int(ID_NEW_LINE), int(ID_NEW_PARAGRAPH), int(ID_NON_BREAKING_SPACE),
                   int(ID_INSERT_DATE), int(ID_INSERT_TIME), int(ID_INSERT_DATE_TIME)})
        MapCommand(id, [this, id] { OnInsertFixed(id); });
    MapCommand(ID_INSERT_LAYER, [this] { OnInsertLayer(); });
    MapCommand(ID_INSERT_ANCHOR, [this] { OnInsertAnchor(); });
    MapCommand(ID_INSERT_SCRIPT, [this] { OnInsertScript(); });
    for (int id : {int(ID_INSERT_FORM), int(ID_INSERT_BUTTON), int(ID_INSERT_CHECKBOX), int(ID_INSERT_RADIO),
                   int(ID_INSERT_LIST_MENU), int(ID_INSERT_TEXT_FIELD), int(ID_INSERT_HIDDEN_FIELD),
                   int(ID_INSERT_TABLE), int(ID_INSERT_SYMBOL), int(ID_INSERT_IMAGE)})
        MapCommand(id, [this, id] { OnInsertDialog(id); });
    for (int id : {int(ID_INSERT_SOUND), int(ID_INSERT_VIDEO), int(ID_INSERT_FLASH), int(ID_INSERT_SHOCKWAVE)})
        MapCommand(id, [this, id] { OnInsertMedia(id); });
    for (int id : {int(ID_INSERT_RESOURCE_IMAGE), int(ID_INSERT_RESOURCE_MEDIA), int(ID_INSERT_RESOURCE_SHOCKWAVE)}) {
        MapCommand(id, [this, id] { OnInsertResource(id); });
        // It is enough here that the generators exist: OnInsertResource does not ask Provides for
        // these ids either, unlike the handlers of the inserts in the loop below.
        MapUpdate(id, [this](CCmdUI* ui) { ui->Enable(Snapshot().IsEditable() && GetHtmlGenerators()); });
    }
    // The inserts served by the element generators: enabled while the page is
    // editable and the generator is there.
    for (int id : {int(ID_INSERT_LAYER), int(ID_INSERT_ANCHOR), int(ID_INSERT_FORM),
                   int(ID_INSERT_BUTTON), int(ID_INSERT_CHECKBOX), int(ID_INSERT_RADIO), int(ID_INSERT_LIST_MENU),
                   int(ID_INSERT_TEXT_FIELD), int(ID_INSERT_HIDDEN_FIELD), int(ID_INSERT_TABLE),
                   int(ID_INSERT_SYMBOL), int(ID_INSERT_IMAGE), int(ID_INSERT_SOUND), int(ID_INSERT_VIDEO),
                   int(ID_INSERT_FLASH), int(ID_INSERT_SHOCKWAVE)})
        MapUpdate(id, [this, id](CCmdUI* ui) { ui->Enable(Snapshot().IsEditable() && CanInsert(id)); });
}

// ---- the page as a file ----

void CCEditView::ReloadFromFile()
{
    // Edits that are not yet in the file are given up here, since the page is loaded from disk
    // again. OnFileSave, OnFileSaveAs and OnAddWebMenu therefore write the file before they call
    // this; the reload command calls it directly.
    if (!m_site)
        return;
    platform::CWaitCursor wait;
    m_bReloaded = 1;
    WatchPage(m_strPathName, false);
    m_site->Load(m_strPathName, GetFilterFlags(TheDesignerOptions()));
    WatchPage(m_strPathName, true);
    // After the load the designer holds what the file holds, so the document's modified flag and
    // its visible mark are both taken back.
    if (CDocument* doc = GetDocument()) {
        doc->SetModifiedFlag(false);
        doc->UpdateModifiedMark();
    }
}

// Writes to the present path and nothing more: no reload, and no question when the path is empty.
// OnFileSave, OnAddWebMenu and OnSwitchToCodeEditor send a page without a path to OnFileSaveAs
// instead.
bool CCEditView::SaveToCurrentFile()
{
    CDocument* doc = GetDocument();
    // The document reports a failed save itself.
    return doc && doc->OnSaveDocument(m_strPathName);
}

// True means that the file on disk now holds the page, which OnExport relies on before it reads
// that file. A page without a path goes through Save As, so a cancelled dialog also answers false.
bool CCEditView::OnFileSave()
{
    if (m_strPathName.isEmpty())
        return OnFileSaveAs();
    if (!SaveToCurrentFile())
        return false;
    ReloadFromFile();
    return true;
}

bool CCEditView::OnFileSaveAs()
{
    CDocument* doc = GetDocument();
    if (!doc || !m_site)
        return false;
    const QString proposed = m_strPathName.isEmpty() ? QStringLiteral("Untitled.htm") : m_strPathName;
    QString path = platform::Prompt().GetSaveFileName(QString(), proposed,
                                                      QStringLiteral("HTML files (*.htm *.HTM);;All Files (*)"));
    if (path.isEmpty())
        return false;
    // Only a name without any suffix gets one: "notes" becomes "notes.HTM", while "notes.txt"
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".HTM");
    // The save comes before any path is changed, so a failed one leaves both the document and the
    // view on the old file.
    if (!doc->OnSaveDocument(path))
        return false;
    doc->SetModifiedFlag(false);
    doc->SetPathName(path);
    doc->SetTitle(path);
    // This must be set before the reload, which loads and watches whatever m_strPathName names.
    m_strPathName = path;
    ReloadFromFile();
    return true;
}

// Exports in three steps: ask for the target, save the page, then let CMHTML convert the saved
// file. Any type other than kSaveWebArchive is treated as text when the folder key, the proposed
// name and the suffix are chosen.
void CCEditView::OnExport(int type)
{
    const bool archive = type == pageviewer::kSaveWebArchive;
    const int key = archive ? IDS_KEY_MHTML : IDS_KEY_TXT;
    QString folder = GetRememberedFolder(key);
    // An empty folder stays empty, so the dialog is then offered the bare file name and not one in
    // the root directory "/".
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString target = platform::Prompt().GetSaveFileName(
        QString(), folder + (archive ? QStringLiteral("untitled.mht") : QStringLiteral("untitled.txt")),
        archive ? QStringLiteral("Web Archive Files (*.mht *.mhtml)") : QStringLiteral("Text Files (*.txt)"));
    if (target.isEmpty())
        return;
    if (QFileInfo(target).suffix().isEmpty())
        target += archive ? QStringLiteral(".mht") : QStringLiteral(".txt");
    // The folder is remembered as soon as it is chosen, even if the save or the export below is
    // then cancelled or fails.
    RememberCurrentFolder(key, QFileInfo(target).absolutePath());
    // CMHTML is given the path of the page and not the designer's content, so unsaved edits must
    // reach the file first.
    if (!OnFileSave())
        return;
    CMHTML saver(m_strPathName, target, type, this);
    if (!saver.DoModal())
        return;
    // The exported file is opened unless the setting is present and 0; without the setting the
    // fallback of 1 opens it.
    if (SettingOr("General", "OpenExported", 1) != 0)
        platform::OpenWithDesktop(target);
}

void CCEditView::OnViewInBrowser()
{
    CDocument* doc = GetDocument();
    // The save happens only for a modified document and only while SaveOnCompile is not 0. With
    // the setting at 0 the browser shows the page as it was last saved.
    if (doc && doc->IsModified() && SettingOr("Init", "SaveOnCompile", 1) != 0)
        SaveToCurrentFile();
    if (!m_strPathName.isEmpty())
        platform::OpenInBrowser(m_strPathName);
}

// Unlike OnViewInBrowser, this saves whatever the modified flag and the SaveOnCompile setting say,
// and then opens the address that GetLocalhostUrl finds for the file.
void CCEditView::OnViewInBrowserLocalhost()
{
    if (m_strPathName.isEmpty())
        return;
    SaveToCurrentFile();
    // Cancel on the question for the server's root folder cancels the command.
    bool cancelled = false;
    const QString url = GetLocalhostUrl(m_strPathName, &cancelled);
    if (!cancelled && !url.isEmpty())
        platform::OpenInBrowser(url);
}

void CCEditView::OnViewInBrowserInternet()
{
    if (m_strPathName.isEmpty())
        return;
    SaveToCurrentFile();
    IWebSites* sites = FrameRoles().webSites;
    // Without the web sites role the address is empty, the same as when none was found for the
    // page, and no browser is opened.
    const QString url = sites ? sites->GetInternetFileURL(m_strPathName, true) : QString();
    if (!url.isEmpty())
        platform::OpenInBrowser(url);
}

// Puts the component in browse mode for as long as the modal notice is open and returns it to edit
// mode afterwards. DoModal does not return until the notice is closed, which is what keeps the two
// mode commands apart.
void CCEditView::OnQuickPreview()
{
    OnEditCommand(ID_BROWSE_MODE);
    // A big Resource Manager would hide the page being previewed.
    IResourceManager* resources = FrameRoles().resourceManager;
    // ToggleSize only flips the size, so this remembers whether it was flipped here. A manager
    // that was already small must not be made big at the end.
    const bool shrunk = resources && resources->IsShownBig();
    if (shrunk)
        resources->ToggleSize();
    CQuickMsg notice(this);
    notice.DoModal();
    // Events keep running while the notice is open, so the manager may have gone or been replaced.
    // The old pointer is only compared, and used again just when it is still the registered one.
    if (shrunk && FrameRoles().resourceManager == resources)
        resources->ToggleSize();
    OnEditCommand(ID_EDIT_MODE);
}

// Reads the properties, lets the dialog edit them, and sends the differences to the page as up to
// three script calls: body attributes, title and head tags. The page is then saved and reloaded.
void CCEditView::OnPageProperties()
{
    auto* doc = qobject_cast<CCEditDoc*>(GetDocument());
    if (!doc || !m_site || !m_site->IsActive())
        return;
    doc->ReadPageProperties(m_strPathName);
    // This must be a copy: the dialog works on the document, and the document's own properties are
    // read again below as the new state. A reference would compare the object with itself and find
    // no change.
    const CPageProperties was = doc->PageProperties();
    CPagePropsDlg dialog(doc, this, m_strPathName);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const CPageProperties& p = doc->PageProperties();
    // Only what the user changed goes into the page: a property left as it was read
    // (or at its default where the page has none) is not written.
    QStringList body;
    // Adds one name and value pair for a changed colour. If only the link colour changed, the list
    // holds a single "link:" entry and setBody receives an object with that one member.
    auto bodyColor = [&](const char* name, COLORREF before, COLORREF now) {
        if (before != now)
            body.append(QStringLiteral("%1:%2").arg(QLatin1String(name), ScriptString(BackgroundColorText(now))));
    };
    // A picture that was removed is sent as null and not as an empty string; a background that
    // scrolls again is sent as null in the same way.
    if (was.m_strBackgroundPicture != p.m_strBackgroundPicture)
        body.append(QStringLiteral("background:%1").arg(p.m_strBackgroundPicture.isEmpty() ? QStringLiteral("null")
                                                                                          : ScriptString(p.m_strBackgroundPicture)));
    if (was.m_bBackgroundScrolls != p.m_bBackgroundScrolls)
        body.append(QStringLiteral("bgproperties:%1").arg(p.m_bBackgroundScrolls ? QStringLiteral("null") : QStringLiteral("'fixed'")));
    bodyColor("bgcolor", was.m_clrBackground, p.m_clrBackground);
    bodyColor("link", was.m_clrLink, p.m_clrLink);
    bodyColor("vlink", was.m_clrVisitedLink, p.m_clrVisitedLink);
    bodyColor("alink", was.m_clrActiveLink, p.m_clrActiveLink);
    const bool title = was.m_strTitle != p.m_strTitle;
    QStringList head;
    if (was.m_strKeywords != p.m_strKeywords)
        head.append(QStringLiteral("keywords:%1").arg(ScriptString(p.m_strKeywords)));
    if (was.m_strDescription != p.m_strDescription)
        head.append(QStringLiteral("description:%1").arg(ScriptString(p.m_strDescription)));
    // Sound and loop travel together. Switching only the loop on sends the unchanged sound name
    // along with loop:true.
    if (was.m_strBackgroundSound != p.m_strBackgroundSound || was.m_bSoundLoops != p.m_bSoundLoops)
        head.append(QStringLiteral("sound:%1,loop:%2")
                        .arg(ScriptString(p.m_strBackgroundSound), p.m_bSoundLoops ? QStringLiteral("true") : QStringLiteral("false")));
    // Accepting the dialog without a change ends here, so the page is neither marked as modified
    // nor saved and reloaded.
    if (body.isEmpty() && !title && head.isEmpty())
        return;
    {
        platform::CWaitCursor wait;
        if (!body.isEmpty())
            m_site->RunSync(QStringLiteral("window.__quarnDesigner.setBody({%1})").arg(body.join(QLatin1Char(','))), 10000);
        if (title)
            m_site->RunSync(QStringLiteral("window.__quarnDesigner.setTitle(%1)").arg(ScriptString(p.m_strTitle)), 10000);
        if (!head.isEmpty())
            m_site->RunSync(QStringLiteral("window.__quarnDesigner.setHeadTags({%1})").arg(head.join(QLatin1Char(','))), 10000);
    }
    // The page is marked before the save, so that it still counts as modified when the save fails
    // or Save As is cancelled.
    MarkModified();
    OnFileSave();
}

namespace {
// A text of the string table with the page's own line end at each "!!": a page of
// LF lines keeps them.
QByteArray MarkupFor(int id, bool crlf)
{
    QString text = LoadResStrWithBreaks(id);
    if (!crlf)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The markup is inserted as bytes, and ASCII has the same bytes in UTF-8 and single-byte
    // pages. A string-table text with other characters would not fit both.
    return text.toLatin1();
}
}

// Edits the page's file and not the live page: save the designer's content, read the bytes back,
// insert the menu's markup in memory, write the file, copy the menu's files beside it, and reload.
// Each early return before the write leaves the inserted markup unwritten.
void CCEditView::OnAddWebMenu()
{
    if (!m_site || !GetDocument())
        return;
    CSelMenuType kind(this);
    if (kind.DoModal() != QDialog::Accepted)
        return;
    const bool top = kind.MenuKind() == 0;
    // The menu goes into the file: what the designer holds goes there first.
    if (m_strPathName.isEmpty() ? !OnFileSaveAs() : !SaveToCurrentFile())
        return;
    // The path is taken only now because Save As above may just have given the page its first one.
    const QString path = m_strPathName;
    QByteArray page;
    {
        platform::CWaitCursor wait;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            platform::MessageBox(QStringLiteral("Cannot read %1\n%2").arg(QDir::toNativeSeparators(path), file.errorString()),
                                 MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        page = file.readAll();
    }
    // Pages are UTF-8 or single-byte: the ASCII markup goes in as bytes, and every
    // other byte stays as it was.
    const bool crlf = page.contains("\r\n") || !page.contains('\n');
    // The head markup goes in just before the closing head tag. If that tag is not found the user
    // is told, and nothing has been written yet.
    if (!InsertIntoTag(page, "</head", MarkupFor(webmenu::IDS_WEBMENU_HEAD, crlf), INSERT_BEFORE_TAG)) {
        platform::MessageBox(LoadStr(webmenu::IDS_NO_HEAD_TAG), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only the top menu needs this start-up markup behind the body tag. A page without that tag
    // ends the command here, with the head markup inserted only in memory.
    if (top && !InsertIntoTag(page, "<body", MarkupFor(webmenu::IDS_WEBMENU_TOP_INIT, crlf), INSERT_AFTER_TAG)) {
        platform::MessageBox(LoadStr(webmenu::IDS_NO_BODY_TAG), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    InsertIntoTag(page, "<body", MarkupFor(webmenu::IDS_WEBMENU_BODY_ATTRS, crlf), INSERT_IN_TAG);
    {
        platform::CWaitCursor wait;
        QString error;
        // The page is off the watch just for this write and goes back on it whether or not the
        // write succeeded, before the result is examined.
        WatchPage(path, false);
        const bool written = platform::WriteFileAtomically(path, page, &error);
        WatchPage(path, true);
        if (!written) {
            platform::MessageBox(QStringLiteral("Failed to save document.\n%1\n%2").arg(QDir::toNativeSeparators(path), error),
                                 MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The folder's own menu files stay: other pages of the folder share them.
        const QString bin = GetAppFolder() + QStringLiteral("Bin/");
        const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
        // The script of either menu kind is stored under the one name webmenu.js, while the style
        // sheet keeps its own name.
        CopyFileBytes(bin + GetWebMenuScriptName(top), folder + QStringLiteral("webmenu.js"), true);
        CopyFileBytes(bin + GetWebMenuStyleName(), folder + GetWebMenuStyleName(), true);
    }
    // The file was changed outside the component, so the designer still shows the page without the
    // menu until it is loaded again.
    ReloadFromFile();
    ShowWebMenuInfo(this);
}

void CCEditView::OnSetMenuColors()
{
    CMenuColorDlg dialog(this);
    dialog.SetFolder(GetDocumentFolder());
    dialog.DoModal();
}

void CCEditView::OnEditWebMenu()
{
    CMenuDlg dialog(this);
    dialog.SetFolder(GetDocumentFolder());
    dialog.DoModal();
}

void CCEditView::OnPublish() { PublishWithFtpProgram(m_strPathName); }

// Fills the Tools popup of the designer's menus from the external tools. It does nothing without
// the tools, or when the main window is not a CMDIFrameWnd.
void CCEditView::RebuildToolsMenu()
{
    IExternalTools* tools = GetExternalTools();
    CWinApp* app = AfxGetApp();
    auto* frame = app ? qobject_cast<CMDIFrameWnd*>(app->m_pMainWnd) : nullptr;
    if (!tools || !frame)
        return;
    CDocTemplate* kind = GetDocument() ? GetDocument()->GetDocTemplate() : nullptr;
    // The designer's menus are built now if this window has not been shown yet.
    if (QMenu* menu = frame->GetMenuPopup(kind ? kind->GetResourceId() : kDesignerMenuId, kToolsMenuPosition))
        tools->FillToolsMenu(menu);
}

// The menu is refilled after the dialog so that it shows the list as the user left it.
void CCEditView::OnEditTools()
{
    if (IExternalTools* tools = GetExternalTools())
        tools->EditTools();
    RebuildToolsMenu();
}

void CCEditView::OnToolCommand(int id)
{
    // The qualified call to CDocument::IsModified below bypasses any override and reads the base
    // class's own flag. Only when that flag is clear is the component asked through IsPageDirty.
    IExternalTools* tools = GetExternalTools();
    if (!tools)
        return;
    // The run saves modified documents first; an edit made just now may not have
    // been reported yet, and must not be left out of the file the tool reads.
    if (CDocument* doc = GetDocument(); doc && !doc->CDocument::IsModified() && IsPageDirty())
        MarkModified();
    // The page's file name, not the window title, which carries the modified mark.
    const QFileInfo info(m_strPathName);
    tools->RunTool(id, m_strPathName, m_strPathName.isEmpty() ? QString() : info.absolutePath(), info.fileName());
}

// Saves what is unsaved, runs the optional cleanup on the file, opens or activates the page in the
// code editor, and only then queues the closing of the designer. The cleanup must come before the
// code editor opens the file, or the editor would load the text from before it.
void CCEditView::OnSwitchToCodeEditor()
{
    CDocument* doc = GetDocument();
    if (!doc)
        return;
    // Either sign of a change is enough: IsPageDirty also finds an edit that has not reached the
    // document's flag yet.
    if (doc->IsModified() || IsPageDirty()) {
        if (m_strPathName.isEmpty() ? !OnFileSaveAs() : !SaveToCurrentFile())
            return;
    }
    // A new page that was never edited gets here without a path. There is no file to hand over, so
    // the designer stays open.
    if (m_strPathName.isEmpty())
        return;
    // The save above gives back what the user wrote; the cleaner rewrites the page
    // only when the user has switched "Auto-cleanup after Pagoran" on.
    RunSwitchBackCleanup(m_strPathName);
    CDocTemplate* code = CodeEditorTemplate();
    if (!code)
        return;
    const QString path = m_strPathName;
    try {
        // A page that is already open in the code editor has its window brought forward and is not
        // opened a second time.
        if (CDocument* open = code->FindDocument(path)) {
            if (CView* view = open->GetFirstView())
                if (CMDIChildWnd* child = view->GetParentFrame())
                    child->ActivateFrame();
        } else {
            code->OpenDocumentFile(path, true);
        }
    } catch (const std::exception& e) {
        platform::MessageBox(QString::fromLocal8Bit(e.what()), MB_OK | MB_ICONEXCLAMATION);
    }
    // This view goes with its document: close once the command has returned.
    QPointer<CDocument> guard(doc);
    // The document is also the context object of the queued call, so Qt drops the call if the
    // document is destroyed first.
    QMetaObject::invokeMethod(
        doc, [guard] { if (guard) guard->OnCloseDocument(); }, Qt::QueuedConnection);
}

// ---- formatting and the style bar ----

bool CCEditView::LoadBlockFormats()
{
    if (!m_site)
        return false;
    const QStringList names = m_site->QueryValue(cmp::BLOCK_FORMAT_LIST).toStringList();
    // An empty answer leaves the list as it was. While it is empty, each user of the list asks
    // again, so a request made too early does no lasting harm.
    if (names.isEmpty())
        return false;
    // At most 32 names are kept: of 40, the last 8 are dropped. The order matters, because
    // OnBlockFormat takes a name's position as the offset of its menu id.
    m_blockFormats = names.mid(0, 32);
    return true;
}

void CCEditView::SetBlockFormat(const QString& name)
{
    if (m_blockFormats.isEmpty())
        LoadBlockFormats();
    // The name goes to the component as it is, without a check against the list, so a heading
    // command works even when the list could not be loaded.
    ExecEditCommand(cmp::BLOCK_FORMAT, name);
}

void CCEditView::OnBlockFormat(int id)
{
    if (m_blockFormats.isEmpty())
        LoadBlockFormats();
    // An id of ID_BLOCK_FORMAT_FIRST + 2 runs the third name. An id past the end of the list does
    // nothing.
    const int index = id - ID_BLOCK_FORMAT_FIRST;
    if (index >= 0 && index < m_blockFormats.size())
        ExecEditCommand(cmp::BLOCK_FORMAT, m_blockFormats.at(index));
}

QComboBox* CCEditView::StyleCombo(int id) const
{
    // Every selection report reads the boxes: the window is searched only until
    // they are found.
    QPointer<QComboBox>& box = m_styleCombos[id == ID_STYLE_FONT_NAME ? 0 : id == ID_STYLE_TEXT_STYLE ? 1 : 2];
    if (!box) {
        QWidget* top = window();
        // The box is found by its object name, which must be the decimal text of the command id.
        box = top ? top->findChild<QComboBox*>(QString::number(id)) : nullptr;
    }
    return box;
}

void CCEditView::OnTextStyleChange()
{
    QComboBox* box = StyleCombo(ID_STYLE_TEXT_STYLE);
    // UpdateStyleBar clears a box by setting index -1; that state is no choice and must not be
    // sent to the component.
    if (box && box->currentIndex() >= 0)
        SetBlockFormat(box->currentText());
}

void CCEditView::OnFontNameChange()
{
    QComboBox* box = StyleCombo(ID_STYLE_FONT_NAME);
    if (box && !box->currentText().isEmpty())
        ExecEditCommand(cmp::FONT_NAME, box->currentText());
}

void CCEditView::OnFontSizeChange()
{
    QComboBox* box = StyleCombo(ID_STYLE_FONT_SIZE);
    // Sizes count from 1 and entries from 0, so the first entry sends 1. With nothing selected, -1
    // + 1 gives 0, the same as a missing box, and no command is run.
    const int size = box ? box->currentIndex() + 1 : 0;
    if (size > 0)
        ExecEditCommand(cmp::FONT_SIZE, size);
}

void CCEditView::OnFontColorMenu(int id)
{
    // This menu is never shown; it only turns the id into its colour. It must start at the same
    // first id as the menu from BuildFontColorMenu.
    CColorMenu menu(ID_FONT_COLOR_FIRST);
    ExecEditCommand(cmp::FONT_COLOR, int(menu.GetColor(id)));
}

void CCEditView::OnFontColor()
{
    // The last choice may be missing, in which case the dialog starts at 0. A cancelled dialog
    // returns before the stored colour is touched.
    COLORREF* last = GetLastColorChoice();
    COLORREF chosen = 0;
    if (!ChooseColor(this, last ? *last : 0, true, &chosen))
        return;
    if (last)
        *last = chosen;
    ExecEditCommand(cmp::FONT_COLOR, int(chosen));
}

void CCEditView::SetBackgroundColor(COLORREF color)
{
    if (!m_site || !m_site->IsActive())
        return;
    m_site->RunSync(QStringLiteral("window.__quarnDesigner.background('%1')").arg(BackgroundColorText(color)), 10000);
}

void CCEditView::OnBackgroundColorMenu(int id)
{
    CColorMenu menu(kBackgroundColorFirstId);
    SetBackgroundColor(menu.GetColor(id));
    // The id is kept, not the colour, because BuildBackgroundColorMenu marks its current entry by
    // id.
    LastBackgroundColorId() = id;
}

void CCEditView::OnBackground()
{
    // The dialog starts at white when the page is not active or its background does not parse as a
    // colour.
    COLORREF start = 0xFFFFFF;
    if (m_site && m_site->IsActive()) {
        const QString current = m_site->RunSync(QStringLiteral("window.__quarnDesigner.background()"), 10000).toString();
        COLORREF parsed = 0;
        if (ParseHtmlColor(current, &parsed))
            start = parsed;
    }
    COLORREF chosen = 0;
    if (ChooseColor(this, start, true, &chosen))
        SetBackgroundColor(chosen);
}

void CCEditView::OnBackgroundColor()
{
    COLORREF chosen = 0;
    // Unlike OnBackground, this does not ask the page for its present colour and starts the dialog
    // at 0, black.
    if (ChooseColor(nullptr, 0, false, &chosen))
        SetBackgroundColor(chosen);
}

QMenu* CCEditView::BuildBlockFormatMenu(QWidget* parent)
{
    if (m_blockFormats.isEmpty())
        LoadBlockFormats();
    auto* menu = new CTagMenu(m_blockFormats, int(m_blockFormats.size()), parent);
    const QString current = Snapshot().Value(cmp::BLOCK_FORMAT).toString();
    // The current format comes from the snapshot, but whether the command is enabled is asked of
    // the component now, once for all entries.
    const bool enabled = (QueryEditCommand(cmp::BLOCK_FORMAT) & CMDF_ENABLED) != 0;
    for (QAction* a : menu->actions()) {
        // The id is taken out of the action here so that the lambda holds the number and does not
        // need the action.
        const int id = a->data().toInt();
        a->setCheckable(true);
        a->setChecked(a->text() == current);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [this, id] { OnBlockFormat(id); });
    }
    return menu;
}

QMenu* CCEditView::BuildFontColorMenu(QWidget* parent)
{
    auto* menu = new CColorMenu(ID_FONT_COLOR_FIRST, parent);
    const QVariant value = Snapshot().Value(cmp::FONT_COLOR);
    // No entry is marked when the snapshot has no colour or reports -1. The mask keeps the three
    // colour bytes: 0x010000FF would be looked up as 0x0000FF.
    if (value.isValid() && value.toInt() != -1)
        menu->MarkColor(COLORREF(value.toInt()) & 0xFFFFFF);
    // Its own actions: the ids it shares with the Tools menu never reach the command routing.
    menu->OnChosen([this](int id) { OnFontColorMenu(id); });
    return menu;
}

QMenu* CCEditView::BuildBackgroundColorMenu(QWidget* parent)
{
    auto* menu = new CColorMenu(kBackgroundColorFirstId, parent);
    menu->setTitle(QStringLiteral("Color"));
    // The mark shows the entry last chosen from this menu, whereas the font colour menu marks the
    // colour reported for the selection.
    menu->m_nCurrent = LastBackgroundColorId();
    menu->OnChosen([this](int id) { OnBackgroundColorMenu(id); });
    return menu;
}

void CCEditView::ShowPopup(QMenu* menu)
{
    // popup returns at once while the menu is still open, so the menu cannot be deleted here. It
    // deletes itself on closing, which is why each use builds a new one and no pointer to it may
    // be kept.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

// Brings the three boxes into line with the selection. The state of the font name command decides
// for all of them: disabled greys out all three, and a mixed state empties all three without
// reading the snapshot.
void CCEditView::UpdateStyleBar()
{
    QComboBox* name = StyleCombo(ID_STYLE_FONT_NAME);
    QComboBox* block = StyleCombo(ID_STYLE_TEXT_STYLE);
    QComboBox* size = StyleCombo(ID_STYLE_FONT_SIZE);
    const int flags = QueryEditCommand(cmp::FONT_NAME);
    const bool enabled = (flags & CMDF_ENABLED) != 0;
    for (QComboBox* box : {name, block, size})
        if (box)
            box->setEnabled(enabled);
    auto clear = [](QComboBox* box) {
        if (!box)
            return;
        // Index -1 deselects the entry, but an editable box can still show typed text, which has
        // to be cleared separately.
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->clearEditText();
    };
    if (flags & CMDF_NINCHED) {
        clear(name);
        clear(block);
        clear(size);
        return;
    }
    const CCommandSnapshot& s = Snapshot();
    const QString font = s.Value(cmp::FONT_NAME).toString();
    // The box is set only when its text differs, so repeated reports of the same font leave it
    // alone. MatchFixedString ignores case, and a font that is not in the list leaves the box as
    // it is.
    if (name && !font.isEmpty() && font != name->currentText()) {
        const int index = name->findText(font, Qt::MatchFixedString);
        if (index >= 0)
            name->setCurrentIndex(index);
    }
    const int fontSize = s.Value(cmp::FONT_SIZE).toInt();
    // Size 3 selects index 2. A size of 0 or one beyond the last entry leaves the box unchanged.
    if (size && fontSize > 0 && fontSize <= size->count() && size->currentIndex() != fontSize - 1)
        size->setCurrentIndex(fontSize - 1);
    const QString format = s.Value(cmp::BLOCK_FORMAT).toString();
    if (block && !format.isEmpty() && format != block->currentText()) {
        // Unlike the font name, a block format must match exactly, and one that is not in the list
        // empties the box.
        const int index = block->findText(format, Qt::MatchExactly);
        if (index >= 0)
            block->setCurrentIndex(index);
        else
            clear(block);
    }
}

// ---- inserts ----

bool CCEditView::PasteHTML(const QString& html)
{
    // The tests run in this order: the site must exist before it is used, and InsertHtml is
    // reached only on an editable page.
    return m_site && Snapshot().IsEditable() && m_site->InsertHtml(html);
}

void CCEditView::OnInsertFixed(int id)
{
    // Date and time inserts take the moment the command runs. An id without fixed markup gives an
    // empty text and leaves the page alone.
    const QString markup = FixedInsertMarkup(id, QDateTime::currentDateTime());
    if (!markup.isEmpty())
        PasteHTML(markup);
}

bool CCEditView::CanInsert(int id) const
{
    IHtmlGenerators* generators = GetHtmlGenerators();
    return generators && generators->Provides(id);
}

void CCEditView::OnInsertLayer()
{
    if (IHtmlGenerators* generators = GetHtmlGenerators(); generators && generators->Provides(ID_INSERT_LAYER)) {
        const QByteArray markup = generators->GetNextLayerHTML();
        if (!markup.isEmpty())
            PasteHTML(QString::fromUtf8(markup));
    }
}

void CCEditView::OnInsertAnchor()
{
    IHtmlGenerators* generators = GetHtmlGenerators();
    if (!generators || !generators->Provides(ID_INSERT_ANCHOR))
        return;
    QString name;
    // Cancel and an empty name end the command alike, before any markup is asked for.
    if (!AskForText(this, QStringLiteral("Insert New Anchor"), QString(), &name, QStringLiteral("Anchor &name:")) ||
        name.isEmpty())
        return;
    PasteHTML(QString::fromUtf8(generators->GetAnchorHTML(name.toUtf8())));
}

void CCEditView::OnInsertDialog(int id)
{
    IHtmlGenerators* generators = GetHtmlGenerators();
    if (!generators || !generators->Provides(id))
        return;
    QByteArray markup;
    switch (id) {
    case ID_INSERT_TABLE: markup = generators->RunTableDialog(QByteArray(), this); break;
    case ID_INSERT_SYMBOL: markup = generators->RunSymbolDialog(this); break;
    case ID_INSERT_IMAGE: markup = generators->GetImageHTML(this, m_strPathName); break;
    // The table, symbol and image have calls of their own; every other id mapped to this handler
    // is treated as a form element and passed on by its id.
    default: markup = generators->RunFormDialog(id, this); break;
    }
    if (!markup.isEmpty())
        PasteHTML(QString::fromUtf8(markup));
}

void CCEditView::OnInsertMedia(int id)
{
    IHtmlGenerators* generators = GetHtmlGenerators();
    if (!generators || !generators->Provides(id))
        return;
    // Any id other than sound, video and flash counts as Shockwave, so a new media command needs
    // its own branch here.
    const IHtmlGenerators::MediaKind kind = id == ID_INSERT_SOUND   ? IHtmlGenerators::Sound
                                            : id == ID_INSERT_VIDEO ? IHtmlGenerators::Video
                                            : id == ID_INSERT_FLASH ? IHtmlGenerators::Flash
                                                                    : IHtmlGenerators::Shockwave;
    const QString link = generators->SelectMediaFile(kind, this, m_strPathName);
    if (link.isEmpty())
        return;
    QString markup;
    // The generators build the markup for sound and video themselves; for Flash and Shockwave it
    // comes from a template in the string table with the link filled in.
    if (kind == IHtmlGenerators::Sound || kind == IHtmlGenerators::Video)
        markup = QString::fromUtf8(generators->GetMediaHTML(link));
    else
        markup = PluginMarkup(LoadStr(kind == IHtmlGenerators::Flash ? IDS_FLASH_TEMPLATE : IDS_SHOCKWAVE_TEMPLATE), link);
    if (!markup.isEmpty())
        PasteHTML(markup);
}

// The file chosen in the Resource Manager, linked from the page.
void CCEditView::OnInsertResource(int id)
{
    IResourceManager* resources = FrameRoles().resourceManager;
    IHtmlGenerators* generators = GetHtmlGenerators();
    if (!resources || !generators)
        return;
    const QString file = resources->GetSelectedResource();
    if (file.isEmpty())
        return;
    // The link is worked out against the page's folder, which is empty for a page without a file.
    // An empty link ends the command.
    const QString link = generators->ResolveResourcePath(GetDocumentFolder(), file);
    if (link.isEmpty())
        return;
    QString markup;
    if (id == ID_INSERT_RESOURCE_IMAGE)
        markup = QString::fromUtf8(generators->GetResourceImageHTML(this, m_strPathName, link, file));
    else if (id == ID_INSERT_RESOURCE_MEDIA)
        markup = QString::fromUtf8(generators->GetMediaHTML(link));
    else
        markup = PluginMarkup(LoadStr(IDS_SHOCKWAVE_TEMPLATE), link);
    if (!markup.isEmpty())
        PasteHTML(markup);
}

void CCEditView::OnInsertScript()
{
    // The script call at the end uses the site directly, without the test that PasteHTML makes, so
    // a missing site has to be caught here.
    if (!m_site)
        return;
    CInsertScriptDlg dialog(this);
    if (dialog.DoModal() != IDOK || dialog.GetText().isEmpty())
        return;
    const int kind = dialog.GetKind();
    // Text of any other kind is pasted as it stands and replaces the selection. JavaScript and
    // VBScript are wrapped first and appended to the selection's parent, which leaves the
    // selection in place.
    if (kind != insdlg::kScriptJavaScript && kind != insdlg::kScriptVBScript) {
        PasteHTML(dialog.GetText());
        return;
    }
    // This route does not pass through PasteHTML, so it has to make the same test for an editable
    // page itself.
    if (!Snapshot().IsEditable())
        return;
    const QString block = WrapScriptMarkup(kind == insdlg::kScriptVBScript, dialog.GetText());
    m_site->RunSync(QStringLiteral("window.__quarnDesigner.appendToSelectionParent(%1)").arg(ScriptString(block)), 10000);
}
