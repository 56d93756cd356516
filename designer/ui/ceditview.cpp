/*
 * Connects the page designer's window to the component that edits the page. The constructor turns
 * the route table into command and update handlers; a forwarded command is looked up, given its
 * argument, sent to the site and followed by a refresh of the modified flag and style bar. The
 * first OnInitialUpdate creates the site and loads the page, and until that succeeds m_strPathName
 * stays empty. Reports come back as site signals and leave their state in the snapshot that the
 * update handlers read. Saving goes through the site too, with the file watch lifted around the
 * write.
 */
#include "designer/ui/ceditview.h"
#include "designer/designer_ids.h"
#include "designer/designeroptions.h"
#include "designer/ui/designerdialogs.h"
#include "designer/ui/designeroptionssheet.h"
#include "designer/ui/designsite.h"

#include "editor/htmlgenerators.h"
#include "foundation/app/resstrings.h"
#include "foundation/app/frameroles.h"
#include "platform/afxres.h"
#include "platform/prompt.h"
#include "platform/ui/document.h"
#include "platform/ui/mdiframe.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <QWebEngineView>

using namespace designer;

namespace {
constexpr int IDS_APP_TITLE = 57344;

// The main frame's status bar, when there is a main frame.
void ShowStatus(const QString& text)
{
    if (IStatusBar* bar = FrameRoles().statusBar)
        bar->SetStatusText(text);
}

// Goes by the last suffix in any letter case and does not open the file: "photo.PNG" passes,
// "photo.png.txt" and a name without a suffix do not.
bool IsImageFile(const QString& path)
{
    static const QStringList kinds{QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("svg"),
                                   QStringLiteral("webp")};
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

// Shows a dialog that edits two numbers, starting from the caller's values. They are written back
// only on acceptance, so a cancelled dialog leaves x and y as they were.
template <typename Dialog>
bool RunPairDialog(int* x, int* y)
{
    Dialog dialog(QApplication::activeWindow());
    dialog.m_nX = *x;
    dialog.m_nY = *y;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    *x = dialog.m_nX;
    *y = dialog.m_nY;
    return true;
}
}

// The main frame's file watcher, when there is a main frame.
void CCEditView::WatchPage(const QString& path, bool add)
{
    if (IFileWatcher* watcher = FrameRoles().fileWatcher)
        watcher->WatchFile(path, add);
}

// One function object shared by all the views, handed out by reference so that it can be replaced.
// It may be empty: BuildArgument and OnUpdateEditCommand test it before relying on it.
CCEditView::PairDialog& CCEditView::MoveObjectDialog()
{
    static PairDialog dialog = RunPairDialog<CNudgeDlg>;
    return dialog;
}

CCEditView::PairDialog& CCEditView::SetGridDialog()
{
    static PairDialog dialog = RunPairDialog<CAlignDlg>;
    return dialog;
}

CCEditView::CCEditView(QWidget* parent) : CView(parent)
{
    SetCommandContext(CommandContext::DesignerView);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (const RouteEntry& entry : RouteTable()) {
        switch (entry.handler) {
        case Handler::Forward:
            MapCommandRange(entry.first, entry.last, [this](int id) { OnEditCommand(id); });
            break;
        // The loop maps no command for these entries; they can still get an update handler below.
        case Handler::View:
            break;
        case Handler::Pending:
            // Answered here so that no other window acts on them while the designer is active.
            MapCommandRange(entry.first, entry.last, [](int) {});
            break;
        }
        // Component updates go through OnUpdateEditCommand, which also greys out a command whose
        // dialog is absent. Other entries are evaluated directly, and a View entry with
        // Update::None gets no update handler.
        if (entry.handler == Handler::Forward && entry.update == Update::Component)
            MapUpdateRange(entry.first, entry.last, [this](CCmdUI* ui) { OnUpdateEditCommand(ui); });
        else if (entry.handler == Handler::Pending || entry.update != Update::None)
            MapUpdateRange(entry.first, entry.last, [this](CCmdUI* ui) {
                // Check mark and enabled state are set independently: a part the evaluation did
                // not set is left alone on the item.
                const CommandState state = EvaluateUpdate(ui->m_nID, Snapshot(), Facts());
                if (state.checkSet)
                    ui->SetCheck(state.check);
                if (state.enableSet)
                    ui->Enable(state.enabled);
            });
    }
    MapCommand(ID_VIEW_TAGS, [this] { OnViewTags(); });
    MapCommand(ID_DESIGNER_OPTIONS, [this] { OnDesignerOptions(); });
    // One designer window a page: each window edits its own copy of the page, and
    // a save writes only one of them, so a second window's edits would be lost.
    // Window > New Window is greyed out; run anyway, it shows this window.
    MapUpdate(afx::ID_WINDOW_NEW, [](CCmdUI* ui) { ui->Enable(false); });
    MapCommand(afx::ID_WINDOW_NEW, [this] {
        if (CMDIChildWnd* frame = GetParentFrame())
            frame->ActivateFrame();
    });
    MapViewCommands();
}

CCEditView::~CCEditView()
{
    // The engine's print worker may still paint into an unfinished job's printer:
    // that printer is left to it rather than freed under it.
    m_printer = nullptr;
    WatchPage(m_strPathName, false);
    if (m_site)
        m_site->Close();
}

QWebEngineView* CCEditView::GetWebView() const { return m_site ? m_site->GetWebView() : nullptr; }

// Callers get a valid reference even before the site exists or while it is inactive: the empty
// snapshot is static and outlives the call.
const CCommandSnapshot& CCEditView::Snapshot() const
{
    static const CCommandSnapshot empty;
    return m_site && m_site->IsActive() ? m_site->Snapshot() : empty;
}

ViewFacts CCEditView::Facts() const
{
    ViewFacts facts;
    facts.pathEmpty = m_strPathName.isEmpty();
    facts.pageUsesWebMenu = m_site && m_site->PageUsesWebMenu();
    const QString folder = GetDocumentFolder();
    // The folder already ends in a slash, so the name is simply appended. The disk is asked on
    // each call, so a file added or removed while the page is open is noticed.
    facts.folderHasWebMenu = !folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("webmenu.js"));
    facts.tagsShown = TheDesignerOptions().m_bGlyphsAllTags != 0;
    return facts;
}

