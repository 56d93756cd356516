/*
 * Builds the program's main window and ties its parts together. Create does the work in a fixed
 * order: it publishes the frame and its roles, builds menus, bars and panes, loads the settings
 * and the workspace, then maps the commands and starts the timers. After that, status texts, pane
 * lookups and style bar queries go through the small methods below, and eventFilter handles the
 * lock keys, a delayed child activation and the first paint. The destructor takes back what Create
 * published.
 */
#include "shell/ui/mainframe.h"
#include "shell/shell_ids.h"
#include "shell/ui/buildlist.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/efileslist.h"
#include "shell/ui/pageviewercommands.h"
#include "shell/ui/quickhelp.h"
#include "shell/ui/resourcebrowser.h"
#include "shell/ui/sendmail.h"
#include "shell/ui/tabbeddocuments.h"
#include "shell/ui/treefilectrl.h"
#include "shell/ui/panes.h"
#include "shell/ui/lockkeys.h"
#include "shell/ui/stylebar.h"

#include "editor/editor_ids.h"
#include "editor/editorconfig.h"
#include "editor/editorsettings.h"
#include "editor/printsettings.h"
#include "editor/ui/customizeeditorpage.h"
#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/output.h"
#include "langtools/langtools_ids.h"
#include "langtools/scriptprefix.h"
#include "langtools/ui/codeviewscriptsite.h"
#include "shell/ui/websitesrole.h"
#include "foundation/app/foundation_ids.h"
#include "platform/appfolder.h"
#include "platform/resourcedata.h"
#include "platform/ui/resourceloader.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QSplashScreen>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {
// The message pane: one line cut to the pane's width ("..."), the whole text as its
// tool tip. A label that asked for its text's width would widen the window to a
// long message (an error on a minified line: 32,767 pixels, menus off screen).
class CMessagePane : public QLabel {
public:
    // With the Ignored policy the layout pays no heed to the text's width, and the pane takes just
    // the room it is given.
    explicit CMessagePane(QWidget* parent) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
    }
    // The whole text is kept, so a wider window can show more of it later.
    void SetFullText(const QString& text)
    {
        m_full = text;
        Elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    // With room for 200 pixels, a text of 350 is cut and gets the whole text as its tip; one of
    // 150 is shown whole without a tip. Before the first layout there may be no room at all; the
    // text is then set uncut, and the next resize cuts it.
    void Elide()
    {
        const int room = contentsRect().width() - 2 * margin() - indent();
        const QString shown = fontMetrics().horizontalAdvance(m_full) <= room || room <= 0
                                  ? m_full
                                  : fontMetrics().elidedText(m_full, Qt::ElideRight, room);
        setText(shown);
        setToolTip(shown == m_full ? QString() : m_full);
    }

    QString m_full;
};

// Returns a reference, so that Create and the destructor can assign through it. The pointer is
// null outside the time between the two.
CMainFrame*& TheFrame()
{
    static CMainFrame* frame = nullptr;
    return frame;
}

// Writes to the Output list until the list of the Project pane exists.
class CFrameOutputSink : public IOutputSink {
public:
    void AddLine(const QString& text) override { lines << text; }
    void Clear() override { lines.clear(); }
    QStringList lines;
};

// Collects the lines written while Create is still building the window; Create moves them to the
// real list afterwards.
CFrameOutputSink& OutputStandIn()
{
    static CFrameOutputSink sink;
    return sink;
}
}

CMainFrameHooks& MainFrameHooks()
{
    static CMainFrameHooks hooks;
    return hooks;
}

// Null until Create has begun, even if a frame has already been constructed.
CMainFrame* GetShellMainFrame() { return TheFrame(); }

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    installEventFilter(this);
    // The MDI area is a scroll area and paints on its viewport, so its events must be watched
    // there.
    GetMdiArea()->viewport()->installEventFilter(this);
    m_watcher = std::make_unique<CCordaxFileWatcher>(
        this, [this](unsigned flags, const QString& path) { OnFileChanged(flags, path); });
    // Passed as a query, not as a value: the watcher sees the state of m_options.closing at the
    // time it asks.
    m_watcher->SetClosingQuery([this] { return m_options.closing; });
    m_editorSettings = new CEditorSettingsOwner(this);
}

