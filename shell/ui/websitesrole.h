#pragma once
// The web sites as the rest of the program reaches them (the IWebSites role of the
// main window), and the main window's Manage Websites and Local Server commands.
#include "foundation/app/frameroles.h"

class CMainFrame;

class CWebSitesRole : public IWebSites {
public:
    bool ShowLocalServerDialog() override;
    QString GetInternetFileURL(const QString& path, bool ask) override;
    QString FindSiteOfFile(const QString& path, bool ask) override;
    bool PublishFile(const QString& site, const QString& path, bool upload) override;
};

// Installs the role while the main window is created.
void InstallWebSitesRole();
// The main window's commands 33632 (Manage Websites) and 33638 (Local Server).
void InstallWebSiteCommands();
// Shows the open site ("Sites"/"Open") in the file tree of the Project pane and
// names the Sites tab after it; nothing when no site is open or it has no root folder.
void ShowOpenSite();
