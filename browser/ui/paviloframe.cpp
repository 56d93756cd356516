/*
 * Builds the browser's main window around one web view and routes commands through both. Menu
 * items, toolbar buttons and shortcuts with the same id share one QAction; a trigger goes through
 * ExecuteCommand to OnCmdMsg, which asks the view before the frame's own maps. The same route
 * answers the timer that refreshes enabled and checked states. The order in Create matters: the
 * toolbar's drop-down buttons take menus made by BuildMenus, and the favourites' addresses must be
 * known before their menu is filled. Closing takes two passes through closeEvent, with a message
 * to Quarn and a delay between them.
 */
#include "browser/ui/paviloframe.h"
#include "browser/ui/oskadiview.h"

#include "browser/browser_ids.h"
#include "browser/favorites.h"
#include "foundation/app/foundation_ids.h"
#include "platform/appfolder.h"
#include "platform/prompt.h"
#include "platform/resourcedata.h"
#include "platform/stringtable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace {
// Dynamic property that carries an action's command id; the font drop-down reads it back to learn
// which command to update.
const char kCommandIdProperty[] = "commandId";

// An id the string table lacks gives an empty string, so callers need no null check.
QString Text(int id)
{
    const QString* s = platform::FindString(id);
    return s ? *s : QString();
}

