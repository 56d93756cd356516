/*
 * Holds settings of the frame in memory, puts them into effect and keeps them in the user profile
 * under ProfileKey. Keys follow one path: SetUpShortcuts loads the table, SetShortcuts replaces
 * it, and both go through ApplyShortcuts, which touches just the commands that differ and then the
 * open code views. ShowDialog builds the dialog from the page factories; its last page and
 * geometry pass through m_lastPage and m_dialogGeometry to and from the workspace.
 * LoadWorkspaceState works before or after the dialog is made.
 */
#include "shell/ui/customizemanager.h"
#include "shell/shell_ids.h"
#include "shell/ui/backgroundpage.h"
#include "shell/ui/codeviewkeys.h"
#include "shell/ui/customizedlg.h"
#include "shell/ui/keyboardpage.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/mdibackground.h"
#include "shell/ui/tabbeddocuments.h"
#include "shell/ui/toolbarspage.h"
#include "shell/workspace.h"

#include "platform/afxres.h"
#include "platform/profilestore.h"
#include "platform/ui/commandregistry.h"
#include "platform/ui/resourceloader.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {
const QString kPageValue = QStringLiteral("Page");
const QString kGeometryValue = QStringLiteral("Geometry");
// Set on a menu item whose key hint this manager has written.
const char kKeyHintShown[] = "keyHintShown";
}

const std::array<int, CCustomizeManager::kBars>& CCustomizeManager::BarIds()
{
    // This order is a contract: SetBarsShown takes its flags by the same index, so shown[1]
    // belongs to IDW_TOOLBAR_BUILD.
    static const std::array<int, kBars> ids = {IDW_TOOLBAR_MAIN, IDW_TOOLBAR_BUILD, IDW_TOOLBAR_HTML_OBJECT,
                                               IDW_STYLE_BAR};
    return ids;
}

QString CCustomizeManager::ProfileKey(const QString& name)
{
    return CWorkspace::ProfileKey(CMainFrame::ProgramTitle()) + '/' + name;
}

CCustomizeManager::CCustomizeManager(CMainFrame* frame) : QObject(frame), m_frame(frame)
{
    // Every key a command has now or had at first is the program's in the code views.
    m_codeViewKeys = std::make_unique<CCodeViewKeys>([this] {
        // The tables are read at the time of the call, so keys set later count too; a key in both
        // tables is listed twice.
        QList<QKeySequence> keys;
        for (const CShortcutTable* t : {&m_defaults, &m_shortcuts})
            for (int id : t->Commands())
                keys << t->GetKeys(id);
        return keys;
    });
    AddPageFactory(tr("Keyboard"), tr("Assign keys to the commands"),
                   [this](CMainFrame* f) { return new CKeyboardPage(f, this); });
    AddPageFactory(tr("Toolbars"), tr("Show and hide the toolbars"),
                   [this](CMainFrame* f) { return new CToolbarsPage(f, this); });
    AddPageFactory(tr("Background"), tr("The picture behind the documents"),
                   [this](CMainFrame*) { return new CBackgroundPage(this); });
    AddPageFactory(tr("Tabbed Documents"), tr("Document windows as tabs or as free windows"),
                   [](CMainFrame* f) { return new CTabbedDocumentsPage(f); });

    // Counted right after the built-in factories, because ShowDialog splits the list here: entries
    // 0 to 3 are built in, those from 4 on were added later.
    m_builtInPages = int(m_pageFactories.size());

    m_background = new CMdiBackground(frame->GetMdiArea());
    m_background->Apply(CMdiBackground::Load(ProfileKey(kProfileBackground)));
}

// Defined here, where CCodeViewKeys is a complete type, as the unique_ptr needs that to delete it.
CCustomizeManager::~CCustomizeManager() = default;

CCustomizeDlg* CCustomizeManager::GetDialog() const { return m_dialog; }

void CCustomizeManager::AddPageFactory(const QString& title, const QString& tooltip, PageFactory factory, bool active)
{
    m_pageFactories << PageEntry{title, tooltip, std::move(factory), active};
}

