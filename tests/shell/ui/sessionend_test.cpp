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
#include <functional>
#include <sys/stat.h>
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
        program->setProcessChannelMode(captureErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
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

    // Entries of a store folder: original path -> data file.
    static QMap<QString, QString> EntriesIn(const QString& folder, const QString& prefix = QString())
    {
        QMap<QString, QString> entries;
        const QDir dir(folder);
        for (const QString& data : dir.entryList({prefix + "*.data"}, QDir::Files | QDir::Hidden)) {
            QString pathFile = data;
            pathFile.replace(".data", ".path");
            entries.insert(QString::fromUtf8(testenv::ReadFile(dir.filePath(pathFile))), dir.filePath(data));
        }
        return entries;
    }
    static int Mode(const QString& path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    // Every file of an entry (the data and the path file) only for the user.
    static void ExpectPrivate(const QString& dataFile)
    {
        QString pathFile = dataFile;
        pathFile.replace(".data", ".path");
        EXPECT_EQ(Mode(dataFile), 0600) << dataFile.toStdString();
        EXPECT_EQ(Mode(pathFile), 0600) << pathFile.toStdString();
    }
    bool WaitFor(const std::function<bool()>& condition, int ms = 15000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return condition();
    }
    void Kill()
    {
        program->kill();
        ASSERT_TRUE(program->waitForFinished(15000));
    }

    QTemporaryDir root;
    std::unique_ptr<QProcess> program;
    bool captureErrors = false;
};

class KeptWhileWorking : public EndedBySystem {};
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

TEST_F(KeptWhileWorking, TypingIsKeptPrivatelySurvivesKillsAndGoesWhenSaved)
{
    const QString named = Path("files/named.js");
    Launch({named});
    WaitUntilStarted();
    Probe("key x");
    // Kept within seconds, before any end of the session: only the user may read it.
    ASSERT_TRUE(WaitFor([&] { return Kept().value(named) == "x" + kNamedText; })) << Kept().size();
    EXPECT_EQ(Mode(RecoveryFolder()), 0700);
    ExpectPrivate(EntriesIn(RecoveryFolder()).value(named));
    Probe("key y");
    ASSERT_TRUE(WaitFor([&] { return Kept().value(named) == "xy" + kNamedText; }));
    EXPECT_EQ(Kept().size(), 1);
    Kill();

    // Offered back; brought back, it is kept until it is saved: a second kill loses nothing.
    for (int start = 0; start < 2; ++start) {
        Launch({});
        ASSERT_TRUE(WaitForTrace("ask Quarn was ended while")) << start;
        Probe("key Return");
        ASSERT_TRUE(WaitForTrace("started"));
        EXPECT_EQ(Kept().value(named), "xy" + kNamedText) << start;
        EXPECT_EQ(Kept().size(), 1);
        if (start == 0)
            Kill();
    }
    EXPECT_EQ(testenv::ReadFile(named), kNamedText);
    Probe("cmd 57603");  // File/Save
    ASSERT_TRUE(WaitFor([&] { return testenv::ReadFile(named) == "xy" + kNamedText; }));
    EXPECT_TRUE(WaitFor([&] { return Kept().isEmpty(); }));

    // Typed, then undone back to what was saved: nothing stays.
    Probe("key z");
    ASSERT_TRUE(WaitFor([&] { return !Kept().isEmpty(); }));
    Probe("cmd 57643");  // Edit/Undo
    EXPECT_TRUE(WaitFor([&] { return Kept().isEmpty(); }));
    EndWith(SIGTERM);
    EXPECT_EQ(testenv::ReadFile(named), "xy" + kNamedText);
}

TEST_F(KeptWhileWorking, AFullProfileDiskSendsTheTextToTheRuntimeFolderThenBesideTheDocument)
{
    const QString named = Path("files/named.js");
    // The profile's folder cannot take the recovery folder (as on a full disk).
    QDir().mkpath(QFileInfo(RecoveryFolder()).absolutePath());
    ASSERT_TRUE(testenv::WriteFile(RecoveryFolder(), ""));
    captureErrors = true;
    const QString runtimeStore = Path("runtime/Quarn-Recovery");

    struct Case {
        const char* what;
        QString folder, prefix;
    } cases[] = {
        {"the runtime folder", runtimeStore, QString()},
        {"beside the document", Path("files"), ".named.js.recovery-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch({named});
        WaitUntilStarted();
        Probe("key x");
        EndWith(SIGTERM);
        const QString errors = QString::fromLocal8Bit(program->readAllStandardError());
        const QMap<QString, QString> entries = EntriesIn(c.folder, c.prefix);
        ASSERT_EQ(entries.keys(), QStringList{named}) << errors.toStdString();
        EXPECT_EQ(testenv::ReadFile(entries.value(named)), "x" + kNamedText);
        ExpectPrivate(entries.value(named));
        EXPECT_TRUE(errors.contains("the unsaved text of " + named + " was kept in " + entries.value(named)))
            << errors.toStdString();
        EXPECT_EQ(testenv::ReadFile(named), kNamedText);

        // The next start offers it back; brought back and saved, it is gone.
        Launch({});
        ASSERT_TRUE(WaitForTrace("ask Quarn was ended while"));
        EXPECT_TRUE(testenv::ReadFile(Trace()).contains(named.toUtf8()));
        Probe("key Return");
        ASSERT_TRUE(WaitForTrace("started"));
        Probe("cmd 57603");  // File/Save
        ASSERT_TRUE(WaitFor([&] { return testenv::ReadFile(named) == "x" + kNamedText; }));
        EXPECT_TRUE(WaitFor([&] { return EntriesIn(c.folder, c.prefix).isEmpty(); }));
        EndWith(SIGTERM);
        ASSERT_TRUE(testenv::WriteFile(named, kNamedText));
        // Next: the runtime folder cannot take it either.
        QDir(runtimeStore).removeRecursively();
        ASSERT_TRUE(testenv::WriteFile(runtimeStore, ""));
    }

    // No place at all (the document's folder went too): the program still ends at
    // once, and says that nothing could be kept.
    Launch({named});
    WaitUntilStarted();
    Probe("key x");
    ASSERT_TRUE(QDir(Path("files")).removeRecursively());
    EndWith(SIGTERM);
    const QString errors = QString::fromLocal8Bit(program->readAllStandardError());
    EXPECT_TRUE(errors.contains("the unsaved text of " + named + " could not be kept anywhere")) << errors.toStdString();
}