CMainFrame::~CMainFrame()
{
    // The MDI area belongs to the base class and outlives this class's members. Its signals must
    // not reach a frame whose members are already gone.
    disconnect(GetMdiArea(), nullptr, this, nullptr);
    m_watcher->Stop();
    SaveRecentFiles();
    m_timers.StopAll();
    m_link.Close();
    // Only the published frame withdraws the roles and the output sink. A frame whose Create never
    // ran must not clear those of another.
    if (TheFrame() == this) {
        TheFrame() = nullptr;
        FrameRoles() = CFrameRoles();
        InstallOutputSink(nullptr);
    }
}

// Returns false as soon as a menu, accelerator, toolbar, style bar or status bar cannot be made.
// The steps depend on those before them, so check what a step reads before moving it.
bool CMainFrame::Create()
{
    // Commands without a handler stay enabled and do nothing.
    m_bAutoMenuEnable = false;
    // Published before anything is built, so code reached from the steps below can already find
    // the frame and its roles.
    TheFrame() = this;
    CFrameRoles& roles = FrameRoles();
    roles.activeWindow = this;
    roles.statusBar = this;
    roles.styleBar = this;
    roles.documentFolderList = this;
    roles.fileWatcher = this;
    roles.toolOutput = this;
    roles.errorList = &m_errors;
    InstallWebSitesRole();
    InstallOutputSink(&OutputStandIn());
    if (CWinApp* app = AfxGetApp())
        app->m_pMainWnd = this;

    setWindowTitle(ProgramTitle());

    QPixmap splash(QStringLiteral(":/images/splash.png"));
    // A missing picture or the environment variable, whatever its value, leaves m_splash unset,
    // which the end of this method allows for.
    if (!splash.isNull() && !qEnvironmentVariableIsSet("QUARN_NO_SPLASH")) {
        m_splash = new QSplashScreen(splash);
        m_splash->show();
    }

    QList<platform::AccelData> accel;
    if (!LoadFrameMenu(IDR_CODE_EDITOR) || !platform::LoadAccelResource(IDR_MAINFRAME, accel))
        return false;
    platform::InstallAccelerators(accel, this);

    if (!CreateToolBars())
        return false;
    m_styleBar = new CStyleBar(this);
    if (!m_styleBar->Create())
        return false;
    if (!CreateStatusBar())
        return false;
    CreatePanes();
    // Not set with the other roles above, because GetFunctionsListBox gives null until CreatePanes
    // has run.
    roles.functionsList = GetFunctionsListBox();
    DockBars();
    m_customize = new CCustomizeManager(this);
    m_customize->AddPageFactory(COXCustomizeEditorPage::GetTitle(), COXCustomizeEditorPage::GetTooltip(),
                                [](CMainFrame* frame) { return new COXCustomizeEditorPage(frame->EditorSettings()); });
    // Needs the bars in place, so it stands after DockBars.
    m_customize->LoadToolbarState();
    // Lines written before the Output list existed move into it.
    for (const QString& line : OutputStandIn().lines)
        GetOutputList()->AddLine(line);
    OutputStandIn().lines.clear();
    InstallOutputSink(GetOutputList());
    m_errors.Clear();

    // Everything below that reads theSettings depends on this load: options, editor, printing and
    // completion.
    LoadSettingsFile(GetAppFolder() + QLatin1String(kSettingsFile));
    m_options.Read(theSettings);
    CEditorSettings editorSettings;
    editorSettings.Load(theSettings);
    editorSettings.LoadKeywords(GetAppFolder() + QLatin1String(kKeywordsFile));
    m_editorSettings->Set(editorSettings);
    InstallEditorSettings(m_editorSettings);
    auto* printSettings = new CPrintSettingsOwner(this);
    printSettings->Load(theSettings);
    InstallPrintSettings(printSettings);
    LoadCompletionSwitches(theSettings);
    // Put before every script the script host executes.
    LoadScriptPrefix(GetAppFolder() + QLatin1String(langtools::kScriptPrefixFile));

    // Registration failures are not examined: the companion browser then cannot
    // reach this program, and says so itself.
    if (m_link.Open([this](quint32 code, const QByteArray& text, LinkWindow sender) {
            return OnCopyData(code, text, sender);
        }))
        m_link.Register(QString::fromLatin1(LINK_APP_QUARN), GetAppFolder() + QLatin1String(kProgramFile));

    m_options.ReadOpenExported(theSettings);
    LoadWorkspace();

    MapFrameCommands();
    CPageViewerCommands::Install(this);
    CTreeFileCtrl::Install(this);
    CQuickHelp::Install(this);
    CResourceBrowser::Install(this);
    CTabbedDocuments::Install(this);
    CSendMailCommand::Install(this);
    // Follows the mapping and installing of commands above, so the shortcuts are set up when the
    // commands are in place.
    m_customize->SetUpShortcuts();
    // Timers start last, so that no tick finds a half-built window.
    m_timers.Set(TIMER_STARTUP, 1);
    m_timers.Set(TIMER_CARET, 750);
    m_timers.Set(TIMER_SPELL, 15000);
    if (m_splash)
        m_splash->close();
    delete m_splash;
    return true;
}

