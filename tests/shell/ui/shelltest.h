#pragma once
// The base of the tests that run the whole shell: each starts from the state of a
// first start (no splash screen, no profile key, no Settings.ini, empty settings).
#include "foundation/appservices.h"
#include "foundation/foundation_ids.h"
#include "platform/profilestore.h"
#include "support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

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
