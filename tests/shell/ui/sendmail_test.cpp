/*
 * Runs the program's send-by-e-mail command against a shell script that takes the place of
 * xdg-email on PATH. The fixture starts the program, InstallStandIn puts the script first on PATH,
 * and WaitForMail pumps events until the script's record exists and the frame has no QProcess
 * child left. Test and script talk through the environment: MAIL_ARGS names the record file and
 * MAIL_EXIT sets the exit code. These variables and PATH belong to the whole process, so TearDown
 * puts PATH back and unsets the other two.
 */
#include "editor/editor_ids.h"
#include "shell/ui/editmdiapp.h"
#include "shell/ui/mainframe.h"

#include "platform/afxres.h"
#include "platform/ui/document.h"
#include "platform/ui/doctemplate.h"
#include "support/fakeprompt.h"
#include "support/smalldisk.h"
#include "support/testenv.h"
#include "shelltest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Stands in for the desktop's mail composer: records its arguments and the
// attachment's text, then ends with the code the test asks for.
const char* const kStandIn = "#!/bin/sh\n"
                             "for a in \"$@\"; do echo \"$a\"; done > \"$MAIL_ARGS.tmp\"\n"
                             "cat \"$2\" > \"$MAIL_ARGS.text\"\n"
                             "mv \"$MAIL_ARGS.tmp\" \"$MAIL_ARGS\"\n"
                             "exit ${MAIL_EXIT:-0}\n";

