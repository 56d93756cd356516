/*
 * Starts the shell with its splash screen allowed and checks that one splash window appears during
 * the start and none is visible afterwards. An event filter on the whole application records the
 * window as it is shown, because it is gone again before the test gets control back. A separate
 * test examines the pixels of the picture itself.
 */
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "support/fakeprompt.h"
#include "shelltest.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QSplashScreen>
#include <gtest/gtest.h>

namespace {
// Notes every splash window that is shown while it watches.
class SplashWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* splash = qobject_cast<QSplashScreen*>(watched)) {
                shown << splash;
                frameVisibleThen = frame && frame->isVisible();
            }
        return false;
    }
    // The pointers turn null when a splash window is deleted, so the test can look at them after
    // the start without touching freed memory.
    QList<QPointer<QSplashScreen>> shown;
    QPointer<QWidget> frame;
    bool frameVisibleThen = false;
};

class Splash : public ShellTest {
protected:
    void TearDown() override
    {
        qApp->removeEventFilter(&watch);
        if (app)
            app->ExitInstance();
        app.reset();
    }
    SplashWatch watch;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};
}

TEST_F(Splash, ShowsWhileTheFrameIsMadeAndIsGoneWhenItIsReady)
{
    // The base class has just switched the splash screen off. This has to be undone before
    // InitInstance, and the next SetUp sets it again.
    qunsetenv("QUARN_NO_SPLASH");
    qApp->installEventFilter(&watch);
    app = std::make_unique<CEditMDIApp>();
    ASSERT_TRUE(app->InitInstance({}));
    QCoreApplication::processEvents();
    ASSERT_EQ(watch.shown.size(), 1);
    EXPECT_FALSE(watch.frameVisibleThen);
    EXPECT_TRUE(!watch.shown[0] || !watch.shown[0]->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QSplashScreen*>(w) && w->isVisible());
    EXPECT_TRUE(app->GetMainFrame()->isVisible());
}

TEST(SplashPicture, NoTextReachesTheRightEdge)
{
    const QImage splash(QStringLiteral(":/images/splash.png"));
    ASSERT_FALSE(splash.isNull());
    // The background changes from top to bottom only: a row whose right margin is
    // not one colour has text running off the picture.
    const int margin = 12;
    // Each of the last 12 pixels in a row is compared with the outermost one of the same row.
    for (int y = 0; y < splash.height(); ++y)
        for (int x = splash.width() - margin; x < splash.width(); ++x)
            ASSERT_EQ(splash.pixel(x, y), splash.pixel(splash.width() - 1, y)) << x << "," << y;
}
