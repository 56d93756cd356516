#pragma once
// The base of the tests that run the whole shell: each starts from the state of a
// first start (no splash screen, no profile key, no Settings.ini, empty settings).
#include "foundation/settings/appsettings.h"
#include "foundation/app/foundation_ids.h"
#include "platform/profilestore.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "shell/ui/editmdiapp.h"
#include "support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// Ends a running program without asking to save: its documents count as unchanged.
inline void EndProgram(std::unique_ptr<CEditMDIApp>& app)
{
    if (!app)
        return;
    for (CDocTemplate* t : app->GetDocTemplates())
        for (CDocument* d : t->GetDocuments())
            d->SetModifiedFlag(false);
    app->ExitInstance();
    app.reset();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QUARN_NO_SPLASH", "1");
        platform::UserProfile().DeleteKey("Software/Ostrany");
        QFile::remove(SettingsPath());
        theSettings.RemoveAll();
    }
    static QString SettingsPath() { return testenv::AppFolder() + QLatin1String(kSettingsFile); }
};