class SendMail : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(bin.isValid() && files.isValid());
        oldPath = qgetenv("PATH");
        qputenv("MAIL_ARGS", bin.filePath("args").toLocal8Bit());
        // The script then falls back to exit code 0, a composer that took the mail.
        qunsetenv("MAIL_EXIT");
        app = std::make_unique<CEditMDIApp>();
        ASSERT_TRUE(app->InitInstance({}));
    }
    void TearDown() override
    {
        // The pointer is still null if SetUp stopped at its first assertion; TearDown runs even
        // then.
        if (app)
            app->ExitInstance();
        app.reset();
        qputenv("PATH", oldPath);
        qunsetenv("MAIL_ARGS");
        qunsetenv("MAIL_EXIT");
    }
    void InstallStandIn()
    {
        const QString script = bin.filePath("xdg-email");
        testenv::WriteFile(script, kStandIn);
        // Without the execute bit the PATH search would not accept the script.
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeUser);
        // In front, so it wins over an installed xdg-email; the old PATH stays behind it because
        // the script itself needs cat and mv.
        qputenv("PATH", bin.path().toLocal8Bit() + ":" + oldPath);
    }
    CMainFrame* Frame() { return app->GetMainFrame(); }
    // Runs until the stand-in has written its record and the program has seen it end.
    QStringList WaitForMail()
    {
        QElapsedTimer t;
        t.start();
        // The script renames its record into place after writing the attachment's text, so once
        // this file exists both are complete.
        while (!QFile::exists(bin.filePath("args")) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Shares the ten seconds with the loop above. The record appears before the script exits,
        // so the exit code may not have been handled yet.
        while (t.elapsed() < 10000 && Frame()->findChildren<QProcess*>().size() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Objects released with deleteLater can stay pending after processEvents.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile f(bin.filePath("args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // One entry per argument: "--attach", a newline, the path and a newline give two entries,
        // as the empty part after the last newline is dropped. After a timeout without a record
        // the list is empty.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The script saved this text while it ran, so it can be read even after the program has
    // removed its copy.
    QByteArray AttachedText() { return testenv::ReadFile(bin.filePath("args.text")); }

    QTemporaryDir bin, files;
    QByteArray oldPath;
    CFakePrompt prompt;
    std::unique_ptr<CEditMDIApp> app;
};
}

TEST_F(SendMail, TheComposerGetsACopyOfTheDocument)
{
    InstallStandIn();
    const QString path = files.filePath("page.htm");
    testenv::WriteFile(path, "<p>saved</p>\n");
    CDocument* doc = app->OpenDocumentFile(path);
    ASSERT_TRUE(doc);
    // Sets the mark without changing the text, so a send that saved or cleared it would show
    // below.
    doc->SetModifiedFlag(true);
    ASSERT_TRUE(Frame()->ExecuteCommand(ID_FILE_SEND_EMAIL));
    const QStringList args = WaitForMail();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], "--attach");
    EXPECT_EQ(QFileInfo(args[1]).fileName(), "page.htm");
    // Same file name but another path: the composer gets a copy, not the document's own file.
    EXPECT_NE(QFileInfo(args[1]).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(AttachedText(), "<p>saved</p>\n");
    // Sending is not saving: the file and the modified mark stay as they were.
    EXPECT_EQ(testenv::ReadFile(path), "<p>saved</p>\n");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(SendMail, AnUntitledDocumentIsSentUnderItsTitle)
{
    InstallStandIn();
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    ASSERT_TRUE(Frame()->ExecuteCommand(ID_FILE_SEND_EMAIL));
    const QStringList sent = WaitForMail();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(QFileInfo(sent[1]).fileName(), "Untitled1");
    EXPECT_EQ(AttachedText(), "");
}

TEST_F(SendMail, WithoutAMailProgramTheUserIsTold)
{
    ASSERT_TRUE(Frame()->ExecuteCommand(afx::ID_FILE_NEW));
    // The folder is still empty here, as InstallStandIn has not run.
    qputenv("PATH", bin.path().toLocal8Bit()); // no xdg-email anywhere
    Frame()->ExecuteCommand(ID_FILE_SEND_EMAIL);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains("xdg-email"));

    // A composer that cannot open any mail program ends with an error code.
    InstallStandIn();
    qputenv("MAIL_EXIT", "3");
    Frame()->ExecuteCommand(ID_FILE_SEND_EMAIL);
    // The exit code is known only after the script ends, so the second message needs this wait;
    // the first came without one.
    WaitForMail();
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[1].text.contains("No mail program could be opened"));
}

TEST_F(SendMail, TheCopyGoesWhenNoComposerTookItOrWhenTheProgramEnds)
{
    InstallStandIn();
    const QString path = files.filePath("page.htm");
    testenv::WriteFile(path, "<p>x</p>\n");
    ASSERT_TRUE(app->OpenDocumentFile(path));

    // A composer that failed took nothing: its copy is removed at once.
    qputenv("MAIL_EXIT", "3");
    Frame()->ExecuteCommand(ID_FILE_SEND_EMAIL);
    const QStringList failed = WaitForMail();
    ASSERT_EQ(failed.size(), 2);
    // The folder made for the copy must go too, not just the file in it.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(failed[1]).absolutePath()));

    // One that took it may read it later: the copy stays while the program runs.
    QFile::remove(bin.filePath("args"));
    qunsetenv("MAIL_EXIT");
    // With the first run's record still there, WaitForMail could return the old arguments.
    Frame()->ExecuteCommand(ID_FILE_SEND_EMAIL);
    const QStringList sent = WaitForMail();
    ASSERT_EQ(sent.size(), 2);
    const QString folder = QFileInfo(sent[1]).absolutePath();
    EXPECT_TRUE(QFileInfo::exists(sent[1]));
    EndProgram(app);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(SendMail, AFullDiskGivesNoHalfCopyToTheComposer)
{
    CSmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    InstallStandIn();
    const QString path = files.filePath("page.htm");
    // The document lies outside the small disk, so opening it works and only the copy meets the
    // full disk.
    testenv::WriteFile(path, QByteArray(3000, 'p'));
    ASSERT_TRUE(app->OpenDocumentFile(path));
    disk.Fill();
    // Tells an unset variable from an empty one, so that it can be unset again afterwards.
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR on Unix, which sends the copy to the full disk.
    qputenv("TMPDIR", QFile::encodeName(disk.Path()));
    Frame()->ExecuteCommand(ID_FILE_SEND_EMAIL);
    // Restored before the assertions, since a failing ASSERT leaves the test at once and later
    // tests would inherit the full disk.
    if (hadTmp)
        qputenv("TMPDIR", oldTmp);
    else
        qunsetenv("TMPDIR");
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(prompt.messages[0].text, "Unable to write a copy of the document for the e-mail.\nNo space left on device");
    EXPECT_FALSE(QFile::exists(bin.filePath("args")));
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}