// Keeps each bar in m_toolBars under its control id, where DockBars and GetToolBar look it up. The
// first resource that fails to load ends the work with false.
bool CMainFrame::CreateToolBars()
{
    const struct {
        int id, resource;
        const char* title;
    } bars[] = {
        {IDW_TOOLBAR_MAIN, IDR_TOOLBAR_MAIN, "Main Toolbar"},
        {IDW_TOOLBAR_BUILD, IDR_TOOLBAR_BUILD, "Build Toolbar"},
        {IDW_TOOLBAR_HTML_OBJECT, IDR_TOOLBAR_HTML_OBJECT, "HTML Object Toolbar"},
    };
    for (const auto& b : bars) {
        QList<platform::ToolbarButtonData> buttons;
        if (!platform::LoadToolbarResource(b.resource, buttons))
            return false;
        auto* bar = new QToolBar(QString::fromLatin1(b.title), this);
        // Qt's saved window states identify toolbars by object name, so the name must stay the
        // same from run to run.
        bar->setObjectName(QString::number(b.id));
        bar->setIconSize(QSize(16, 16));
        platform::FillToolBar(bar, buttons, this);
        m_toolBars.insert(b.id, bar);
    }
    return true;
}

// Panes are kept in m_statusPanes by indicator id, with 0 for the message. The lock-key panes may
// be absent, so code that looks one up must expect null.
bool CMainFrame::CreateStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QString::number(IDW_STATUS_BAR));
    setStatusBar(m_statusBar);
    auto* message = new CMessagePane(m_statusBar);
    message->setObjectName(QStringLiteral("0"));
    // The stretch gives the message all the width that the permanent panes leave.
    m_statusBar->addWidget(message, 1);
    m_statusPanes.insert(0, message);

    auto* caret = new QLabel(m_statusBar);
    caret->setObjectName(QString::number(ID_INDICATOR_CARET));
    caret->setAlignment(Qt::AlignCenter);
    QString widthText = LoadStr(IDS_CARET_PANE);
    // Without the resource a sample text sets the width. A sample 60 pixels wide with no margin
    // gives a pane of 68.
    if (widthText.isEmpty())
        widthText = QStringLiteral("0000, 000");
    caret->setFixedWidth(caret->fontMetrics().horizontalAdvance(widthText) + 2 * caret->margin() + 8);
    // Fixed both ways, a new position does not lay the status bar and the window out
    // again: it changes with every key.
    caret->setFixedHeight(caret->sizeHint().height());
    m_statusBar->addPermanentWidget(caret);
    m_statusPanes.insert(ID_INDICATOR_CARET, caret);
    AddIndicator(ID_INDICATOR_CARET, caret);

    // The active document's encoding, as decided when it was opened; empty
    // without a code window.
    auto* encoding = new QLabel(m_statusBar);
    encoding->setObjectName(QString::number(ID_INDICATOR_ENCODING));
    encoding->setAlignment(Qt::AlignCenter);
    // A minimum only: an encoding with a longer name may still widen the pane.
    encoding->setMinimumWidth(encoding->fontMetrics().horizontalAdvance(QStringLiteral("Windows-1252")) + 8);
    m_statusBar->addPermanentWidget(encoding);
    m_statusPanes.insert(ID_INDICATOR_ENCODING, encoding);
    AddIndicator(ID_INDICATOR_ENCODING, encoding);
    MapUpdate(ID_INDICATOR_ENCODING, [](CCmdUI* ui) { ui->SetText(QString()); });

    // The lock-key panes only where the keyboard's state can be read: a pane that
    // never changes would tell the user something false.
    if (CanReadLockKeys()) {
        const struct {
            int id;
            const char* text;
        } keys[] = {{ID_INDICATOR_CAPS, "CAP"}, {ID_INDICATOR_NUM, "NUM"}, {ID_INDICATOR_SCRL, "SCRL"}};
        for (const auto& k : keys) {
            auto* pane = new QLabel(m_statusBar);
            pane->setObjectName(QString::number(k.id));
            pane->setAlignment(Qt::AlignCenter);
            pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(QString::fromLatin1(k.text)) + 8);
            // The label is emptied while its lock is off, so its text is kept in a property for
            // UpdateLockKeyPanes to put back.
            pane->setProperty("lockText", QString::fromLatin1(k.text));
            m_statusBar->addPermanentWidget(pane);
            m_statusPanes.insert(k.id, pane);
        }
        UpdateLockKeyPanes();
        // A key release goes to the widget with the focus, in whichever window that is, so the
        // whole application is watched. Where the lock state cannot be read, this filter is not
        // installed.
        qApp->installEventFilter(this);
    }
    return true;
}

