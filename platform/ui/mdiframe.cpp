#include "platform/ui/mdiframe.h"
#include "platform/ui/commandregistry.h"

#include "platform/afxres.h"
#include "platform/resourcedata.h"
#include "platform/ui/resourceloader.h"
#include "platform/ui/commandkey.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"
#include "platform/ui/winapp.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>

namespace {
const char* const kCommandIdProperty = "commandId";
// How often toolbar buttons and status indicators are brought up to date.
const int kIdleTickMs = 250;
}

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent) {}

CMDIChildWnd::~CMDIChildWnd() = default;

void CMDIChildWnd::UpdateTabText()
{
    QMdiArea* area = mdiArea();
    if (!area || area->viewMode() != QMdiArea::TabbedView)
        return;
    auto* tabs = area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    const int index = int(windows.indexOf(this));
    if (!tabs || tabs->count() != windows.size() || index < 0)
        return;
    QString text = windowTitle();
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!text.isEmpty() && tabs->tabText(index) != text)
        tabs->setTabText(index, text);
}

void CMDIChildWnd::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    // The area has just given the tab the plain title.
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ModifiedChange)
        UpdateTabText();
}

CView* CMDIChildWnd::GetActiveView() const { return m_pView.data(); }

CDocument* CMDIChildWnd::GetActiveDocument() const { return m_pView ? m_pView->GetDocument() : nullptr; }

void CMDIChildWnd::SetView(CView* view)
{
    m_pView = view;
    setWidget(view);
    setFocusProxy(view);
}

void CMDIChildWnd::ShowWindow(int cmdShow)
{
    switch (cmdShow) {
    case afx::SW_HIDE: hide(); break;
    case afx::SW_SHOWMAXIMIZED: showMaximized(); break;
    case afx::SW_SHOWMINIMIZED: showMinimized(); break;
    case afx::SW_SHOWNORMAL:
    case afx::SW_RESTORE: showNormal(); break;
    default: show(); break;
    }
}

void CMDIChildWnd::ActivateFrame(int cmdShow)
{
    if (cmdShow != -1)
        ShowWindow(cmdShow);
    else if (isHidden())
        show();
    if (mdiArea())
        mdiArea()->setActiveSubWindow(this);
    if (m_pView)
        m_pView->setFocus();
}

void CMDIChildWnd::DestroyFrame()
{
    if (m_bDestroying)
        return;
    m_bDestroying = true;
    // A second window of a document goes alone: the document stays with the others,
    // whose titles lose or renumber their ":n".
    if (CDocument* doc = GetActiveDocument(); doc && m_pView) {
        doc->RemoveView(m_pView);
        doc->UpdateFrameTitles();
    }
    // The window the area shows next takes over the maximised state of the one
    // that goes, as the tab the user sees must not shrink when another one closes.
    QMdiArea* area = mdiArea();
    const bool wasMaximized = isMaximized();
    hide();
    if (area) {
        area->removeSubWindow(this);
        if (wasMaximized) {
            const auto maximizeCurrent = [area] {
                if (QMdiSubWindow* next = area->currentSubWindow(); next && !next->isMaximized())
                    next->showMaximized();
            };
            maximizeCurrent();
            QTimer::singleShot(0, area, maximizeCurrent);
        }
    }
    deleteLater();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    // The frame goes away through DestroyFrame only, so the close event itself is
    // never accepted: that keeps the window when the user cancels the save prompt.
    event->ignore();
    if (m_bDestroying)
        return;
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        DestroyFrame();
        return;
    }
    if (doc->GetFrames().size() > 1) {
        DestroyFrame();
        return;
    }
    if (!doc->SaveModified())
        return;
    doc->OnCloseDocument();
}

