// Where site passwords are kept: the desktop's secret store when one runs (a real
// gnome-keyring on a private session bus), the user's own private file otherwise,
// and the move of older passwords into the store in use.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "shell/sitepasswords.h"

#include "foundation/settings/inifile.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>

using namespace websites;

namespace {

// No test of this program may reach the session bus of whoever runs it: only the
// private bus below is ever used.
class NoDesktopBus : public ::testing::Environment {
public:
    void SetUp() override { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }
};
::testing::Environment* const noDesktopBus = ::testing::AddGlobalTestEnvironment(new NoDesktopBus);

bool WaitFor(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QThread::msleep(50);
    return done();
}

// What the secret store itself holds for the site, asked without the editor's code.
QString InStore(const QString& site)
{
    SecretSchema schema{};
    schema.name = "org.quarn.SitePassword";
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0].name = "site";
    schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    const QByteArray name = site.toUtf8();
    gchar* secret = secret_password_lookup_sync(&schema, nullptr, nullptr, "site", name.constData(), nullptr);
    const QString value = secret ? QString::fromUtf8(secret) : QStringLiteral("<none>");
    if (secret)
        secret_password_free(secret);
    return value;
}

// A session bus of the test's own with gnome-keyring on it, started once for the
// whole program (a second start would meet the bus connection GLib keeps for the
// process) and ended with it.
struct PrivateSecretStore {
    QByteArray address;
    bool running = false;
    PasswordStore withoutService = PasswordStore::SecretService;
};

void EndWithThisProcess()
{
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

// The processes started below, ended and reaped when the program exits (kept in
// plain storage, which no destructor ends before the exit handler runs).
pid_t started[2];
int startedCount = 0;
// The two processes, never destroyed: the children end when this process does.
QProcess* busProcess = nullptr;
QProcess* keyringProcess = nullptr;

void EndStarted()
{
    for (int i = 0; i < startedCount; ++i) {
        ::kill(started[i], SIGTERM);
        ::waitpid(started[i], nullptr, 0);
    }
}

const PrivateSecretStore& StartPrivateSecretStore()
{
    static PrivateSecretStore store = [] {
        PrivateSecretStore s;
        const QString busProgram = QStandardPaths::findExecutable("dbus-daemon");
        const QString keyringProgram = QStandardPaths::findExecutable("gnome-keyring-daemon");
        if (busProgram.isEmpty() || keyringProgram.isEmpty())
            return s;
        static QTemporaryDir home;
        busProcess = new QProcess;
        QProcess* bus = busProcess;
        bus->setChildProcessModifier(EndWithThisProcess);
        bus->start(busProgram, {"--session", "--nofork", "--print-address=1"});
        std::atexit(EndStarted);
        if (!bus->waitForStarted(10000))
            return s;
        started[startedCount++] = pid_t(bus->processId());
        if (!bus->waitForReadyRead(10000))
            return s;
        s.address = bus->readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", s.address);
        // A bus alone, no store on it: the private file stays in use.
        s.withoutService = ActivePasswordStore();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(s.address));
        keyringProcess = new QProcess;
        QProcess* keyring = keyringProcess;
        keyring->setProcessEnvironment(env);
        keyring->setChildProcessModifier(EndWithThisProcess);
        keyring->start(keyringProgram, {"--foreground", "--unlock", "--components=secrets"});
        if (!keyring->waitForStarted(10000)) {
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
            return s;
        }
        started[startedCount++] = pid_t(keyring->processId());
        keyring->write("login password");
        keyring->waitForBytesWritten(5000);
        keyring->closeWriteChannel();
        s.running = WaitFor([] { return ActivePasswordStore() == PasswordStore::SecretService; });
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        return s;
    }();
    return store;
}

class SecretStore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const PrivateSecretStore& store = StartPrivateSecretStore();
        running = store.running;
        storeWithoutService = store.withoutService;
        if (running)
            qputenv("DBUS_SESSION_BUS_ADDRESS", store.address);
    }
    static void TearDownTestSuite() { qunsetenv("DBUS_SESSION_BUS_ADDRESS"); }
    void SetUp() override
    {
        if (!running)
            GTEST_SKIP() << "no dbus-daemon and gnome-keyring-daemon to run a private secret store";
        QFile::remove(SitePasswordFile());
        settings.SaveAs(dir.filePath("Settings.ini"));
    }
    void TearDown() override
    {
        for (const char* site : {"site", "old", "older", "plain"})
            RemoveSitePassword(site);
        QFile::remove(SitePasswordFile());
    }

    static inline bool running = false;
    static inline PasswordStore storeWithoutService = PasswordStore::SecretService;
    QTemporaryDir dir;
    CIniFile settings;
};

TEST_F(SecretStore, PasswordsAreKeptInTheStoreAndInNoFile)
{
    EXPECT_EQ(storeWithoutService, PasswordStore::PrivateFile);
    EXPECT_EQ(PasswordStoreNote(), "Site passwords are kept in the desktop's secret store.");

    ASSERT_TRUE(SetSitePassword(settings, "site", " pass word "));
    settings.Save();
    EXPECT_EQ(InStore("site"), " pass word ");
    EXPECT_FALSE(QFileInfo::exists(SitePasswordFile()));
    EXPECT_FALSE(testenv::ReadFile(dir.filePath("Settings.ini")).contains("pass word"));
    EXPECT_EQ(GetSitePassword(settings, "site"), " pass word ");
    EXPECT_EQ(GetSitePassword(settings, "other"), "");

    ASSERT_TRUE(SetSitePassword(settings, "site", "changed"));
    EXPECT_EQ(InStore("site"), "changed");
    ASSERT_TRUE(SetSitePassword(settings, "site", ""));
    EXPECT_EQ(InStore("site"), "<none>");
    ASSERT_TRUE(SetSitePassword(settings, "site", "again"));
    RemoveSitePassword("site");
    EXPECT_EQ(InStore("site"), "<none>");
    EXPECT_EQ(GetSitePassword(settings, "site"), "");
}

TEST_F(SecretStore, PasswordsOfTheFileAndOfOldSettingsMoveIntoTheStore)
{
    // A password file as the editor wrote it while no store ran.
    ASSERT_TRUE(testenv::WriteFile(SitePasswordFile(), "[old]\r\nPassword=" + QByteArray(" s3cret").toBase64()
                                                           + "\r\n[older]\r\nPassword=" + QByteArray("x").toBase64()
                                                           + "\r\n"));
    settings.SetString("plain", "Password", "in the clear");
    settings.Save();

    EXPECT_EQ(GetSitePassword(settings, "old"), " s3cret");
    // The whole file moved on first use, and went.
    EXPECT_FALSE(QFileInfo::exists(SitePasswordFile()));
    EXPECT_EQ(InStore("old"), " s3cret");
    EXPECT_EQ(InStore("older"), "x");

    EXPECT_EQ(GetSitePassword(settings, "plain"), "in the clear");
    EXPECT_EQ(InStore("plain"), "in the clear");
    EXPECT_FALSE(testenv::ReadFile(dir.filePath("Settings.ini")).contains("in the clear"));
    EXPECT_FALSE(QFileInfo::exists(SitePasswordFile()));
}

TEST(PasswordStoreChoice, WithoutASessionBusTheUsersOwnFileIsUsed)
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
    EXPECT_EQ(ActivePasswordStore(), PasswordStore::PrivateFile);
    const QString note = PasswordStoreNote();
    EXPECT_TRUE(note.startsWith("No secret store of the desktop runs")) << note.toStdString();
    EXPECT_TRUE(note.contains(SitePasswordFile())) << note.toStdString();
}
}
