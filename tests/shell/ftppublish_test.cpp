// Site passwords and the hand-off to the outside FTP program: the password file of
// the user's own, the job file's contents, and the program started to read it.
#include "shell/ftppublish.h"
#include "shell/sitepasswords.h"
#include "shell/websites.h"

#include "foundation/files/appfolder.h"
#include "foundation/settings/inifile.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace websites;

namespace {

// Mode 0600, expected of both the password file and the job file, since each holds a password.
QFileDevice::Permissions OwnerOnly() { return QFileDevice::ReadOwner | QFileDevice::WriteOwner; }

QFileDevice::Permissions ModeOf(const QString& path)
{
    // Qt adds the "user" flags that mirror the owner's; only the real bits count.
    return QFileInfo(path).permissions()
           & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
              | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
              | QFileDevice::ExeOther);
}

// The password file lies outside the temporary folder and would outlast a test, so it is removed
// both before and after. SaveAs() ties the settings to a path, which lets a later plain Save()
// write to the same Settings.ini.
class SitePasswords : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(SitePasswordFile());
        settings.SaveAs(dir.filePath("Settings.ini"));
    }
    void TearDown() override { QFile::remove(SitePasswordFile()); }
    QTemporaryDir dir;
    CIniFile settings;
};

TEST_F(SitePasswords, APasswordLivesInTheUsersOwnFileNotInTheSettings)
{
    ASSERT_TRUE(SetSitePassword(settings, "site", " pass word "));
    settings.Save();
    EXPECT_EQ(ModeOf(SitePasswordFile()), OwnerOnly());
    // Even the private file must not show the password as readable text.
    EXPECT_FALSE(testenv::ReadFile(SitePasswordFile()).contains("pass word"));
    EXPECT_FALSE(testenv::ReadFile(dir.filePath("Settings.ini")).contains("pass word"));
    EXPECT_EQ(GetSitePassword(settings, "site"), " pass word "); // blanks at either end survive
    EXPECT_EQ(GetSitePassword(settings, "other"), "");

    // A file that others could read is made private again by the next write.
    QFile::setPermissions(SitePasswordFile(), OwnerOnly() | QFileDevice::ReadOther);
    ASSERT_TRUE(SetSitePassword(settings, "other", "x"));
    EXPECT_EQ(ModeOf(SitePasswordFile()), OwnerOnly());

    // Removing one site's password must leave the others in the file alone.
    RemoveSitePassword("site");
    EXPECT_EQ(GetSitePassword(settings, "site"), "");
    EXPECT_EQ(GetSitePassword(settings, "other"), "x");
    // Storing an empty password reads back the same as having none.
    ASSERT_TRUE(SetSitePassword(settings, "other", ""));
    EXPECT_EQ(GetSitePassword(settings, "other"), "");
}

TEST_F(SitePasswords, APlainPasswordOfAnOldSettingsFileMovesOnFirstRead)
{
    settings.SetString("old", "Password", "s3cret");
    settings.SetString("old", "User", "me");
    settings.Save();
    ASSERT_TRUE(testenv::ReadFile(dir.filePath("Settings.ini")).contains("s3cret"));

    // The read itself does the move: no Save() is called between here and the next check, yet the
    // plain password must already be gone from the file on disk.
    EXPECT_EQ(GetSitePassword(settings, "old"), "s3cret");
    EXPECT_FALSE(testenv::ReadFile(dir.filePath("Settings.ini")).contains("s3cret"));
    EXPECT_TRUE(testenv::ReadFile(dir.filePath("Settings.ini")).contains("User=me"));
    EXPECT_EQ(ModeOf(SitePasswordFile()), OwnerOnly());
    // A fresh load no longer finds the Password key, so this second read can only be answered from
    // the password file.
    CIniFile reread;
    reread.Load(dir.filePath("Settings.ini"));
    EXPECT_EQ(GetSitePassword(reread, "old"), "s3cret");
}

// ---- the job -------------------------------------------------------------------

CIniFile& SiteSettings(CIniFile& s, bool withAccount)
{
    // "Sites" lists the sites under numbered keys, and each value names the section that holds
    // that site's settings. The defaults are written before the folder and host, so that the
    // values given here are the ones that stand.
    s.SetString("Sites", "0", "site");
    WriteSiteDefaults(s, "site");
    s.SetString("site", "RootFolder", "/web/site");
    s.SetString("site", "Host", "ftp.example.org");
    if (withAccount)
        s.SetString("site", "User", "me");
    return s;
}

