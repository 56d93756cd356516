// The real program ended by the system (SIGTERM at logout or shutdown, SIGHUP):
// nothing is lost, nothing is left in the runtime folder, the next start offers the
// kept texts back. The program runs as a process of its own, typed into through its
// probe, with a private program folder, profile and runtime folder.
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {
const QString kQuarn = QStringLiteral(QUARN_APP_DIR "/Quarn");
// A Windows-1252 line with CR LF: the kept text must be these bytes, not a conversion.
const QByteArray kNamedText = "caf\xe9 = 1;\r\nnext();\r\n";

class EndedBySystem : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (!QFileInfo(kQuarn).isExecutable())
            GTEST_SKIP() << "the program is not built";
        ASSERT_TRUE(root.isValid());
        for (const char* sub : {"runtime", "config", "app", "files"})
            QDir(root.path()).mkpath(sub);
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Not a first start: no welcome page. The last workspace holds two documents.
        ASSERT_TRUE(testenv::WriteFile(Path("files/a.js"), "var a;\n"));
        ASSERT_TRUE(testenv::WriteFile(Path("files/b.js"), "var b;\n"));
        ASSERT_TRUE(testenv::WriteFile(Path("files/named.js"), kNamedText));
        ASSERT_TRUE(testenv::WriteFile(Path("app/Settings.ini"),
                                       "[General]\nFirstTime=1\n[Workspace]\n0=" + Path("files/a.js").toUtf8() +
                                           "\n1=" + Path("files/b.js").toUtf8() + "\n"));
    }
    void TearDown() override
    {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
    }

    QString Path(const QString& rel) const { return root.filePath(rel); }
    QString Trace() const { return Path("trace"); }
    QString RecoveryFolder() const { return Path("config/Ostrany/Recovery"); }

    void Launch(const QStringList& args)
    {
        QFile::remove(Trace());
        program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUARN_NO_SPLASH", "1");
        env.insert("QUARN_PROBE", "1");
        env.insert("QUARN_TRACE", Trace());
        env.insert("QUARN_APP_FOLDER", Path("app"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_RUNTIME_DIR", Path("runtime"));
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(kQuarn, args);
        ASSERT_TRUE(program->waitForStarted(10000));
    }
    // Sends a probe command and waits for its answer.
    void Probe(const QByteArray& command)
    {
        program->write(command + '\n');
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            while (program->canReadLine())
                if (program->readLine().startsWith("ok"))
                    return;
            program->waitForReadyRead(100);
        }
        FAIL() << "no answer to " << command.constData();
    }
    bool WaitForTrace(const QByteArray& line, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (testenv::ReadFile(Trace()).contains(line))
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    // Waits until the start-up has restored the workspace.
    void WaitUntilStarted() { ASSERT_TRUE(WaitForTrace("started")); }
    void EndWith(int signalNumber)
    {
        ::kill(pid_t(program->processId()), signalNumber);
        ASSERT_TRUE(program->waitForFinished(15000));
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
    }
    // The kept texts: original path -> bytes.
    QMap<QString, QByteArray> Kept() const
    {
        QMap<QString, QByteArray> kept;
        const QDir dir(RecoveryFolder());
        for (const QString& data : dir.entryList({"*.data"}, QDir::Files)) {
            QString pathFile = data;
            pathFile.replace(".data", ".path");
            kept.insert(QString::fromUtf8(testenv::ReadFile(dir.filePath(pathFile))),
                        testenv::ReadFile(dir.filePath(data)));
        }
        return kept;
    }
    QStringList RuntimeLeftovers() const
    {
        return QDir(Path("runtime")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir root;
    std::unique_ptr<QProcess> program;
};
}

TEST_P(EndedBySystem, StoresTheWorkspaceKeepsTheTextAndLeavesNothingBehind)
{
    const QString named = Path("files/named.js");
    Launch({named});
    WaitUntilStarted();
    // The file named at start is the active document, even after the workspace's
    // documents were opened: the typing lands in it.
    Probe("key x");
    EndWith(GetParam());

    const QMap<QString, QByteArray> kept = Kept();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.firstKey().toStdString(), named.toStdString());
    EXPECT_EQ(kept.value(named), "x" + kNamedText);
    EXPECT_EQ(testenv::ReadFile(named), kNamedText);
    EXPECT_EQ(RuntimeLeftovers(), QStringList());
    QSettings settings(Path("app/Settings.ini"), QSettings::IniFormat);
    QStringList workspace;
    for (int i = 0; settings.contains(QString("Workspace/%1").arg(i)); ++i)
        workspace << settings.value(QString("Workspace/%1").arg(i)).toString();
    EXPECT_EQ(workspace.size(), 3);
    EXPECT_TRUE(workspace.contains(named));
}

TEST_P(EndedBySystem, TheNextStartOffersTheKeptTextsBack)
{
    const QString named = Path("files/named.js");
    Launch({named});
    WaitUntilStarted();
    Probe("key x");
    EndWith(GetParam());
    ASSERT_EQ(Kept().size(), 1);

    // Yes: the document shows the kept text, modified, under its own path; ended
    // again, the same text is kept again and the file is still untouched.
    Launch({});
    ASSERT_TRUE(WaitForTrace("ask Quarn was ended while"));
    EXPECT_TRUE(testenv::ReadFile(Trace()).contains(named.toUtf8()));
    Probe("key Return");
    ASSERT_TRUE(WaitForTrace("started"));
    EndWith(SIGTERM);
    EXPECT_EQ(Kept().value(named), "x" + kNamedText);
    EXPECT_EQ(Kept().size(), 1);
    EXPECT_EQ(testenv::ReadFile(named), kNamedText);

    // No: the kept text is dropped and not offered again.
    Launch({});
    ASSERT_TRUE(WaitForTrace("ask Quarn was ended while"));
    Probe("key Escape");
    ASSERT_TRUE(WaitForTrace("started"));
    EndWith(SIGTERM);
    EXPECT_TRUE(Kept().isEmpty());
    EXPECT_EQ(testenv::ReadFile(named), kNamedText);
    EXPECT_EQ(RuntimeLeftovers(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySystem, ::testing::Values(SIGTERM, SIGHUP));
