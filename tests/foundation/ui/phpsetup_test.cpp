/*
 * Prepares a php.ini for error logging and checks the file byte for byte, together with the
 * backup, the log and the stored answer. The path of the ini file reaches the code through the
 * shared settings, so SetUp stores it there and clears everything else. The question to the user
 * is answered by a handler that reads the fixture's answer and tick at the moment the dialog
 * opens. A test can therefore change them between two calls, and the questions counter shows
 * whether the user was asked again.
 */
#include "foundation/ui/phpsetup.h"

#include "foundation/settings/appsettings.h"
#include "foundation/app/resstrings.h"
#include "foundation/files/appfolder.h"
#include "foundation/app/foundation_ids.h"
#include "foundation/settings/phpconfig.h"
#include "foundation/ui/zvmessage.h"
#include "support/fakeprompt.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PhpSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        theSettings.RemoveAll();
        ini = dir.filePath(QStringLiteral("php.ini"));
        theSettings.SetString(LoadStr(IDS_SECTION_GENERAL), LoadStr(IDS_KEY_PHPINI), ini);
        // The log lies in the application folder, not in the temporary one, so a file from an
        // earlier test would still be there.
        QFile::remove(Log());
        prompt.dialogHandlers[QString::number(IDD_ZVMESSAGE)] = [this](QDialog& d) {
            ++questions;
            title = d.windowTitle();
            text = d.findChild<QLabel*>(QString::number(IDC_ZV_TEXT1))->text();
            // The box is set before the dialog closes, so that the code under test finds its state
            // together with the answer.
            d.findChild<QCheckBox*>(QString::number(IDC_ZV_CHECK))->setChecked(tick);
            if (answer == IDOK)
                d.accept();
            else
                d.reject();
            return answer;
        };
    }
    void TearDown() override { theSettings.RemoveAll(); }
    QString Log() const { return GetAppFolder() + QStringLiteral("php_errors.txt"); }
    short HideErrWarn() const
    {
        // Stays -1 if nothing was stored, which sets "not asked yet" apart from a stored 0 or 1.
        short v = -1;
        theSettings.GetInt(LoadStr(IDS_SECTION_INIT), LoadStr(IDS_KEY_HIDEERRWARN), v);
        return v;
    }

    QTemporaryDir dir;
    QString ini;
    CFakePrompt prompt;
    int questions = 0;
    int answer = IDOK;
    bool tick = false;
    QString title, text;
};

TEST_F(PhpSetup, ChangesFlagsAfterTheQuestion)
{
    // "Off" is not "off": the file is changed; the log name has a dot, so it counts
    // as set up although it does not exist, and no log is created.
    const QByteArray before = "[PHP]\r\n; keep me\r\ndisplay_errors = Off\r\nerror_log = logs/php.log\r\n[Zend]\r\nz=1\r\n";
    testenv::WriteFile(ini, before);
    EXPECT_EQ(PreparePhpErrorLog(), ini);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(title, QStringLiteral("Error reporting"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("To use the error log and navigate to errors in your code")));
    // The changed line loses its spaces and the two missing keys go to the end of [PHP], ahead of
    // [Zend]. The comment, the other lines and the CR LF endings must survive.
    EXPECT_EQ(testenv::ReadFile(ini), QByteArray("[PHP]\r\n; keep me\r\ndisplay_errors=off\r\nerror_log = logs/php.log\r\n"
                                                 "log_errors=on\r\nhtml_errors=off\r\n[Zend]\r\nz=1\r\n"));
    EXPECT_EQ(testenv::ReadFile(ini + QStringLiteral(".bak")), before);
    EXPECT_FALSE(QFile::exists(Log()));
    EXPECT_EQ(HideErrWarn(), 0);

    // Now all is in place: nothing is asked.
    EXPECT_EQ(PreparePhpErrorLog(), ini);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(GetPhpErrorLogPath(), QStringLiteral("logs/php.log"));
}

TEST_F(PhpSetup, SetsUpTheLogWhenThereIsNone)
{
    testenv::WriteFile(ini, "[PHP]\nerror_log =\n");
    // Asking for the path also runs the set-up: with an empty error_log it returns the log in the
    // application folder, creates it empty and turns log_errors on.
    EXPECT_EQ(GetPhpErrorLogPath(), Log());
    EXPECT_TRUE(QFile::exists(Log()));
    EXPECT_EQ(testenv::ReadFile(Log()), QByteArray());
    EXPECT_EQ(ReadPhpIniValue(ini, QStringLiteral("log_errors")), QStringLiteral("on"));

    // The log's growth between two calls.
    UpdatePhpErrorLogSize();
    testenv::WriteFile(Log(), "PHP Parse error: x\n");
    EXPECT_EQ(UpdatePhpErrorLogSize(), 0);
    EXPECT_EQ(UpdatePhpErrorLogSize(), 19);
}

TEST_F(PhpSetup, DeclinedOrNotToBeAsked)
{
    const QByteArray before = "[PHP]\ndisplay_errors=On\n";
    testenv::WriteFile(ini, before);
    // Cancel leaves the file alone and makes no backup, but the ticked box is stored all the same.
    answer = IDCANCEL;
    tick = true;
    EXPECT_EQ(PreparePhpErrorLog(), ini);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(testenv::ReadFile(ini), before);
    EXPECT_FALSE(QFile::exists(ini + QStringLiteral(".bak")));
    EXPECT_EQ(HideErrWarn(), 1);

    // The box was ticked: no more questions, nothing changed.
    answer = IDOK;
    // The answer would now be OK, so an unchanged file shows that the stored tick ended the matter
    // before any dialog.
    EXPECT_EQ(PreparePhpErrorLog(), ini);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(testenv::ReadFile(ini), before);
}

TEST_F(PhpSetup, BackupThatCannotBeMadeIsReported)
{
    const QByteArray before = "[PHP]\ndisplay_errors=On\n";
    testenv::WriteFile(ini, before);
    // A folder with something in it cannot be removed or overwritten like a file, so the backup
    // must fail.
    QDir().mkpath(ini + QStringLiteral(".bak/x")); // a folder where the copy should go
    EXPECT_EQ(PreparePhpErrorLog(), ini);
    // The user agreed, yet the backup comes before the change; when it fails, the ini file keeps
    // its bytes and one message says so.
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("php.ini was not changed")));
    EXPECT_EQ(testenv::ReadFile(ini), before);
}
}