// Kind and id form the resource name: "menu" with id 5 reads menus/menu_5.txt, and accelerators
// lie in the same folder under "accel". A resource that cannot be opened gives empty bytes.
QByteArray ResourceText(const char* kind, int id)
{
    QFile f(QStringLiteral(":/pavilo/menus/%1_%2.txt").arg(QLatin1String(kind)).arg(id));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

void LoadPaviloStrings()
{
    platform::FindString(0); // the shared table first, so that Pavilo's own texts win
    QFile f(QStringLiteral(":/pavilo/strings/pavilo.txt"));
    if (f.open(QIODevice::ReadOnly))
        platform::AddStringTableText(f.readAll());
}

namespace pavilo {

// The handlers use m_view and the bars, which are null until Create has run, so no command may be
// executed before that.
CMainFrame::CMainFrame()
{
    SetCommandContext(CommandContext::Pavilo);
    MapCommand(ID_APP_ABOUT, [this] { OnAbout(); });
    MapCommand(ID_FILE_CLOSE, [this] { close(); });
    MapCommand(ID_ADDRESS_ENTER, [this] { OnAddressEntered(); });
    // The id range can be wider than the list of favourites, so the index is checked: with three
    // addresses, ID_FAVORITE_FIRST + 2 navigates and + 3 does nothing.
    MapCommandRange(ID_FAVORITE_FIRST, ID_FAVORITE_LAST, [this](int id) {
        if (id - ID_FAVORITE_FIRST < m_favoriteAddresses.size())
            m_view->Navigate(FavoriteAddress(id));
    });
    // These do nothing on purpose: UpdateCommands enables an action without an update handler only
    // if something handles its command, so the empty handlers keep the two drop-down buttons
    // usable.
    MapCommand(ID_FAVORITES_DROPDOWN, [] {});
    MapCommand(ID_FONT_DROPDOWN, [] {});
    MapCommand(ID_VIEW_TOOLBAR, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    // isVisibleTo tells whether the bar would show along with the window, so the check mark stays
    // right while the window itself is hidden.
    MapUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { ui->SetCheck(m_toolBar->isVisibleTo(this)); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    MapUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(statusBar()->isVisibleTo(this)); });
}

// Covers a frame destroyed without the final pass of closeEvent. After a normal close this is the
// second call, so Close must bear being repeated.
CMainFrame::~CMainFrame() { m_link.Close(); }

bool CMainFrame::Create(const QString& commandLinePage)
{
    setWindowTitle(Text(IDS_PAVILO_TITLE));
    m_view = new COskadiView(this);
    setCentralWidget(m_view);
    // The page starts loading as soon as the view exists: the engine reads it while the
    // window's bars, the favourites and the link are built. The load can only finish
    // from the event loop, after the link below is open.
    m_view->OnInitialUpdate(commandLinePage);
    BuildMenus();
    BuildToolBar();
    BuildAddressBar();
    BuildStatusBar();
    // Makes up for a start signalled while m_animation was still null.
    if (m_view->page()->isLoading())
        StartAnimation();
    // Sized to its bars alone the window would leave the page a strip; it opens over
    // most of the screen, as a new top-level window does on Windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * 3 / 4);

    m_favoriteAddresses.clear();
    QList<FavoriteItem> favorites;
    // Ids and addresses run in step: the address of command ID_FAVORITE_FIRST + n stands at index
    // n, which FavoriteAddress and the range handler rely on.
    BuildFavorites(FavoritesFolder(), ID_FAVORITE_FIRST, 0, favorites, m_favoriteAddresses);
    FillFavorites(m_favoritesMenu, favorites);

    // Quarn finds Pavilo through the link; without it the program still browses.
    if (m_link.Open([this](quint32 code, const QByteArray& text, LinkWindow sender) {
            return OnCopyData(code, text, sender);
        }))
        m_link.Register(QLatin1String(LINK_APP_PAVILO), QCoreApplication::applicationFilePath());

    // Polls the command states four times a second, so that buttons and shortcuts follow the page
    // without a notice for each change.
    m_idleTimer = new QTimer(this);
    connect(m_idleTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
    m_idleTimer->start(250);
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QString::number(PAVILO_TIMER_CLOSE));
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setTimerType(Qt::PreciseTimer); // a coarse timer may end the window early
    connect(m_closeTimer, &QTimer::timeout, this, [this] {
        // Has to be set before close(), or closeEvent would refuse this close as well.
        m_closeNow = true;
        close();
    });

    return true;
}

// An id below the range or past the last favourite gives an empty string.
QString CMainFrame::FavoriteAddress(int command) const
{
    const int index = command - ID_FAVORITE_FIRST;
    return index >= 0 && index < m_favoriteAddresses.size() ? m_favoriteAddresses[index] : QString();
}

// Creates the action at the first request and returns the same one afterwards, so the menu's text,
// the toolbar's icon and the accelerator keys all land on one object, whichever builder asks
// first.
QAction* CMainFrame::CommandAction(int id)
{
    if (QAction* a = m_actions.value(id))
        return a;
    auto* a = new QAction(this);
    a->setObjectName(QString::number(id));
    a->setProperty(kCommandIdProperty, id);
    connect(a, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    addAction(a); // keys work anywhere in the window
    m_actions.insert(id, a);
    return a;
}

// True ends the search, so a command that the view handles does not reach the frame's own handler.
// The view is null until Create makes it.
bool CMainFrame::OnCmdMsg(int id, Kind kind, CCmdUI* ui)
{
    if (m_view && m_view->OnCmdMsg(id, kind, ui))
        return true;
    return DispatchOwn(id, kind, ui);
}

// The state is asked for afresh, because a key may arrive between two polls. Only an update
// handler that expressly disables the command stops it; one that sets just a check mark, or none
// at all, lets it run.
bool CMainFrame::ExecuteCommand(int id)
{
    CCmdUI ui(id);
    if (OnCmdMsg(id, Kind::Update, &ui) && ui.m_bEnableSet && !ui.m_bEnabled)
        return false;
    return OnCmdMsg(id, Kind::Execute, nullptr);
}

void CMainFrame::UpdateCommands()
{
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        CCmdUI ui(it.key());
        // Without an update handler the action is enabled when some handler would take the
        // command, which Probe finds out.
        if (OnCmdMsg(it.key(), Kind::Update, &ui))
            ui.ApplyTo(it.value());
        else
            it.value()->setEnabled(OnCmdMsg(it.key(), Kind::Probe, nullptr));
    }
}

void CMainFrame::BuildMenus()
{
    QList<platform::MenuItemData> items;
    platform::ParseMenuData(ResourceText("menu", IDR_PAVILO_MAINFRAME), items);
    // A std::function, because the lambda calls itself for nested popups and needs a name it can
    // capture.
    std::function<void(QMenu*, const QList<platform::MenuItemData>&)> fill =
        [&](QMenu* menu, const QList<platform::MenuItemData>& children) {
            for (const platform::MenuItemData& item : children) {
                if (item.kind == platform::MenuItemData::Separator) {
                    menu->addSeparator();
                } else if (item.kind == platform::MenuItemData::Popup) {
                    fill(menu->addMenu(item.text), item.children);
                } else {
                    QAction* a = CommandAction(item.id);
                    // The action is shared, so if an id occurs twice in the resource, both items
                    // show the text set last.
                    a->setText(item.text);
                    menu->addAction(a);
                }
            }
        };
    int top = 0;
    for (const platform::MenuItemData& item : items) {
        if (item.kind != platform::MenuItemData::Popup)
            continue;
        QMenu* menu = menuBar()->addMenu(item.text);
        fill(menu, item.children);
        // The Favorites menu is known by position alone: popups are counted from 1 and the fourth
        // one is taken. A popup added before it in the resource would take over that role.
        if (++top == 4)
            m_favoritesMenu = menu; // filled from the Favorites folder
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    }
    // With fewer than four popups a menu is still made, since FillFavorites and the toolbar need
    // one. Its title is the Favorites button's text, at position 6 counted from 0 in
    // BuildToolBar's list.
    if (!m_favoritesMenu)
        m_favoritesMenu = menuBar()->addMenu(Text(IDS_BUTTON_FIRST + 6));

    QList<platform::MenuItemData> font;
    platform::ParseMenuData(ResourceText("menu", IDR_PAVILO_FONT_POPUP), font);
    // Made even when the resource is empty, so that the toolbar button has a menu to open.
    m_fontMenu = new QMenu(this);
    if (!font.isEmpty())
        for (const platform::MenuItemData& item : font.first().children)
            if (item.kind == platform::MenuItemData::Command) {
                // Own actions: the menu bar's carry the longer "... Font" texts.
                auto* a = m_fontMenu->addAction(item.text);
                const int id = item.id;
                a->setProperty(kCommandIdProperty, id);
                connect(a, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
            }
    // These actions are not in m_actions, so UpdateCommands passes them by; their states are set
    // each time the menu opens.
    connect(m_fontMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : m_fontMenu->actions()) {
            CCmdUI ui(a->property(kCommandIdProperty).toInt());
            if (OnCmdMsg(ui.m_nID, Kind::Update, &ui))
                ui.ApplyTo(a);
        }
    });

    QList<platform::AccelData> keys;
    platform::ParseAccelData(ResourceText("accel", IDR_PAVILO_MAINFRAME), keys);
    for (const platform::AccelData& k : keys) {
        QAction* a = CommandAction(k.id);
        // Keys are added to those already set, because a command may have several accelerators and
        // setShortcuts replaces the whole list.
        QList<QKeySequence> all = a->shortcuts();
        all << QKeySequence(k.keys);
        a->setShortcuts(all);
    }
}

void CMainFrame::BuildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QString::number(IDC_TOOLBAR));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // The order fixes the button texts: the button at position n takes string IDS_BUTTON_FIRST +
    // n, so Print, at position 7, takes + 7. A button moved or inserted here needs its strings
    // moved too.
    const struct {
        int id;
        QStyle::StandardPixmap icon;
    } buttons[] = {{ID_GO_BACK, QStyle::SP_ArrowBack},
                   {ID_GO_FORWARD, QStyle::SP_ArrowForward},
                   {ID_VIEW_STOP, QStyle::SP_BrowserStop},
                   {ID_VIEW_REFRESH, QStyle::SP_BrowserReload},
                   {ID_GO_START_PAGE, QStyle::SP_DirHomeIcon},
                   {ID_GO_SEARCH_THE_WEB, QStyle::SP_FileDialogContentsView},
                   {ID_FAVORITES_DROPDOWN, QStyle::SP_DirOpenIcon},
                   {ID_FILE_PRINT, QStyle::SP_DialogSaveButton},
                   {ID_FONT_DROPDOWN, QStyle::SP_FileDialogDetailedView}};
    int position = 0;
    for (const auto& b : buttons) {
        QAction* a = CommandAction(b.id);
        a->setIconText(Text(IDS_BUTTON_FIRST + position++));
        a->setIcon(style()->standardIcon(b.icon));
        if (a->text().isEmpty())
            a->setText(a->iconText());
        m_toolBar->addAction(a);
        // The tool button exists only once addAction has made it. InstantPopup opens the menu at a
        // press without triggering the action.
        if (b.id == ID_FAVORITES_DROPDOWN || b.id == ID_FONT_DROPDOWN) {
            auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a));
            button->setMenu(b.id == ID_FAVORITES_DROPDOWN ? m_favoritesMenu : m_fontMenu);
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
    m_animation = new QProgressBar(this);
    m_animation->setObjectName(QString::number(IDC_ANIMATION));
    m_animation->setTextVisible(false);
    m_animation->setFixedSize(40, 10);
    // A range of 0 to 1 is the idle look; 0 to 0, set by StartAnimation, makes Qt show a busy bar.
    m_animation->setRange(0, 1);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_animation);
}