// A failed reading leaves the panes as they were. A lock that is off shows an empty pane of the
// same fixed width, so nothing moves.
void CMainFrame::UpdateLockKeyPanes()
{
    LockKeyStates states;
    if (!ReadLockKeys(&states))
        return;
    const std::pair<int, bool> panes[] = {
        {ID_INDICATOR_CAPS, states.caps}, {ID_INDICATOR_NUM, states.num}, {ID_INDICATOR_SCRL, states.scroll}};
    for (const auto& [id, on] : panes)
        if (QLabel* pane = m_statusPanes.value(id))
            pane->setText(on ? pane->property("lockText").toString() : QString());
}

// Clears the message of the previous command, so that it is not taken for the result of the new
// one.
void CMainFrame::OnCommandStarting(int) { SetStatusText(QString()); }

void CMainFrame::OnMenuBarChanged()
{
    // Each document kind's File menu lists the recent files.
    if (auto* app = dynamic_cast<CEditMDIApp*>(AfxGetApp()))
        app->UpdateRecentFileMenu();
    // Create loads the menu before it makes the manager, so there may be none yet.
    if (m_customize)
        m_customize->RefreshKeyHints();
}

void CMainFrame::CreatePanes()
{
    m_infoPane = new CInfoTabBar(this);
    m_projectPane = new CProjTabBar(this);
}

// Uses the bars and panes without checking them, so all of them must have been created. The order
// in the list is the order in which they are added to the top area.
void CMainFrame::DockBars()
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    for (QToolBar* bar : {m_toolBars.value(IDW_TOOLBAR_MAIN), static_cast<QToolBar*>(m_styleBar),
                          m_toolBars.value(IDW_TOOLBAR_BUILD), m_toolBars.value(IDW_TOOLBAR_HTML_OBJECT)}) {
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        addToolBar(Qt::TopToolBarArea, bar);
    }
    addDockWidget(Qt::TopDockWidgetArea, m_infoPane);
    addDockWidget(Qt::TopDockWidgetArea, m_projectPane);
}

QString CMainFrame::ProgramTitle()
{
    const QString title = LoadStr(IDS_APP_TITLE);
    return title.isEmpty() ? QStringLiteral("Quarn") : title;
}

// The qualified name reaches the base class; without it the method would call itself. The same
// holds for GetActiveDocument.
CView* CMainFrame::GetActiveView() { return CMDIFrameWnd::GetActiveView(); }

CDocument* CMainFrame::GetActiveDocument() { return CMDIFrameWnd::GetActiveDocument(); }

void CMainFrame::SetStatusText(const QString& text)
{
    if (QLabel* pane = m_statusPanes.value(0)) {
        // One line: a message of several lines (a syntax error) would make the bar grow.
        QString line = text;
        // The pair goes first, so that "a\r\nb" becomes "a b" with one space and not two.
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // The cast holds because CreateStatusBar puts a CMessagePane under 0. Another kind of
        // label there would break it.
        static_cast<CMessagePane*>(pane)->SetFullText(line);
        // Painted at once, so the message is seen even if long work follows before the event loop
        // runs again.
        pane->repaint();
    }
}

// This and the two list getters below give null until CreatePanes has made the panes.
CBuildList* CMainFrame::GetOutputList() const { return m_projectPane ? m_projectPane->GetOutputList() : nullptr; }

CBuildList* CMainFrame::GetFunctionsListBox() const { return m_infoPane ? m_infoPane->GetFunctionsList() : nullptr; }

CEFilesList* CMainFrame::GetDocDirList() const { return m_infoPane ? m_infoPane->GetDocDirList() : nullptr; }

void CMainFrame::ShowOutputTab()
{
    if (m_projectPane)
        m_projectPane->ShowOutput();
}

