/*
 * Checks how programs find and message one another through values in the user profile. An id maps
 * to a path and a window number; a send looks these up, delivers to a live window, and otherwise
 * may start the program and wait for it to register. Some tests play the target inside this
 * process; others start a helper program, steered through environment variables, whose log shows
 * what it received. The fixture clears the profile key and those variables before each test and
 * captures prompts, so messages can be counted.
 */
#include "foundation/app/applink.h"
#include "foundation/app/foundation_ids.h"

#include "platform/appfolder.h"
#include "platform/profilestore.h"
#include "platform/stringtable.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString kKey = "Software/Ostrany";
const QString kFake = QStringLiteral(QUARN_BINARY_DIR "/tests/programs/fake_linkapp");
// Must stay equal to the number in the table text that SetUp adds, because a test compares the
// prompt with that entry's text.
constexpr int kFailMessage = 64001;

class AppLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values left by an earlier test would let a lookup find ids that the next test expects to
        // be absent.
        platform::UserProfile().DeleteKey(kKey);
        platform::AddStringTableText("64001\tThe link could not be established.\n");
        // The helper inherits this environment when it is started, so it learns where to log
        // without extra arguments.
        qputenv("FAKE_LINK_LOG", QFile::encodeName(log.filePath("log.txt")));
        // The environment outlives a test, so a delay or exit setting from an earlier one must be
        // cleared here.
        qunsetenv("FAKE_LINK_DELAY_MS");
        qunsetenv("FAKE_LINK_EXIT");
        qunsetenv("FAKE_LINK_APPID");
    }
    // A copy left here would let the unregistered FNC send in TargetsThatCannotBeReached start it,
    // and would make the next QFile::copy fail, since that never overwrites.
    void TearDown() override { QFile::remove(testenv::AppFolder() + "Fennic"); }

    // Polls because another process writes the log. Returns the first non-empty content, or an
    // empty array once waitMs has passed.
    QByteArray Log(int waitMs = 3000)
    {
        QElapsedTimer t;
        t.start();
        QByteArray text;
        while ((text = testenv::ReadFile(log.filePath("log.txt"))).isEmpty() && t.elapsed() < waitMs)
            QThread::msleep(20);
        return text;
    }
    static bool HaveFake()
    {
        return QFileInfo(kFake).isExecutable();
    }
    // Waits until the values of a program that ended are gone.
    static bool Unregistered(const QString& id)
    {
        QElapsedTimer t;
        t.start();
        QString p;
        LinkWindow w = 0;
        while (LookupAppLink(id, p, w) && t.elapsed() < 5000)
            QThread::msleep(20);
        // A fresh lookup decides the result, so values that vanish just at the time limit still
        // count as gone.
        return !LookupAppLink(id, p, w);
    }

    QTemporaryDir log;
    CFakePrompt prompt;
};
}

TEST_F(AppLink, RegistrationValuesAndTheirReading)
{
    const struct {
        // Window numbers are stored in decimal with at least four digits: 12 becomes 0012, while
        // 12345 is not cut.
        LinkWindow window;
        const char* stored;
    } forms[] = {{12, "0012"}, {0, "0000"}, {9999, "9999"}, {12345, "12345"}, {4294967295u, "4294967295"}};
    for (const auto& f : forms) {
        ASSERT_TRUE(RegisterAppLink("PVL", "/opt/q/Pavilo", f.window));
        QString raw;
        ASSERT_TRUE(platform::UserProfile().ReadString(kKey, "PVLh", raw));
        EXPECT_EQ(raw.toStdString(), f.stored);
        QString path;
        // Starts at 1 so that the case with window 0 proves the lookup wrote the value.
        LinkWindow window = 1;
        ASSERT_TRUE(LookupAppLink("PVL", path, window));
        EXPECT_EQ(path, "/opt/q/Pavilo");
        EXPECT_EQ(window, f.window);
    }
    // A handle value that is missing or not a number reads as 0; a missing path fails.
    for (const char* bad : {"", "abc", "-5", "12x"}) {
        // The empty string stands for a missing value: PVLh is deleted and not written as empty
        // text.
        if (*bad)
            platform::UserProfile().WriteString(kKey, "PVLh", bad);
        else
            platform::UserProfile().DeleteValue(kKey, "PVLh");
        QString path;
        LinkWindow window = 7;
        EXPECT_TRUE(LookupAppLink("PVL", path, window));
        EXPECT_EQ(window, 0u) << bad;
    }
    QString path = "kept";
    LinkWindow window = 7;
    EXPECT_FALSE(LookupAppLink("pvl", path, window)); // ids are case-sensitive
    EXPECT_EQ(path, "kept");

    // A program removes only its own values.
    ASSERT_TRUE(RegisterAppLink("QUARN", "/opt/q/Quarn", 200));
    // The window number decides ownership: 100 does not match the stored 200, so the values stay.
    EXPECT_FALSE(UnregisterAppLink("QUARN", 100));
    EXPECT_TRUE(LookupAppLink("QUARN", path, window));
    EXPECT_TRUE(UnregisterAppLink("QUARN", 200));
    EXPECT_FALSE(LookupAppLink("QUARN", path, window));
}