TEST(FtpJob, UploadAndDownloadDescribeOneFileEach)
{
    CIniFile s;
    SiteSettings(s, true);
    CIniFile up;
    // The remote folder comes from the path below RootFolder: /web/site/a/page.htm less /web/site
    // leaves a/page.htm, and its folder a/ is put behind httpdocs/, giving httpdocs/a/.
    ASSERT_TRUE(BuildFtpJob(up, s, "site", "pw", "/web/site/a/page.htm", true));
    // Host, Project and one section for the direction, here Upload.
    EXPECT_EQ(up.GetSectionNames().size(), 3);
    EXPECT_FALSE(up.HasSection("Download"));
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } upload[] = {
        {"Host", "Password", "pw"},          {"Host", "Port", "21"},          {"Host", "Retries", "5"},
        {"Host", "Host", "ftp.example.org"}, {"Host", "RetryDelay", "10"},    {"Host", "User", "me"},
        {"Host", "Passive", "1"},            {"Upload", "LocalPath0", "/web/site/a/page.htm"},
        {"Upload", "RemoteDir0", "httpdocs/a/"}, {"Project", "Upload", "1"},
    };
    for (const auto& c : upload) {
        QString value;
        EXPECT_TRUE(up.GetString(c.section, c.key, value)) << c.key;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.key;
    }
    // The table names seven Host keys, so this count fails if the job gains one that the table
    // does not check.
    EXPECT_EQ(up.GetKeyNames("Host").size(), 7);

    CIniFile down;
    // A download turns the roles round: the local side is a folder and the remote side a full file
    // path.
    ASSERT_TRUE(BuildFtpJob(down, s, "site", "pw", "/web/site/a/page.htm", false));
    EXPECT_FALSE(down.HasSection("Upload"));
    QString value;
    EXPECT_TRUE(down.GetString("Download", "LocalDir0", value));
    EXPECT_EQ(value, "/web/site/a/");
    EXPECT_TRUE(down.GetString("Download", "RemotePath0", value));
    EXPECT_EQ(value, "httpdocs/a/page.htm");
    EXPECT_TRUE(down.GetString("Project", "Upload", value));
    EXPECT_EQ(value, "0");

    // No account: no empty keys; a download of a bare name names no folder.
    CIniFile bare;
    SiteSettings(bare, false);
    CIniFile job;
    ASSERT_TRUE(BuildFtpJob(job, bare, "site", "", "/web/site/x.htm", true));
    EXPECT_FALSE(job.GetString("Host", "User", value));
    EXPECT_FALSE(job.GetString("Host", "Password", value));
    CIniFile none;
    EXPECT_FALSE(BuildFtpJob(none, bare, "site", "", "page.htm", false));
}

// Runs PublishFile() against a shell script put in place of the FTP program. The script names
// ftp.pid, zvFTP.ini and received.txt without a folder, so the tests rely on its being started
// with the program folder as its working directory.
class FtpProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        SiteSettings(settings, true);
        settings.SaveAs(dir.filePath("Settings.ini"));
        QFile::remove(JobPath());
        QFile::remove(Received());
    }
    void TearDown() override
    {
        // A test may leave its program sleeping, so it is ended here by the number it wrote. With
        // "exec sleep 30" the sleep takes over the shell's process number, so the signal reaches
        // the sleep itself.
        if (QFile::exists(PidFile()))
            ::kill(pid_t(testenv::ReadFile(PidFile()).trimmed().toLongLong()), SIGTERM);
        for (const QString& f : {JobPath(), Received(), PidFile(), Program()})
            QFile::remove(f);
        QFile::remove(SitePasswordFile());
    }
    static QString JobPath() { return GetAppFolder() + kFtpJobFile; }
    static QString Program() { return GetAppFolder() + kFtpProgram; }
    static QString Received() { return GetAppFolder() + "received.txt"; }
    static QString PidFile() { return GetAppFolder() + "ftp.pid"; }
    // The stand-in FTP program: a script run from the program folder.
    static void InstallProgram(const QByteArray& body)
    {
        ASSERT_TRUE(testenv::WriteFile(Program(), "#!/bin/sh\necho $$ > ftp.pid\n" + body));
        QFile::setPermissions(Program(), OwnerOnly() | QFileDevice::ExeOwner);
    }
    // Blocks the thread without processing events, so whatever waits for the event loop stays
    // pending; PumpUntil() is the variant that lets it run.
    static bool WaitFor(const std::function<bool()>& done, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms)
            QThread::msleep(20);
        // Asked once more, so that a condition met just at the time limit still counts.
        return done();
    }
    QTemporaryDir dir;
    CIniFile settings;
    CFakePrompt prompt;
};