// Gives the folder with a closing slash, "/site/" for "/site/a.htm". The result is empty when the
// page has no path or its file does not exist, and callers take that as having no folder to work
// from.
QString CCEditView::GetDocumentFolder() const
{
    const QFileInfo info(m_strPathName);
    if (m_strPathName.isEmpty() || !info.isFile())
        return QString();
    return info.absolutePath() + QLatin1Char('/');
}

void CCEditView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (!m_bInitialised) {
        // Set before the attempt, so a later initial update does not build a second site, even
        // when the first attempt failed.
        m_bInitialised = 1;
        const QString path = GetDocument() ? GetDocument()->GetPathName() : QString();
        if (!CreateEditingSite(path)) {
            platform::MessageBox(QStringLiteral("Path Name Invalid"), MB_OK | MB_ICONEXCLAMATION, QStringLiteral("Error"));
            platform::MessageBox(QDir::toNativeSeparators(path), MB_OK | MB_ICONEXCLAMATION, QStringLiteral("Error"));
            if (CMDIChildWnd* frame = GetParentFrame()) {
                QPointer<CMDIChildWnd> guard(frame);
                // The close is queued because this view is still inside its own initial update and
                // belongs to the frame being closed. The guard covers a frame that is gone by the
                // time the call runs.
                QMetaObject::invokeMethod(
                    frame, [guard] { if (guard) guard->close(); }, Qt::QueuedConnection);
            }
            return;
        }
    }
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->ShowWindow(afx::SW_SHOWMAXIMIZED);
    RebuildToolsMenu();
}

bool CCEditView::CreateEditingSite(const QString& path)
{
    // The signals and the drop handler are connected before Create, so reports made during the
    // load reach the view. A title request arriving that early finds m_strPathName still empty and
    // does nothing.
    m_site = std::make_unique<CSite>(this);
    connect(m_site.get(), &CSite::snapshotChanged, this, &CCEditView::OnSnapshot);
    connect(m_site.get(), &CSite::statusText, this, [](const QString& text) { ShowStatus(text); });
    connect(m_site.get(), &CSite::titleRequested, this, &CCEditView::OnTitleRequest);
    connect(m_site.get(), &CSite::contextMenuRequested, this, &CCEditView::ShowContextMenu);
    m_site->SetDropHandler([this](const QStringList& files) { return OnDropFiles(files); });
    m_site->CreateComponent();
    if (QWebEngineView* web = m_site->GetWebView())
        setFocusProxy(web);
    // The window shows before the page goes in: the engine lays a hidden page out
    // at a make-do size and, for a large page, spends as long again laying it out
    // at the size it is shown at.
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->ShowWindow(afx::SW_SHOWMAXIMIZED);
    // Every load, good or not, asks for the page to be watched.
    const bool created = m_site->Create(path, GetFilterFlags(TheDesignerOptions()));
    WatchPage(path, true);
    if (!created)
        return false;
    // Set only after a successful load and before the options go out. From here on title requests,
    // the folder and the command facts have a page to refer to.
    m_strPathName = path;
    ApplyDesignerOptions();
    return true;
}