CMDIFrameWnd::CMDIFrameWnd(QWidget* parent)
    : QMainWindow(parent), m_pMdiArea(new QMdiArea(this)), m_pIdleTimer(new QTimer(this))
{
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMDIFrameWnd::OnSubWindowActivated);
    connect(m_pIdleTimer, &QTimer::timeout, this, &CMDIFrameWnd::OnIdle);
    m_pIdleTimer->start(kIdleTickMs);

    SetCommandContext(CommandContext::AnyWindow);
    MapCommand(afx::ID_WINDOW_NEW, [this] { OnWindowNew(); });
    MapUpdate(afx::ID_WINDOW_NEW, [this](CCmdUI* ui) {
        CDocument* doc = GetActiveDocument();
        ui->Enable(doc && doc->GetDocTemplate());
    });
    MapCommand(afx::ID_WINDOW_CASCADE, [this] { OnWindowCascade(); });
    MapCommand(afx::ID_WINDOW_TILE_HORZ, [this] { m_pMdiArea->tileSubWindows(); });
    MapCommand(afx::ID_WINDOW_TILE_VERT, [this] { m_pMdiArea->tileSubWindows(); });
    MapCommand(afx::ID_WINDOW_ARRANGE, [this] { OnWindowArrange(); });
    for (int id : {afx::ID_WINDOW_CASCADE, afx::ID_WINDOW_TILE_HORZ, afx::ID_WINDOW_TILE_VERT, afx::ID_WINDOW_ARRANGE})
        MapUpdate(id, [this](CCmdUI* ui) { ui->Enable(!GetChildFrames().isEmpty()); });
    MapCommand(afx::ID_VIEW_STATUS_BAR, [this] {
        if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->setVisible(bar->isHidden());
    });
    MapUpdate(afx::ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        ui->Enable(bar != nullptr);
        ui->SetCheck(bar && !bar->isHidden());
    });
    // Deferred, so that the menu that sent the command has closed before any question.
    MapCommand(afx::ID_APP_EXIT, [this] { QTimer::singleShot(0, this, [this] { close(); }); });
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    // currentSubWindow stays set while the application is inactive (offscreen,
    // another program in front), unlike activeSubWindow.
    auto* frame = dynamic_cast<CMDIChildWnd*>(m_pMdiArea->currentSubWindow());
    // Qt drops even that when the main window is activated again with a window
    // already current (opening a document that is open already): the window
    // activated last is still the active one then.
    if (!frame) {
        const QList<QMdiSubWindow*> byActivation = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (!byActivation.isEmpty())
            frame = dynamic_cast<CMDIChildWnd*>(byActivation.last());
    }
    return frame && !frame->IsBeingDestroyed() ? frame : nullptr;
}

CView* CMDIFrameWnd::GetActiveView()
{
    CMDIChildWnd* frame = MDIGetActive();
    return frame ? frame->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

QList<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const
{
    QList<CMDIChildWnd*> frames;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(w); f && !f->IsBeingDestroyed())
            frames.append(f);
    return frames;
}

void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* frame)
{
    // A window that opens maximised still needs a sensible size for the moment it
    // is restored, tiled around or cascaded: three quarters of the area, each new
    // one a step further right and down.
    QSize area = m_pMdiArea->viewport()->size();
    if (area.width() < 200 || area.height() < 150)
        area = size() * 2 / 3;
    const QSize normal(qMax(area.width() * 3 / 4, 320), qMax(area.height() * 3 / 4, 200));
    const int step = 24 * (int(GetChildFrames().size()) % 5);
    m_pMdiArea->addSubWindow(frame);
    frame->setGeometry(QRect(QPoint(step, step), normal));
    frame->UpdateTabText();
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* frame) { m_pMdiArea->setActiveSubWindow(frame); }

bool CMDIFrameWnd::CloseAllDocuments()
{
    CWinApp* app = AfxGetApp();
    if (app) {
        if (!app->SaveAllModified())
            return false;
        app->CloseAllDocuments();
    }
    for (CMDIChildWnd* frame : GetChildFrames()) {
        CDocument* doc = frame->GetActiveDocument();
        if (doc && !doc->SaveModified())
            return false;
        if (doc)
            doc->OnCloseDocument();
        else
            frame->DestroyFrame();
    }
    return true;
}

bool CMDIFrameWnd::OnCmdMsg(int id, Kind kind, CCmdUI* ui) { return RouteCmdMsg(id, kind, ui, nullptr); }

bool CMDIFrameWnd::RouteCmdMsg(int id, Kind kind, CCmdUI* ui, CCmdTarget* first)
{
    if (first && first != this && first->OnCmdMsg(id, kind, ui))
        return true;
    CMDIChildWnd* frame = MDIGetActive();
    if (CView* view = frame ? frame->GetActiveView() : nullptr; view && view->OnCmdMsg(id, kind, ui))
        return true;
    if (frame && frame->OnCmdMsg(id, kind, ui))
        return true;
    if (DispatchOwn(id, kind, ui))
        return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, kind, ui);
}

bool CMDIFrameWnd::ExecuteCommand(int id, CCmdTarget* first)
{
    CCmdUI ui(id);
    UpdateCommandUI(ui, first);
    if (ui.m_bEnableSet && !ui.m_bEnabled)
        return false;
    OnCommandStarting(id);
    return RouteCmdMsg(id, Kind::Execute, nullptr, first);
}

