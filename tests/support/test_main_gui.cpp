#include "support/enginewait.h"
#include "support/testenv.h"

#include "platform/ui/desktopopen.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testenv::SetUpProcessEnvironment();
    // Any window of a page may start the web engine ahead of the designer (the
    // program's warm-up), so every program runs with the engine's environment.
    testenv::PrepareEngine();
    QApplication app(argc, argv);
    // No test starts the desktop's browser or viewers; tests that check what would
    // have been opened install their own recorder.
    platform::SetDesktopOpener([](const QString&) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
