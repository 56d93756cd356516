/*
 * Connects the main window to the site functions in websites and adds the dialogs they lack.
 * Lookups go to those functions with theSettings, and when one fails and the caller allows
 * questions, the user is offered the site manager. The two install functions hook this into the
 * shared FrameRoles and MainFrameHooks, while ShowOpenSite carries the stored open site into the
 * project pane.
 */
#include "shell/ui/websitesrole.h"

#include "foundation/settings/appsettings.h"
#include "platform/prompt.h"
#include "shell/ftppublish.h"
#include "shell/shell_ids.h"
#include "shell/websites.h"
#include "shell/ui/localserverdlg.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/panes.h"
#include "shell/ui/treefilectrl.h"
#include "shell/ui/webmanager.h"

#include <QApplication>
#include <QTabWidget>

using namespace websites;

namespace {
// Returns only after the manager is closed again; true means that the user agreed to open it, not
// that anything was changed there.
bool OfferSiteManager(const QString& question)
{
    if (platform::MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CWebManager manager(GetShellMainFrame());
    manager.DoModal();
    return true;
}

const char kNoSiteQuestion[] =
    "This file does not belong to any of the defined sites. Would you like to open the Site Manager?";
}

bool CWebSitesRole::ShowLocalServerDialog()
{
    CLocalServerDlg dialog(GetShellMainFrame());
    return dialog.DoModal() == IDOK;
}

// The address is worked out once, before any question, so what the user corrects in the manager
// counts from the next call on. With ask false the failure is passed over silently.
QString CWebSitesRole::GetInternetFileURL(const QString& path, bool ask)
{
    const InternetUrl address = MakeInternetFileURL(theSettings, path);
    if (!ask)
        return address.url;
    switch (address.failure) {
    case UrlFailure::None: break;
    case UrlFailure::NoSite: OfferSiteManager(QString::fromLatin1(kNoSiteQuestion)); break;
    case UrlFailure::NoRootFolder:
        OfferSiteManager(QStringLiteral("The ") + address.site
                         + QStringLiteral(" site does not have the root folder specified. Would you like to open the "
                                          "Site Manager?"));
        break;
    case UrlFailure::NoAddress:
        OfferSiteManager(QStringLiteral("The ") + address.site
                         + QStringLiteral(" site does not have the HTTP address specified. Would you like to open the "
                                          "Site Manager?"));
        break;
    }
    return address.url;
}

QString CWebSitesRole::FindSiteOfFile(const QString& path, bool ask)
{
    // The qualifier is needed: inside the class the plain name means this method.
    const QString site = websites::FindSiteOfFile(theSettings, path);
    if (site.isEmpty() && ask)
        OfferSiteManager(QString::fromLatin1(kNoSiteQuestion));
    return site;
}

bool CWebSitesRole::PublishFile(const QString& site, const QString& path, bool upload)
{
    return websites::PublishFile(theSettings, site, path, upload);
}

void InstallWebSitesRole()
{
    // Static, because FrameRoles keeps only a pointer to it after this function returns.
    static CWebSitesRole role;
    FrameRoles().webSites = &role;
}

void InstallWebSiteCommands()
{
    CMainFrameHooks& hooks = MainFrameHooks();
    // The handler installed earlier is kept and gets every id not handled here. Without one the
    // answer is false, meaning the command was not handled.
    auto previous = hooks.command;
    hooks.command = [previous](CMainFrame* frame, int id) {
        switch (id) {
        case ID_MANAGE_WEBSITES: {
            CWebManager manager(frame);
            manager.DoModal();
            return true;
        }
        case ID_LOCAL_SERVER: {
            CLocalServerDlg dialog(frame);
            dialog.DoModal();
            return true;
        }
        default: return previous && previous(frame, id);
        }
    };
}

void ShowOpenSite()
{
    CMainFrame* frame = GetShellMainFrame();
    const QString site = GetOpenSite(theSettings);
    const QString root = GetSiteRootFolder(theSettings, site);
    // Without a window, an open site or a root folder the pane stays as it is, with no message.
    if (!frame || site.isEmpty() || root.isEmpty())
        return;
    CProjTabBar* pane = frame->GetProjectPane();
    auto* tree = pane ? qobject_cast<CTreeFileCtrl*>(pane->GetSitesPage()) : nullptr;
    if (!tree)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tree->SetRootFolder(root);
    QApplication::restoreOverrideCursor();
    // The caption changes only when there are at least two tabs; with a single one the tree is
    // still filled but the caption is left alone.
    if (pane->GetTabs()->count() > 1)
        pane->SetSitesCaption(site);
}