void CMainFrame::BuildAddressBar()
{
    addToolBarBreak();
    m_addressBar = new QToolBar(this);
    m_addressBar->setObjectName(QString::number(IDC_REBAR));
    m_addressBar->setMovable(false);
    m_addressBar->addWidget(new QLabel(Text(IDS_ADDRESS_BAND) + QLatin1Char(' ')));
    m_addressBox = new QComboBox(this);
    m_addressBox->setObjectName(QString::number(IDC_ADDRESS_BOX));
    m_addressBox->setEditable(true);
    // The box adds nothing to its list by itself; OnAddressEntered does that.
    m_addressBox->setInsertPolicy(QComboBox::NoInsert);
    m_addressBox->setMinimumWidth(200);
    m_addressBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The window system gives keys to the box, which hands them straight to its edit
    // field, past any filter there: Enter is taken at the box (and at the field, for
    // keys sent to it directly).
    m_addressBox->installEventFilter(this);
    m_addressBox->lineEdit()->installEventFilter(this);
    // Qt sends activated for a choice made by the user, not for changes made in code, so
    // SetAddress does not start another navigation through here.
    connect(m_addressBox, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { m_view->Navigate(m_addressBox->itemText(index)); });
    m_addressBar->addWidget(m_addressBox);
    addToolBar(Qt::TopToolBarArea, m_addressBar);
}

