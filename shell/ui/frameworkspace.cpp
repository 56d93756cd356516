// The main frame's workspace between runs and its file watching.
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/customizemanager.h"
#include "shell/ui/quickhelp.h"
#include "shell/ui/resourcebrowser.h"
#include "shell/shell_ids.h"
#include "shell/workspace.h"

#include "editor/ui/scintillamdiview.h"
#include "foundation/settings/appsettings.h"
#include "foundation/settings/historylist.h"
#include "platform/profilestore.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/view.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

namespace {
const QString kBars = QStringLiteral("Bars");
// The position links a bar to its saved state, so a changed order would apply stored states to the
// wrong bars.
const int kToolbarIds[CWorkspace::kToolbars] = {IDW_TOOLBAR_MAIN, IDW_TOOLBAR_BUILD, IDW_TOOLBAR_HTML_OBJECT,
                                                IDW_STYLE_BAR};
// Larger sizes are damage, not a window.
constexpr int kMaxWindowExtent = 100000;

CWindowPlacement CapturePlacement(const QWidget* w)
{
    CWindowPlacement p;
    if (w->isMinimized())
        p.showCmd = CWindowPlacement::SW_SHOWMINIMIZED;
    else if (w->isMaximized())
        p.showCmd = CWindowPlacement::SW_SHOWMAXIMIZED;
    // Tested apart from the branches above, because a window minimised from maximised carries both
    // state bits. ApplyPlacement needs this flag to bring it back maximised.
    if (w->windowState() & Qt::WindowMaximized)
        p.flags |= CWindowPlacement::WPF_RESTORETOMAXIMIZED;
    // The size the window has when neither maximised nor minimised; when Qt knows none, the
    // current geometry stands in.
    QRect r = w->normalGeometry();
    if (!r.isValid())
        r = w->geometry();
    // The right and bottom edges are exclusive here, whereas QRect::right() is one less. Left 100
    // and width 800 store 900, so Width() gives 800 again on loading.
    p.rcNormalPosition = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return p;
}

// The first start: most of the screen, so the toolbars are not folded behind
// chevrons, centred and leaving a margin for the desktop's own bars.
void PlaceFirstWindow(QWidget* w)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Nine tenths each way: an available area of 1920 by 1080 gives 1728 by 972, placed 96 from
    // the left and 54 from the top.
    const QSize size(area.width() * 9 / 10, area.height() * 9 / 10);
    w->setGeometry(QRect(QPoint(area.x() + (area.width() - size.width()) / 2,
                                area.y() + (area.height() - size.height()) / 2),
                         size));
}

void ApplyPlacement(QWidget* w, const CWindowPlacement& p)
{
    const CRect& rc = p.rcNormalPosition;
    const int width = rc.Width();
    const int height = rc.Height();
    if (width > 0 && height > 0 && width < kMaxWindowExtent && height < kMaxWindowExtent) {
        const QRect wanted(rc.left, rc.top, width, height);
        // Any overlap with one screen is enough to keep the position; otherwise only the size is
        // taken over.
        bool onScreen = false;
        for (QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(wanted);
        // A screen that is gone since must not leave the window out of reach.
        if (onScreen)
            w->setGeometry(wanted);
        else
            w->resize(width, height);
    }
    // A window closed minimised comes back as it was before it was minimised.
    const bool maximized = p.showCmd == CWindowPlacement::SW_SHOWMAXIMIZED ||
                           (p.showCmd == CWindowPlacement::SW_SHOWMINIMIZED &&
                            (p.flags & CWindowPlacement::WPF_RESTORETOMAXIMIZED));
    // Adds the bit to the present state, so other state bits survive.
    if (maximized)
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
}
}

void CMainFrame::LoadWorkspace()
{
    if (m_customize)
        m_customize->LoadWorkspaceState();
    platform::CProfileStore& profile = platform::UserProfile();
    CWindowPlacement placement;
    if (CWorkspace::LoadPlacement(profile, ProgramTitle(), placement))
        ApplyPlacement(this, placement);
    else
        PlaceFirstWindow(this);

    // Empty when no layout is stored; the bars then stay as they were created.
    const QByteArray bars = CWorkspace::LoadState(profile, ProgramTitle(), kBars);
    if (!bars.isEmpty())
        SetDockState(bars);

    // Comes after the dock state, which also carries the visibility of the bars, so the settings
    // have the last word.
    const CWorkspace::ToolbarStates states = CWorkspace::LoadToolbars(theSettings);
    for (int i = 0; i < CWorkspace::kToolbars; ++i) {
        QToolBar* bar = GetToolBar(kToolbarIds[i]);
        // A negative state means no stored choice and leaves the bar alone; 0 hides it, other
        // values show it.
        if (bar && states[size_t(i)] >= 0)
            bar->setVisible(states[size_t(i)] != 0);
    }
}