bool CMDIFrameWnd::UpdateCommandUI(CCmdUI& ui, CCmdTarget* first)
{
    if (RouteCmdMsg(ui.m_nID, Kind::Update, &ui, first))
        return true;
    const bool handled = RouteCmdMsg(ui.m_nID, Kind::Probe, nullptr, first);
    // A registered command that no live object here serves (a view's command with
    // no such view active) has nothing to run: disabled, whatever the frame's rule
    // for unknown ids.
    const bool registered = CCommandRegistry::Instance().IsRegistered(ui.m_nID);
    ui.Enable(handled || (!m_bAutoMenuEnable && !registered));
    return handled || registered;
}

QAction* CMDIFrameWnd::FindCommandAction(int id) const { return m_actions.value(id, nullptr); }

QAction* CMDIFrameWnd::GetCommandAction(int id)
{
    if (QAction* a = m_actions.value(id, nullptr))
        return a;
    auto* action = new QAction(this);
    action->setObjectName(QString::number(id));
    action->setProperty(kCommandIdProperty, id);
    addAction(action);
    platform::TrackCommandKey(action);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions.insert(id, action);
    return action;
}

int CMDIFrameWnd::CommandIdOf(const QAction* action)
{
    return action ? action->property(kCommandIdProperty).toInt() : 0;
}

void CMDIFrameWnd::AttachMenu(QMenu* menu)
{
    if (!menu)
        return;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateActions(menu->actions()); });
    // Each menu bar a document kind brings has its own Window menu; the one opened lists the windows.
    for (QAction* a : menu->actions())
        if (CommandIdOf(a) == afx::ID_WINDOW_NEW) {
            if (!m_pWindowMenu)
                m_pWindowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                m_pWindowMenu = menu;
                UpdateWindowMenu();
            });
            break;
        }
    for (QAction* a : menu->actions())
        if (a->menu())
            AttachMenu(a->menu());
}

void CMDIFrameWnd::UpdateWindowMenu()
{
    if (!m_pWindowMenu)
        return;
    for (QAction* a : m_windowListActions) {
        m_pWindowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<CMDIChildWnd*> frames = GetChildFrames();
    if (frames.isEmpty())
        return;
    m_windowListActions << m_pWindowMenu->addSeparator();
    CMDIChildWnd* active = MDIGetActive();
    int n = 0;
    for (CMDIChildWnd* frame : frames) {
        ++n;
        QString title = frame->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString text = n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : QStringLiteral("%1 %2").arg(n).arg(title);
        QAction* a = m_pWindowMenu->addAction(text);
        a->setObjectName(QString::number(afx::AFX_IDM_FIRST_MDICHILD + n - 1));
        a->setCheckable(true);
        a->setChecked(frame == active);
        QPointer<CMDIChildWnd> target = frame;
        connect(a, &QAction::triggered, this, [target] {
            if (target && !target->IsBeingDestroyed())
                target->ActivateFrame(target->isMinimized() ? afx::SW_RESTORE : -1);
        });
        m_windowListActions << a;
    }
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* doc = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
    if (!tmpl)
        return;
    CMDIChildWnd* frame = tmpl->CreateNewFrame(doc);
    if (!frame)
        return;
    tmpl->InitialUpdateFrame(frame, doc, true);
    doc->UpdateFrameTitles();
}

void CMDIFrameWnd::OnWindowCascade()
{
    // Each window one title bar right and down from the one before, all as large as
    // the area leaves room for; the active window ends on top.
    QList<CMDIChildWnd*> frames;
    for (CMDIChildWnd* frame : GetChildFrames())
        if (!frame->isMinimized())
            frames << frame;
    CMDIChildWnd* active = MDIGetActive();
    if (frames.removeOne(active))
        frames << active;
    if (frames.isEmpty())
        return;
    const QRect area = m_pMdiArea->viewport()->rect();
    const int step = qMax(16, frames.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frames.first()));
    const int n = int(frames.size());
    const QSize size(qMax(area.width() - (n - 1) * step, area.width() / 2),
                     qMax(area.height() - (n - 1) * step, area.height() / 2));
    // With many windows the steps start again at the corner.
    const int room = qMin(area.width() - size.width(), area.height() - size.height()) + step;
    for (int i = 0; i < n; ++i) {
        CMDIChildWnd* frame = frames[i];
        frame->showNormal();
        const int offset = (i * step) % room;
        frame->setGeometry(QRect(QPoint(offset, offset), size));
        frame->raise();
    }
    if (active)
        m_pMdiArea->setActiveSubWindow(active);
}