// False means that the active view has no script host and nothing was run. True says only that the
// script was handed over, not how it ended.
bool CMainFrame::RunToolFilterScript(const QByteArray& text, const QString& path)
{
    CView* view = GetActiveView();
    if (!CCodeViewScriptSite::HostOf(view))
        return false;
    RunScriptInView(view, true, &text, &path, false);
    return true;
}

// An empty text stands both for a missing style bar and for a box with nothing chosen.
QString CMainFrame::GetStyleBarFontName()
{
    QComboBox* c = m_styleBar ? m_styleBar->FontName() : nullptr;
    return c && c->currentIndex() >= 0 ? c->currentText() : QString();
}

// Gives -1 both without a style bar and without a choice.
int CMainFrame::GetStyleBarBlockFormatIndex()
{
    QComboBox* c = m_styleBar ? m_styleBar->BlockFormat() : nullptr;
    return c ? c->currentIndex() : -1;
}

QString CMainFrame::GetStyleBarBlockFormat()
{
    QComboBox* c = m_styleBar ? m_styleBar->BlockFormat() : nullptr;
    return c && c->currentIndex() >= 0 ? c->currentText() : QString();
}

// Counts from 1: the first entry, index 0, gives 1, while no choice (-1) and no style bar both
// give 0.
int CMainFrame::GetStyleBarFontSize()
{
    QComboBox* c = m_styleBar ? m_styleBar->FontSize() : nullptr;
    return c ? c->currentIndex() + 1 : 0;
}

// The style bar is a member of its own and not in m_toolBars, so it needs its own case. An unknown
// id gives null.
QToolBar* CMainFrame::GetToolBar(int controlId) const
{
    if (controlId == IDW_STYLE_BAR)
        return m_styleBar;
    return m_toolBars.value(controlId);
}

// Empty while the link is closed, as when Open failed in Create.
QString CMainFrame::GetLinkEndpoint() const { return m_link.IsOpen() ? LinkEndpointPath(m_link.Window()) : QString(); }

void CMainFrame::BringWindowForward()
{
    // Only a minimized window is restored; showNormal() on a maximized one would shrink it.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void CMainFrame::OnIdle()
{
    CMDIFrameWnd::OnIdle();
    // Unset until Create has reached the style bar.
    if (m_styleBar)
        m_styleBar->OnUpdateCmdUI();
}

// Serves as filter for the frame, the MDI viewport and, with readable lock keys, the whole
// application. The frame's own events can then arrive twice, so the two one-time actions below
// clear their trigger before they act.
bool CMainFrame::eventFilter(QObject* watched, QEvent* e)
{
    // The lock keys change with their own keys in any window of the program (and
    // elsewhere while it was inactive). Each reading asks the display server: a window
    // coming forward tells every widget in it, and a key travels up the parents of the
    // widget it reaches, so only a window itself and the lock keys ask.
    if (watched->isWidgetType()) {
        if (e->type() == QEvent::WindowActivate && static_cast<QWidget*>(watched)->isWindow())
            UpdateLockKeyPanes();
        else if (e->type() == QEvent::KeyRelease && IsLockKey(static_cast<QKeyEvent*>(e)->key()))
            UpdateLockKeyPanes();
    }
    if (watched == this && e->type() == QEvent::WindowActivate && m_activateOnWindowActivation) {
        CMDIChildWnd* child = m_activateOnWindowActivation;
        // Cleared before the call, because activating the child can bring further activation
        // events through this filter.
        m_activateOnWindowActivation.clear();
        child->ActivateFrame();
    }
    if (e->type() == QEvent::Paint && m_firstPaint) {
        // Run after this paint has reached the screen.
        auto callback = std::move(m_firstPaint);
        // A moved-from callable need not be empty, so it is reset explicitly; otherwise the next
        // paint could run it again.
        m_firstPaint = nullptr;
        QTimer::singleShot(0, this, callback);
    }
    // None of the cases above consumes the event; the base class decides whether it goes on.
    return CMDIFrameWnd::eventFilter(watched, e);
}

// One local file among the dragged items is enough. Otherwise the proposal is not accepted, and
// the drag is refused.
void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile()) {
            e->acceptProposedAction();
            return;
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    QStringList files;
    // Other addresses are passed over: two files and a web link dropped together open the two
    // files.
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty())
        return;
    e->acceptProposedAction();
    // The drop usually comes from another program's window, so this one comes forward before the
    // files open.
    BringWindowForward();
    if (CEditMDIApp* app = GetEditApp())
        for (const QString& f : files)
            app->OpenDocumentFile(f);
}