TEST_F(AppLink, TargetsThatCannotBeReached)
{
    // No values and no Fennic beside the program: the message only when one was asked for.
    EXPECT_FALSE(SendToApp("FNC", 1, 0, "/a.js", true, 0));
    // Message number 0 asks for silence; the next send fails in the same way but names a message.
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_FALSE(SendToApp("PVL", 1, 5, "close", false, kFailMessage));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "The link could not be established.");

    // Stale values (the program ended): without starting, false and silent.
    prompt.messages.clear();
    ASSERT_TRUE(RegisterAppLink("PVL", "/nonexistent/Pavilo", 999999));
    EXPECT_FALSE(SendToApp("PVL", 1, 5, "close", false, kFailMessage));
    EXPECT_TRUE(prompt.messages.isEmpty());
    // With starting, a program that cannot start gives the message.
    EXPECT_FALSE(SendToApp("PVL", 1, 5, "close", true, kFailMessage));
    EXPECT_EQ(prompt.messages.size(), 1);
}

TEST_F(AppLink, LiveTargetInThisProcessGetsOnlyKnownCodes)
{
    QList<QPair<quint32, QByteArray>> got;
    CAppLink link;
    // The handler's answer becomes the result of the send, so returning 0 for code 4 makes that
    // send report failure.
    ASSERT_TRUE(link.Open([&](quint32 code, const QByteArray& text, LinkWindow sender) -> quint32 {
        got << qMakePair(code, text);
        EXPECT_EQ(sender, 77u);
        return code == 4 ? 0 : 1;
    }, 4711));
    ASSERT_TRUE(link.Register("QUARN", "/opt/q/Quarn"));
    EXPECT_TRUE(IsLinkWindow(4711));
    EXPECT_TRUE(SendToApp("QUARN", 77, 0, "/home/u/\u00e9t\u00e9.js", false, kFailMessage));
    EXPECT_TRUE(SendAppCommand(77, 4711, 1, "a.htm;Link text"));
    EXPECT_FALSE(SendAppCommand(77, 4711, 4, "disconnect")); // answered 0
    EXPECT_FALSE(SendAppCommand(77, 4711, 2, "x"));          // unknown code, never handled
    EXPECT_FALSE(SendAppCommand(77, 4711, 6, "x"));
    // Codes 0, 1 and 4 reached the handler; 2 and 6 were turned away before it.
    ASSERT_EQ(got.size(), 3);
    // Text travels as UTF-8, so each accented letter arrives as two bytes.
    EXPECT_EQ(got[0].second, QByteArray("/home/u/\xc3\xa9t\xc3\xa9.js"));
    EXPECT_EQ(got[1].first, 1u);
    EXPECT_TRUE(prompt.messages.isEmpty());
    link.Close();
    EXPECT_FALSE(IsLinkWindow(4711));
    QString path;
    LinkWindow window = 0;
    EXPECT_FALSE(LookupAppLink("QUARN", path, window)); // removed when the program's link closed
}

TEST_F(AppLink, StartedProgramIsWaitedForUntilItRegistersAfresh)
{
    if (!HaveFake())
        GTEST_SKIP() << "helper program not built in this configuration";
    // Values of an earlier run name a window that is gone; the program registers 600 ms after its start.
    ASSERT_TRUE(RegisterAppLink("PVL", kFake, 999999));
    qputenv("FAKE_LINK_DELAY_MS", "600");
    // The program's own events go on meanwhile (painting, input, timers).
    // A second try meanwhile starts no second copy.
    int ticks = 0;
    // Starts true so that the check for false also proves the nested send ran.
    bool secondSent = true;
    QTimer ticker;
    // These ticks fire inside the outer SendToApp, which has to process events while it waits. The
    // second comes after about 100 ms, well before the helper registers at 600 ms.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 2)
            secondSent = SendToApp("PVL", 1, 5, "close", true, kFailMessage);
    });
    ticker.start(50);
    EXPECT_TRUE(SendToApp("PVL", 1, 5, "close", true, kFailMessage));
    ticker.stop();
    // A 600 ms wait has room for about twelve ticks of 50 ms; asking for five leaves a margin on a
    // slow machine.
    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(secondSent);
    EXPECT_EQ(Log(), QByteArray("5:close\n"));
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_TRUE(Unregistered("PVL")); // the program removed its values when it ended
}

TEST_F(AppLink, FennicBesideTheProgramIsStartedWhenNotRegistered)
{
    if (!HaveFake())
        GTEST_SKIP() << "helper program not built in this configuration";
    // QFile::copy carries the permissions over, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(kFake, testenv::AppFolder() + "Fennic"));
    qputenv("FAKE_LINK_APPID", "FNC");
    qputenv("FAKE_LINK_DELAY_MS", "200");
    EXPECT_TRUE(SendToApp("FNC", 1, 0, "/home/u/page.htm", true, 0));
    EXPECT_EQ(Log(), QByteArray("0:/home/u/page.htm\n"));
    EXPECT_TRUE(Unregistered("FNC"));
}

TEST_F(AppLink, AProgramThatEndsWithoutRegisteringGivesTheFailureMessage)
{
    if (!HaveFake())
        GTEST_SKIP() << "helper program not built in this configuration";
    // The path is valid but window 999999 is not live, so the send has to start the helper.
    ASSERT_TRUE(RegisterAppLink("PVL", kFake, 999999));
    qputenv("FAKE_LINK_EXIT", "1");
    EXPECT_FALSE(SendToApp("PVL", 1, 5, "close", true, kFailMessage));
    EXPECT_EQ(prompt.messages.size(), 1);
}