void CMainFrame::BuildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("59393"));
    const struct {
        int id;
        const char* text;
    } panes[] = {{59137, "CAP"}, {59138, "NUM"}, {59139, "SCRL"}};
    for (const auto& p : panes) {
        auto* label = new QLabel(QString::fromLatin1(p.text), this);
        label->setObjectName(QString::number(p.id));
        label->setEnabled(false); // the keyboard's lock states are not read here
        statusBar()->addPermanentWidget(label);
    }
}

void CMainFrame::FillFavorites(QMenu* menu, const QList<FavoriteItem>& items)
{
    // Also drops whatever the menu resource put here. The favourites' actions belong to the frame,
    // not to the menu, so clearing does not delete them.
    menu->clear();
    for (const FavoriteItem& item : items) {
        if (item.IsSubMenu()) {
            FillFavorites(menu->addMenu(item.name), item.children);
            continue;
        }
        QAction* a = CommandAction(item.command);
        a->setText(item.name);
        a->setStatusTip(FavoriteAddress(item.command));
        menu->addAction(a);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_addressBox || watched == m_addressBox->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ExecuteCommand(ID_ADDRESS_ENTER);
            // Ends the key here: a press taken at the box is not passed on to the edit field,
            // where this filter would run the command again.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnAddressEntered()
{
    // Read before navigating, so the list gets what was typed even if SetAddress replaces the
    // field's text meanwhile.
    const QString text = m_addressBox->currentText();
    m_view->Navigate(text);
    m_addressBox->addItem(text);
}

// Also puts the busy indicator back to idle. The address box and the indicator must already exist.
void CMainFrame::SetAddress(const QString& address)
{
    m_addressBox->setEditText(address);
    m_animation->setRange(0, 1);
    m_animation->setValue(0);
    // Keys of commands that a finished load enables (F6) work at once, not after the idle tick.
    UpdateCommands();
}

void CMainFrame::StartAnimation()
{
    if (m_animation) // a load may start before the toolbar is built
        m_animation->setRange(0, 0);
}

// A page titled "News" gives "News - " and the program's title; an empty title leaves the
// program's title alone.
void CMainFrame::SetPageTitle(const QString& title)
{
    const QString program = Text(IDS_PAVILO_TITLE);
    setWindowTitle(title.isEmpty() ? program : title + QLatin1String(" - ") + program);
}

void CMainFrame::SetMessageText(const QString& text) { statusBar()->showMessage(text); }

quint32 CMainFrame::OnCopyData(quint32 code, const QByteArray&, LinkWindow)
{
    // The sender waits for the answer; the close (which reports back) runs after it.
    if (code == LINK_CODE_CLOSE)
        QTimer::singleShot(0, this, [this] { close(); });
    // Other codes get the same answer, with nothing done.
    return 1;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Set by the timer alone. The link closes before the window goes, so no message reaches a
    // frame that is ending.
    if (m_closeNow) {
        m_link.Close();
        event->accept();
        return;
    }
    event->ignore();
    // The delay is running already: a further close is refused without a second "disconnect" or a
    // restarted timer.
    if (m_closing)
        return;
    m_closing = true;
    m_view->SendToEditor(LINK_CODE_DISCONNECT, QStringLiteral("disconnect"));
    m_closeTimer->start(PAVILO_CLOSE_DELAY_MS);
}

void CMainFrame::OnAbout()
{
    // The labels and the button box become the dialog's children through its layout and are
    // deleted with it at the end of this function.
    QDialog dialog(this);
    dialog.setObjectName(QString::number(IDD_PAVILO_ABOUT));
    dialog.setWindowTitle(QStringLiteral("About Pavilo"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(Text(IDS_PAVILO_TITLE)));
    layout->addWidget(new QLabel(QStringLiteral("Pavilo, the browser with debugging support for Velquor Tolvane")));
    layout->addWidget(new QLabel(QStringLiteral("Ostrany")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    platform::Prompt().ExecDialog(dialog);
}
}