void CMainFrame::OpenLastWorkspace()
{
    // Files opened before (the one named on the command line) stay in the history.
    if (auto* resources = qobject_cast<CResourceBrowser*>(GetOwnedWindow(IDD_RESOURCE_MANAGER)))
        resources->LoadHistory();
    // Copied before the documents are reopened, because OpenDocumentFile adds each path to the
    // history. Clearing the history below drops those additions, so reopening the workspace does
    // not reorder the stored list.
    const QStringList openedBefore = theMruHistory;
    CEditMDIApp* app = GetEditApp();
    if (m_options.loadWorkspace && app)
        for (const QString& path : CWorkspace::LoadDocuments(theSettings))
            app->OpenDocumentFile(path);

    theMruHistory.clear();
    CWorkspace::LoadRecentFiles(theMruHistory, theSettings);
    for (const QString& path : openedBefore)
        theMruHistory.Add(path, true);
    // Tells SaveRecentFiles that the stored history is already merged in.
    m_recentFilesLoaded = true;
    if (app) {
        // The File menu's list is filled last, from the merged history.
        CWorkspace::FillRecentFileList(theMruHistory, app->RecentFiles());
        app->UpdateRecentFileMenu();
    }
}

// Returns one "file: reason" line for each store that could not be written, and an empty list when
// both were.
QStringList CMainFrame::SaveWorkspace()
{
    QStringList paths;
    if (CWinApp* app = AfxGetApp())
        for (CDocTemplate* t : app->GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                paths << doc->GetPathName();
    CWorkspace::SaveDocuments(theSettings, paths);

    std::array<bool, CWorkspace::kToolbars> visible{};
    for (int i = 0; i < CWorkspace::kToolbars; ++i) {
        QToolBar* bar = GetToolBar(kToolbarIds[i]);
        // Asks whether the bar would show if the frame did, so a hidden frame does not record its
        // bars as hidden. A missing bar is stored as not visible.
        visible[size_t(i)] = bar && bar->isVisibleTo(this);
    }
    CWorkspace::SaveToolbars(theSettings, visible);
    if (auto* help = qobject_cast<CQuickHelp*>(GetOwnedWindow(IDD_QUICK_HELP)))
        help->SaveGeometry();
    if (auto* resources = qobject_cast<CResourceBrowser*>(GetOwnedWindow(IDD_RESOURCE_MANAGER)))
        resources->SaveState();
    // A settings file that cannot be written keeps the values in memory.
    QStringList unsaved;
    // The documents and toolbar states above only go into theSettings; this call writes them out,
    // so it has to follow them.
    if (!theSettings.Save())
        unsaved << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(theSettings.GetFileName()),
                                                theSettings.LastError());

    if (m_customize)
        m_customize->SaveWorkspaceState();
    platform::CProfileStore& profile = platform::UserProfile();
    // The placement is tried only after the dock state was written. Both go to the same file, so
    // one line reports either failure.
    if (!CWorkspace::SaveState(profile, ProgramTitle(), kBars, GetDockState()) ||
        !CWorkspace::SavePlacement(profile, ProgramTitle(), CapturePlacement(this)))
        unsaved << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(profile.FilePath()),
                                                profile.LastWriteError().isEmpty() ? QStringLiteral("not written")
                                                                                   : profile.LastWriteError());
    return unsaved;
}

void CMainFrame::SaveRecentFiles()
{
    // Saving a history that was never read would replace the stored one.
    if (!m_recentFilesLoaded) {
        // The same merge as in OpenLastWorkspace, for a run that ends before it was called: the
        // stored list is read and this run's paths are added to it. The flag makes it happen once.
        const QStringList openedBefore = theMruHistory;
        theMruHistory.clear();
        CWorkspace::LoadRecentFiles(theMruHistory, theSettings);
        for (const QString& path : openedBefore)
            theMruHistory.Add(path, true);
        m_recentFilesLoaded = true;
    }
    CWorkspace::SaveRecentFiles(theMruHistory, theSettings);
}

QByteArray CMainFrame::GetDockState() { return saveState(); }

// Qt matches bars and docks by object name, so a renamed one loses its saved place. The result is
// false when the data cannot be used.
bool CMainFrame::SetDockState(const QByteArray& state) { return restoreState(state); }

void CMainFrame::WatchFile(const QString& path, bool add)
{
    // The watcher is stopped while its list changes and started again afterwards. During closing
    // it stays stopped, and the list is left as it is.
    m_watcher->Stop();
    if (m_options.closing)
        return;
    if (add)
        m_watcher->AddFile(path);
    else
        m_watcher->RemoveFile(path);
    m_watcher->Start();
}

void CMainFrame::OnFileChanged(unsigned /*flags*/, const QString& path)
{
    if (!m_options.autoReload)
        return;
    CWinApp* app = AfxGetApp();
    // Also protects first() below, which must not be called on an empty list.
    if (!app || app->GetDocTemplates().isEmpty())
        return;
    // Only the code editor's documents reload; pages in the designer never do.
    const QList<CDocument*> docs = app->GetDocTemplates().first()->GetDocuments();
    // Paths are compared as exact text, so a file reported under another spelling reloads nothing.
    // Documents whose first view is of another class are passed over.
    for (CDocument* doc : docs)
        if (doc->GetPathName() == path)
            if (auto* view = qobject_cast<CScintillaMDIView*>(doc->GetFirstView()))
                view->OnFileReload();
}