void CMDIFrameWnd::OnWindowArrange()
{
    // Minimised windows line up along the bottom edge of the area, left to right.
    const QRect area = m_pMdiArea->viewport()->rect();
    int x = 0;
    int y = area.bottom() + 1;
    for (CMDIChildWnd* frame : GetChildFrames()) {
        if (!frame->isMinimized())
            continue;
        const QSize size = frame->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        frame->move(x, y - size.height());
        x += size.width();
    }
}

void CMDIFrameWnd::AddIndicator(int id, QLabel* label) { m_indicators.insert(id, label); }

void CMDIFrameWnd::UpdateActions(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        const int id = CommandIdOf(action);
        if (id <= 0)
            continue;
        CCmdUI ui(id);
        UpdateCommandUI(ui);
        ui.ApplyTo(action);
    }
}

void CMDIFrameWnd::OnIdle()
{
    // Each registered action under its command id, without reading the id back from
    // the action on every tick. The copy shares the map: an action registered
    // meanwhile does not disturb the walk.
    const QMap<int, QAction*> actions = m_actions;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        if (it.key() <= 0)
            continue;
        CCmdUI ui(it.key());
        UpdateCommandUI(ui);
        ui.ApplyTo(it.value());
    }
    for (auto it = m_indicators.cbegin(); it != m_indicators.cend(); ++it) {
        if (!it.value())
            continue;
        CCmdUI ui(it.key());
        if (RouteCmdMsg(it.key(), Kind::Update, &ui, nullptr))
            ui.ApplyTo(it.value().data());
    }
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    if (!CloseAllDocuments()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* window)
{
    // Null means the whole application lost activation; views stay active then.
    if (!window && !m_pMdiArea->subWindowList().isEmpty())
        return;
    auto* frame = dynamic_cast<CMDIChildWnd*>(window);
    CView* now = frame ? frame->GetActiveView() : nullptr;
    CView* before = m_pLastActiveView.data();
    if (now == before)
        return;
    m_pLastActiveView = now;
    if (before)
        before->OnActivateView(false, now, before);
    if (now)
        now->OnActivateView(true, now, before);
    ShowMenuOf(now ? now->GetDocument() : nullptr);
    // The commands the new view serves take their state now, not at the next idle
    // tick: a key pressed at once must not meet the state of the window before.
    UpdateActions(m_actions.values());
}

bool CMDIFrameWnd::LoadFrameMenu(int resourceId)
{
    QList<platform::MenuItemData> items;
    if (!platform::LoadMenuResource(resourceId, items))
        return false;
    QMenuBar* bar = platform::BuildMenuBar(items, this);
    setMenuBar(bar);
    m_menuSets.clear();
    m_menuSets.insert(resourceId, bar->actions());
    m_nFrameMenu = m_nShownMenu = resourceId;
    return true;
}

QList<QAction*> CMDIFrameWnd::MenuSet(int resourceId)
{
    auto found = m_menuSets.constFind(resourceId);
    if (found != m_menuSets.cend())
        return found.value();
    QList<QAction*> set;
    QList<platform::MenuItemData> items;
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (bar && platform::LoadMenuResource(resourceId, items))
        for (const platform::MenuItemData& item : items)
            if (item.kind == platform::MenuItemData::Popup)
                set << platform::BuildMenu(item, this, bar)->menuAction();
    // A kind without menus of its own is not looked up again.
    m_menuSets.insert(resourceId, set);
    return set;
}

QMenu* CMDIFrameWnd::GetMenuPopup(int resourceId, int position)
{
    if (!qobject_cast<QMenuBar*>(menuWidget()) || !m_nFrameMenu)
        return nullptr;
    const QList<QAction*> menus = MenuSet(resourceId);
    return position >= 0 && position < menus.size() ? menus.at(position)->menu() : nullptr;
}

void CMDIFrameWnd::ShowMenuOf(CDocument* doc)
{
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar || !m_nFrameMenu)
        return;
    int wanted = m_nFrameMenu;
    if (CDocTemplate* kind = doc ? doc->GetDocTemplate() : nullptr)
        if (kind->GetResourceId() != m_nFrameMenu && !MenuSet(kind->GetResourceId()).isEmpty())
            wanted = kind->GetResourceId();
    if (wanted == m_nShownMenu)
        return;
    // The menus leave the bar but stay its children, ready for the next switch.
    for (QAction* a : bar->actions())
        bar->removeAction(a);
    const QList<QAction*> menus = MenuSet(wanted);
    bar->addActions(menus);
    m_nShownMenu = wanted;
    for (QAction* top : menus)
        if (QMenu* menu = top->menu())
            for (QAction* a : menu->actions())
                if (CommandIdOf(a) == afx::ID_WINDOW_NEW)
                    m_pWindowMenu = menu;
    OnMenuBarChanged();
}
