// Starting the companion browser: the page lands in Settings.ini where Pavilo reads
// it, and only a debug session's start carries the loopback debugging endpoint.
#include "foundation/settings/appsettings.h"
#include "foundation/app/companionbrowser.h"
#include "foundation/settings/inifile.h"
#include "support/testenv.h"

#include <QTcpServer>
#include <gtest/gtest.h>

TEST(CompanionBrowser, OnlyADebugSessionGetsTheLoopbackEndpoint)
{
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "0.0.0.0:9222"); // inherited from whoever started Quarn
    const QProcessEnvironment plain = CompanionBrowserEnvironment(0);
    EXPECT_FALSE(plain.contains("QTWEBENGINE_REMOTE_DEBUGGING"));
    EXPECT_EQ(CompanionBrowserEnvironment(40123).value("QTWEBENGINE_REMOTE_DEBUGGING"), "127.0.0.1:40123");
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");

    const quint16 port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    QTcpServer s;
    EXPECT_TRUE(s.listen(QHostAddress::LocalHost, port)); // it is free indeed
}

TEST(CompanionBrowser, ThePageIsWrittenForPaviloEvenWhenItCannotStart)
{
    QFile::remove(testenv::AppFolder() + "Pavilo");
    const QString page = "/home/u/my site/index.html";
    EXPECT_FALSE(StartCompanionBrowser(page)); // no program in this program folder
    CIniFile onDisk;
    ASSERT_TRUE(onDisk.Load(GetSettings()->GetFileName()));
    QString value;
    EXPECT_TRUE(onDisk.GetString("Pavilo", "Open", value));
    EXPECT_EQ(value, page);
}