int CCEditView::QueryEditCommand(int component) const { return m_site ? m_site->QueryStatus(component) : 0; }

// A prompting command without an argument goes to RunPromptedCommand; one that already has a valid
// argument is sent straight to the site. Without a site the result is false.
bool CCEditView::ExecEditCommand(int component, const QVariant& input, bool prompt)
{
    if (!m_site)
        return false;
    if (prompt && !input.isValid())
        return RunPromptedCommand(component);
    return m_site->Exec(component, input);
}

// False means that the command must not run: the dialog was cancelled or there is none.
// ArgKind::None succeeds and leaves the argument invalid.
bool CCEditView::BuildArgument(const CommandRow& row, QVariant* argument)
{
    switch (row.arg) {
    case ArgKind::None:
        return true;
    case ArgKind::Unidirectional: {
        // The view keeps the on/off state itself: with m_bUnidirectional at 0 the command is sent
        // true and 1 is stored, and the next call sends false and stores 0.
        const bool wasOff = m_bUnidirectional == 0;
        m_bUnidirectional = wasOff ? 1 : 0;
        *argument = wasOff;
        return true;
    }
    case ArgKind::MoveObject: {
        // The offset starts at 0, 0 each time, unlike the grid below, which starts from the last
        // accepted values.
        int x = 0, y = 0;
        if (!MoveObjectDialog() || !MoveObjectDialog()(&x, &y))
            return false;
        *argument = QVariantList{x, y};
        return true;
    }
    case ArgKind::SetGrid: {
        // The dialog works on copies, so cancelling keeps the stored grid.
        int x = m_nGridX, y = m_nGridY;
        if (!SetGridDialog() || !SetGridDialog()(&x, &y))
            return false;
        m_nGridX = x;
        m_nGridY = y;
        *argument = QVariantList{x, y};
        return true;
    }
    }
    return false;
}

void CCEditView::OnEditCommand(int id)
{
    // A negative component number marks an id with no component command behind it.
    const CommandRow row = LookupCommand(id);
    if (row.component < 0)
        return;
    QVariant argument;
    if (row.hasArg && !BuildArgument(row, &argument))
        return;
    const bool ran = ExecEditCommand(row.component, argument, row.prompt);
    // Only the prompting commands report a failure; the component offers none of
    // their dialogs, so they stay greyed out and never get here.
    Q_UNUSED(ran);
    // Brings the modified mark and the style bar up to date at once, without waiting for the
    // component's next report.
    OnSnapshot();
}

void CCEditView::OnUpdateEditCommand(CCmdUI* ui)
{
    const int id = ui->m_nID;
    const CommandRow row = LookupCommand(id);
    if (row.component >= 0) {
        const CommandState state = EvaluateUpdate(id, Snapshot(), Facts());
        if (state.checkSet)
            ui->SetCheck(state.check);
        if (state.enableSet)
            ui->Enable(state.enabled);
        // Until their dialogs exist the two commands that need one stay greyed out.
        if ((row.arg == ArgKind::MoveObject && !MoveObjectDialog()) || (row.arg == ArgKind::SetGrid && !SetGridDialog()))
            ui->Enable(false);
    }
}

void CCEditView::OnSnapshot()
{
    // The component reports a change of content once; the document is then modified
    // until it is saved or reloaded.
    if (!m_site || !m_site->IsActive() || !GetDocument())
        return;
    // The document's own flag: asking the component from inside its report would wait on itself.
    if (m_site->Snapshot().IsDirty() && !GetDocument()->CDocument::IsModified())
        MarkModified();
    if (IsActiveDesigner())
        UpdateStyleBar();
}

bool CCEditView::IsActiveDesigner() const
{
    // The style bar belongs to the active window only.
    IActiveWindow* active = FrameRoles().activeWindow;
    // With no active-window role registered, this view counts as the active one.
    return !active || active->GetActiveView() == this;
}

void CCEditView::MarkModified()
{
    CDocument* doc = GetDocument();
    if (!doc || doc->CDocument::IsModified())
        return;
    doc->SetModifiedFlag(true);
    doc->UpdateModifiedMark();
}

void CCEditView::OnTitleRequest()
{
    CDocument* doc = GetDocument();
    const QFileInfo info(m_strPathName);
    if (!doc || info.fileName().isEmpty())
        return;
    const QString title = info.fileName();
    // Repeated requests with an unchanged title are dropped. After a reload the same title is set
    // again.
    if (title != m_strLastTitle || m_bReloaded) {
        m_strLastTitle = title;
        doc->SetTitle(title);
        doc->UpdateModifiedMark();
        // Each OnViewTags call flips the tags option and sends all the designer options to the
        // component. The pair gives the reloaded page its settings and brings the option back to
        // where it was.
        if (m_bReloaded) {
            OnViewTags();
            OnViewTags();
        }
    }
}