void CCustomizeManager::ShowDialog()
{
    // m_dialog turns null by itself if the dialog is destroyed, and the next call builds it again.
    // A factory added while the dialog exists waits until then.
    if (!m_dialog) {
        m_dialog = new CCustomizeDlg(m_frame);
        QWidget* first = nullptr;
        QWidget* last = nullptr;
        // The program's own pages (the editor page) come before the kit's Keyboard,
        // Toolbars and Background pages: the dialog opens on its first page.
        QList<PageEntry> entries = m_pageFactories.mid(m_builtInPages);
        entries += m_pageFactories.mid(0, m_builtInPages);
        for (const PageEntry& e : entries) {
            QWidget* page = e.factory(m_frame);
            if (!page)
                continue;
            // The name must be set before AddPage, which shows and so prepares the first page at
            // once. Spaces go: "Tabbed Documents" gives "CustomizeTabbedDocuments".
            if (auto* p = qobject_cast<CCustomizePage*>(page))
                p->StoreProfileName(QStringLiteral("Customize") + QString(e.title).remove(' '));
            m_dialog->AddPage(page, e.title, e.tooltip);
            if (e.active && !first)
                first = page;
            if (!m_lastPage.isEmpty() && e.title == m_lastPage)
                last = page;
        }
        // The page the user had open last time wins over the program's first page.
        m_dialog->SetActivePage(last ? last : first);
        if (!m_dialogGeometry.isEmpty())
            m_dialog->restoreGeometry(m_dialogGeometry);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool CCustomizeManager::IsCustomizableCommand(int id)
{
    const bool recentFile = id >= afx::ID_FILE_MRU_FILE1 && id < afx::ID_FILE_MRU_FILE1 + 16;
    return id > 0 && !recentFile && id < afx::AFX_IDM_FIRST_MDICHILD;
}

void CCustomizeManager::SetUpShortcuts()
{
    QList<platform::AccelData> accel;
    platform::LoadAccelResource(IDR_MAINFRAME, accel);
    m_defaults = CShortcutTable::FromAccelerators(accel);
    // Collects the ids handed to Load: the accelerators, the registered commands, the menu bar and
    // the designer's menu. The set drops ids found in more than one place.
    QSet<int> known;
    for (int id : m_defaults.Commands())
        known.insert(id);
    // Keys-only commands keep their stored keys too.
    for (int id : CCommandRegistry::Instance().Commands())
        if (IsCustomizableCommand(id))
            known.insert(id);
    if (QMenuBar* bar = m_frame->menuBar()) {
        // The menus are walked with a queue instead of recursion: an entry with a submenu adds its
        // items at the end, any other is tested as a command.
        QList<QAction*> pending = bar->actions();
        while (!pending.isEmpty()) {
            QAction* a = pending.takeFirst();
            if (a->menu())
                pending << a->menu()->actions();
            else if (IsCustomizableCommand(CMDIFrameWnd::CommandIdOf(a)))
                known.insert(CMDIFrameWnd::CommandIdOf(a));
        }
    }
    // The designer's menu is shown only while a designer window is active: its
    // items keep their stored keys from the start too.
    QList<platform::MenuItemData> designerMenu;
    platform::LoadMenuResource(IDR_DESIGNER, designerMenu);
    while (!designerMenu.isEmpty()) {
        const platform::MenuItemData item = designerMenu.takeFirst();
        designerMenu << item.children;
        if (item.kind == platform::MenuItemData::Command && IsCustomizableCommand(item.id))
            known.insert(item.id);
    }
    m_shortcuts = CShortcutTable::Load(platform::UserProfile(), ProfileKey(kProfileShortkeys), m_defaults, known);
    // Comparing with the defaults changes just the commands whose stored keys differ, which counts
    // on the frame's actions already having the default ones.
    ApplyShortcuts(m_defaults);
}

void CCustomizeManager::SetShortcuts(const CShortcutTable& table)
{
    const CShortcutTable before = m_shortcuts;
    m_shortcuts = table;
    ApplyShortcuts(before);
    m_shortcuts.Save(platform::UserProfile(), ProfileKey(kProfileShortkeys), m_defaults);
}

void CCustomizeManager::ApplyShortcuts(const CShortcutTable& before)
{
    const QList<int> changed = m_shortcuts.ChangedCommands(before);
    for (int id : changed) {
        QAction* action = m_frame->GetCommandAction(id);
        action->setShortcutContext(Qt::WindowShortcut);
        // A command that lost its keys gets an empty list here, which takes the old shortcuts off
        // the action.
        action->setShortcuts(m_shortcuts.GetKeys(id));
    }
    // The menu items' key hints; those of unchanged commands stay as the menu has them.
    QMenuBar* bar = m_frame->menuBar();
    for (int id : changed)
        if (QAction* item = bar ? platform::FindMenuAction(bar, id) : nullptr)
            ShowKeyHint(item, id);
    // Runs even when no command changed, so views already open are brought up to date at start
    // too.
    m_codeViewKeys->ApplyToOpenViews();
}

void CCustomizeManager::ShowKeyHint(QAction* item, int id)
{
    const CShortcutTable::Keys keys = m_shortcuts.GetKeys(id);
    // Everything from the first tab on is replaced: "Save\tCtrl+S" with the key F2 becomes
    // "Save\tF2", and without keys just "Save". Of several keys the first is shown.
    QString text = item->text().section('\t', 0, 0);
    if (!keys.isEmpty())
        text += '\t' + keys.first().toString(QKeySequence::NativeText);
    item->setText(text);
    // The mark lets RefreshKeyHints find this item after its command has gone back to the default
    // keys; comparing with the defaults alone would leave the old hint standing.
    item->setProperty(kKeyHintShown, true);
}

void CCustomizeManager::RefreshKeyHints()
{
    QMenuBar* bar = m_frame->menuBar();
    QList<QAction*> pending = bar ? bar->actions() : QList<QAction*>();
    while (!pending.isEmpty()) {
        QAction* a = pending.takeFirst();
        const int id = CMDIFrameWnd::CommandIdOf(a);
        if (a->menu())
            pending << a->menu()->actions();
        else if (id && (a->property(kKeyHintShown).toBool() || m_shortcuts.GetKeys(id) != m_defaults.GetKeys(id)))
            ShowKeyHint(a, id);
    }
}

void CCustomizeManager::SetBackground(const CBackgroundSettings& settings)
{
    m_background->Apply(settings);
    CMdiBackground::Save(ProfileKey(kProfileBackground), settings);
}

void CCustomizeManager::LoadToolbarState()
{
    const platform::CProfileStore& profile = platform::UserProfile();
    for (int id : BarIds()) {
        // A bar without a stored value keeps the visibility the frame gave it.
        std::uint32_t shown = 0;
        if (QToolBar* bar = m_frame->GetToolBar(id);
            bar && profile.ReadDword(ProfileKey(kProfileToolbars), QString::number(id), shown))
            bar->setVisible(shown != 0);
    }
}

void CCustomizeManager::SetBarsShown(const std::array<bool, kBars>& shown)
{
    platform::CProfileStore& profile = platform::UserProfile();
    for (int i = 0; i < kBars; ++i) {
        const int id = BarIds()[size_t(i)];
        if (QToolBar* bar = m_frame->GetToolBar(id))
            bar->setVisible(shown[size_t(i)]);
        profile.WriteDword(ProfileKey(kProfileToolbars), QString::number(id), shown[size_t(i)] ? 1 : 0);
    }
}

void CCustomizeManager::ResetToolbars()
{
    // The order the frame docks them in when it is made.
    for (int id : {IDW_TOOLBAR_MAIN, IDW_STYLE_BAR, IDW_TOOLBAR_BUILD, IDW_TOOLBAR_HTML_OBJECT}) {
        QToolBar* bar = m_frame->GetToolBar(id);
        if (!bar)
            continue;
        // Removing a bar hides it, hence the show() below; adding it again puts it last in the top
        // area, so the loop order becomes the docking order.
        m_frame->removeToolBar(bar);
        m_frame->addToolBar(Qt::TopToolBarArea, bar);
        bar->show();
    }
    // With the key gone, LoadToolbarState finds no values at the next start and leaves the bars as
    // the frame makes them.
    platform::UserProfile().DeleteKey(ProfileKey(kProfileToolbars));
}

void CCustomizeManager::SaveWorkspaceState()
{
    // If the dialog was not made in this run, the page and geometry loaded earlier are written
    // back unchanged.
    if (m_dialog) {
        m_lastPage = m_dialog->GetPageTitle(m_dialog->GetActivePage());
        m_dialogGeometry = m_dialog->saveGeometry();
    }
    platform::CProfileStore& profile = platform::UserProfile();
    const QString key = ProfileKey(kProfileWorkspaceState);
    profile.WriteString(key, kPageValue, m_lastPage);
    profile.WriteBinary(key, kGeometryValue, m_dialogGeometry);
}

void CCustomizeManager::LoadWorkspaceState()
{
    const platform::CProfileStore& profile = platform::UserProfile();
    const QString key = ProfileKey(kProfileWorkspaceState);
    QString page;
    if (profile.ReadString(key, kPageValue, page))
        m_lastPage = page;
    QByteArray geometry;
    if (profile.ReadBinary(key, kGeometryValue, geometry))
        m_dialogGeometry = geometry;
    // A dialog made later takes the geometry in ShowDialog instead; the page name is used just
    // there.
    if (m_dialog && !m_dialogGeometry.isEmpty())
        m_dialog->restoreGeometry(m_dialogGeometry);
}