TEST_F(FtpProgram, TheProgramReadsAPrivateJobFile)
{
    SetSitePassword(settings, "site", "pw");
    InstallProgram("cat zvFTP.ini > received.txt\n");
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/a/page.htm", true));
    EXPECT_EQ(ModeOf(JobPath()), OwnerOnly());
    // The shell creates received.txt before cat fills it, so the wait is for content and not for
    // the file to exist.
    ASSERT_TRUE(WaitFor([] { return testenv::ReadFile(Received()).contains("Upload="); }));
    const QByteArray job = testenv::ReadFile(Received());
    for (const char* line : {"[Host]", "Password=pw", "User=me", "[Upload]", "LocalPath0=/web/site/a/page.htm",
                             "RemoteDir0=httpdocs/a/", "[Project]", "Upload=1"})
        EXPECT_TRUE(job.contains(line)) << line << "\n" << job.constData();
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(FtpProgram, ASecondTransferWaitsUntilTheFirstJobIsTaken)
{
    // The program takes its job only after a while.
    InstallProgram("sleep 0.4\ncat zvFTP.ini >> received.txt\n");
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/first.htm", true));
    // A generous wait: a loaded machine may be slow to start the program.
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/second.htm", true, 15000));
    ASSERT_TRUE(WaitFor([] { return testenv::ReadFile(Received()).contains("second.htm"); }));
    const QByteArray received = testenv::ReadFile(Received());
    // The script appends, so both jobs collect in one file. Had the second transfer replaced the
    // job during the 0.4 s sleep, first.htm would be missing here.
    EXPECT_TRUE(received.contains("LocalPath0=/web/site/first.htm")) << received.constData();
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(FtpProgram, AJobNobodyTakesIsNotOverwritten)
{
    InstallProgram("exec sleep 30\n");
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/first.htm", true));
    // The process number must be on disk before the test can end this program further down.
    ASSERT_TRUE(WaitFor([] { return QFile::exists(PidFile()); }));
    // This program never reads its job, so the 200 ms run out and the call must fail, leaving the
    // first job in place.
    EXPECT_FALSE(PublishFile(settings, "site", "/web/site/second.htm", true, 200));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().text.contains("has not taken the previous transfer"));
    EXPECT_TRUE(testenv::ReadFile(JobPath()).contains("first.htm"));

    // Once the program has ended, the next transfer goes ahead.
    ::kill(pid_t(testenv::ReadFile(PidFile()).trimmed().toLongLong()), SIGTERM);
    // Clears the ended program's number, so that TearDown() can only find one written by the next
    // program.
    QFile::remove(PidFile());
    InstallProgram("cat zvFTP.ini > received.txt\n");
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/third.htm", true, 15000));
    EXPECT_TRUE(WaitFor([] { return testenv::ReadFile(Received()).contains("third.htm"); }));
}

TEST_F(FtpProgram, AMissingOrBrokenProgramIsReportedAndLeavesNoJob)
{
    SetSitePassword(settings, "site", "pw");
    // No InstallProgram() has run in this test, so there is nothing to start.
    EXPECT_FALSE(PublishFile(settings, "site", "/web/site/page.htm", true));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().text.contains("was not found")) << prompt.messages.first().text.toStdString();
    EXPECT_FALSE(QFile::exists(JobPath()));

    // Executable in name only: the start fails.
    ASSERT_TRUE(testenv::WriteFile(Program(), "#!/nonexistent/interpreter\n"));
    QFile::setPermissions(Program(), OwnerOnly() | QFileDevice::ExeOwner);
    EXPECT_FALSE(PublishFile(settings, "site", "/web/site/page.htm", true));
    // The prompt keeps its messages across calls, so the second failure makes two.
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages.last().text.contains("could not be started"));
    EXPECT_FALSE(QFile::exists(JobPath())); // it held the password
}
}

namespace {
// Like WaitFor(), but runs the event loop in turns of up to 20 ms, which the removal of a finished
// program's job relies on.
bool PumpUntil(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
}

TEST_F(FtpProgram, TheJobWithItsPasswordGoesWhenTheProgramEnds)
{
    SetSitePassword(settings, "site", "pw");
    InstallProgram("cat zvFTP.ini >> received.txt\n");
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/first.htm", true));
    EXPECT_TRUE(PumpUntil([] { return !QFile::exists(JobPath()); }));
    EXPECT_TRUE(testenv::ReadFile(Received()).contains("Password=pw"));

    // A program that ends after a later transfer wrote its job leaves that job alone.
    QFile::remove(PidFile());
    InstallProgram("cat zvFTP.ini >> received.txt\nsleep 0.3\n");
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/second.htm", true));
    // The second program has taken its job but lives on for another 0.3 s, so the third transfer
    // can be written before that program's end is dealt with.
    ASSERT_TRUE(WaitFor([] { return testenv::ReadFile(Received()).contains("second.htm"); }));
    // Without this, the wait for ftp.pid below could be met by the second program's file before
    // the third has started.
    QFile::remove(PidFile());
    InstallProgram("exec sleep 30\n");
    ASSERT_TRUE(PublishFile(settings, "site", "/web/site/third.htm", true, 15000));
    ASSERT_TRUE(WaitFor([] { return QFile::exists(PidFile()); }));
    // The condition is never true, so events run for the whole second, well past the 0.3 s the
    // second program still had.
    PumpUntil([] { return false; }, 1000); // the second program has ended meanwhile
    EXPECT_TRUE(testenv::ReadFile(JobPath()).contains("third.htm"));

    ::kill(pid_t(testenv::ReadFile(PidFile()).trimmed().toLongLong()), SIGTERM);
    // Ending the third program, whose job this is, does remove the file.
    EXPECT_TRUE(PumpUntil([] { return !QFile::exists(JobPath()); }));
}