// The component holds these settings for the loaded page, so they are sent again after loading,
// after toggling the tags and after the options sheet is accepted.
void CCEditView::ApplyDesignerOptions()
{
    const CDesignerOptions& options = TheDesignerOptions();
    ExecEditCommand(cmp::ACTIVATE_DTCS, options.m_bActivateDtcs != 0);
    ExecEditCommand(cmp::ACTIVATE_ACTIVEX, options.m_bActivateActiveX != 0);
    ExecEditCommand(cmp::ACTIVATE_APPLETS, options.m_bActivateApplets != 0);
    ExecEditCommand(cmp::SHOW_DETAILS, options.m_bGlyphsAllTags != 0);
    ExecEditCommand(cmp::SHOW_BORDERS, options.m_bShowZeroBorders != 0);
}

void CCEditView::OnViewTags()
{
    TheDesignerOptions().ToggleTags();
    ApplyDesignerOptions();
}

void CCEditView::OnDesignerOptions()
{
    CDesignerOptionsSheet sheet(TheDesignerOptions(), LoadStr(IDS_APP_TITLE));
    if (platform::Prompt().ExecDialog(sheet) == QDialog::Accepted)
        ApplyDesignerOptions();
}

// Asks the site itself rather than the last snapshot, which may not yet show a very recent edit.
// CCEditDoc::SaveModified relies on this before closing.
bool CCEditView::IsPageDirty() { return m_site && m_site->IsDirty(); }

// An empty path saves to the page's current file; another path is a Save As. On failure,
// CCEditDoc::OnSaveDocument takes an empty error text to mean that the user declined.
bool CCEditView::SavePage(const QString& path, QString* error)
{
    if (!m_site) {
        if (error)
            *error = QStringLiteral("The page is not loaded.");
        return false;
    }
    const QString watched = m_site->GetCurFile();
    // The watch is lifted during the write so that the designer's own save is not taken for a
    // change from outside. It is restored whether or not the save worked.
    WatchPage(watched, false);
    const bool saved = m_site->Save(path, error);
    WatchPage(watched, true);
    // After a Save As from a.htm to b.htm, the watch just restored on a.htm is dropped, the site's
    // new file becomes the view's path, and b.htm is watched instead. A failed save keeps the old
    // path and its watch.
    if (saved && !path.isEmpty() && path != m_strPathName) {
        WatchPage(watched, false);
        m_strPathName = m_site->GetCurFile();
        WatchPage(m_strPathName, true);
    }
    return saved;
}

void CCEditView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    struct Item {
        int id;
        const char* text;
    };
    const Item items[] = {{ID_EDIT_UNDO, "&Undo"}, {ID_EDIT_REDO, "&Redo"}, {0, nullptr},
                          {ID_EDIT_CUT, "Cu&t"},   {ID_EDIT_COPY, "&Copy"}, {ID_EDIT_PASTE, "&Paste"},
                          {0, nullptr},            {ID_SELECT_ALL, "Select &All"}};
    for (const Item& item : items) {
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        action->setObjectName(QString::number(item.id));
        // Each entry gets its state from the same handler as the main commands, so the menu cannot
        // disagree with them. Choosing an entry runs OnEditCommand.
        CCmdUI ui(item.id);
        OnUpdateEditCommand(&ui);
        ui.ApplyTo(action);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] { OnEditCommand(id); });
    }
    menu.exec(globalPos);
}

// All or nothing: the HTML is collected first and inserted in one call, so a single file that is
// not an image refuses the whole drop and leaves the page untouched.
bool CCEditView::OnDropFiles(const QStringList& files)
{
    if (!Snapshot().IsEditable())
        return false;
    const QString folder = GetDocumentFolder();
    QString html;
    for (const QString& file : files) {
        if (!IsImageFile(file))
            return false;
        // For a page in /site/pages/, the image /site/img/b.png becomes ../img/b.png. Without a
        // page folder there is nothing to be relative to, so a full file URL is used.
        const QString src = folder.isEmpty() ? QUrl::fromLocalFile(file).toString() : QDir(folder).relativeFilePath(file);
        // Escaping keeps a quote or ampersand in a file name from ending or altering the src
        // attribute.
        html += QStringLiteral("<img src=\"%1\">").arg(src.toHtmlEscaped());
    }
    return m_site->InsertHtml(html);
}
