// The private folder that holds the link endpoints and the single-instance files
// when the session gives none: used only when it is a real folder of this user's
// that nobody else can enter.
#include "platform/appfolder.h"
#include "platform/instancechecker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(RuntimeFolder, OnlyAPrivateFolderOfThisUserIsUsed)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QByteArray b = QFile::encodeName(base.path());
    const QString fresh = base.path() + "/fresh";
    const QString open = base.path() + "/open";
    const QString groupOnly = base.path() + "/group";
    const QString linked = base.path() + "/linked";
    const QString file = base.path() + "/file";
    const QString foreign = base.path() + "/foreign";
    ASSERT_EQ(::mkdir((b + "/open").constData(), 0700), 0);
    ASSERT_EQ(::chmod((b + "/open").constData(), 0777), 0);
    ASSERT_EQ(::mkdir((b + "/group").constData(), 0700), 0);
    ASSERT_EQ(::chmod((b + "/group").constData(), 0750), 0);
    ASSERT_EQ(::mkdir((b + "/target").constData(), 0700), 0);
    ASSERT_EQ(::symlink((b + "/target").constData(), (b + "/linked").constData()), 0);
    QFile(file).open(QIODevice::WriteOnly);
    ::chmod((b + "/file").constData(), 0700);
    ASSERT_EQ(::mkdir((b + "/foreign").constData(), 0700), 0);
    const bool canChown = ::chown((b + "/foreign").constData(), 65534, 65534) == 0;

    const struct {
        QString path;
        bool usable;
    } cases[] = {
        {fresh, true},       // created, with mode 0700
        {open, false},       // anyone may enter and plant a socket
        {groupOnly, false},  // not 0700
        {linked, false},     // a link, though it points to a private folder
        {file, false},
    };
    for (const auto& c : cases) {
        QString problem;
        EXPECT_EQ(MakePrivateFolder(c.path, &problem), c.usable) << c.path.toStdString();
        EXPECT_EQ(problem.isEmpty(), c.usable) << problem.toStdString();
    }
    EXPECT_EQ(ModeOf(fresh), mode_t(0700));
    // A refused folder is left as it was, never repaired.
    EXPECT_EQ(ModeOf(open), mode_t(0777));
    EXPECT_EQ(ModeOf(groupOnly), mode_t(0750));
    EXPECT_TRUE(CheckPrivateFolder(fresh, ::geteuid()));
    EXPECT_FALSE(CheckPrivateFolder(fresh, ::geteuid() + 1));
    if (canChown) {
        QString problem;
        EXPECT_FALSE(MakePrivateFolder(foreign, &problem));
        EXPECT_TRUE(problem.contains("another user")) << problem.toStdString();
    }
}

TEST(RuntimeFolder, WithoutTheSessionFolderAnUnsafeFallbackTurnsTheLinkFilesOff)
{
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(base.path()));
    const QString fallback = FallbackRuntimeFolder();
    ASSERT_TRUE(fallback.startsWith(base.path()));

    // Someone made the folder first, open to all.
    ASSERT_EQ(::mkdir(QFile::encodeName(fallback).constData(), 0700), 0);
    ::chmod(QFile::encodeName(fallback).constData(), 0777);
    QString problem;
    EXPECT_TRUE(RuntimeFolder(&problem).isEmpty());
    EXPECT_TRUE(problem.contains(fallback)) << problem.toStdString();
    {
        CInstanceChecker checker("rf-check");
        EXPECT_FALSE(checker.PreviousInstanceRunning());
        EXPECT_FALSE(checker.TrackFirstInstanceRunning("/nowhere"));
        EXPECT_TRUE(checker.FirstInstanceEndpoint().isEmpty());
    }
    EXPECT_TRUE(QDir(fallback).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // Once it is private it is used.
    ::chmod(QFile::encodeName(fallback).constData(), 0700);
    EXPECT_EQ(RuntimeFolder(&problem), fallback + '/');

    qputenv("TMPDIR", savedTemp);
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
}
}
