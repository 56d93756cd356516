// Endpoint files that killed programs left in the runtime folder go at the next start;
// live endpoints, files of processes that still run and anything else stay.
#include "foundation/app/applink.h"
#include "foundation/app/runtimesockets.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool Age(const QString& path, int seconds)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A socket file nothing listens at, as a killed program leaves it; aged by seconds.
bool LeaveSocketFile(const QString& path, int ageSeconds)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!bound)
        return false;
    return Age(path, ageSeconds);
}

// The number of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
}

TEST(RuntimeSockets, WhatKilledProgramsLeftGoesAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = QString::fromLatin1(kLinkEndpointPrefix);
    const QString ended = dir.filePath(link + QString::number(EndedProcess()));
    const QString own = dir.filePath(link + QString::number(::getpid()));
    const QString staleRelay = dir.filePath("ostrany-devtools-23456");
    const QString youngRelay = dir.filePath("ostrany-devtools-23457");
    const QString liveRelay = dir.filePath("ostrany-devtools-23458");
    const QString plainFile = dir.filePath(link + "1");
    const QString otherSocket = dir.filePath("other-socket");
    ASSERT_TRUE(LeaveSocketFile(ended, 60));
    ASSERT_TRUE(LeaveSocketFile(own, 60));
    ASSERT_TRUE(LeaveSocketFile(staleRelay, 60));
    ASSERT_TRUE(LeaveSocketFile(youngRelay, 0));
    ASSERT_TRUE(LeaveSocketFile(otherSocket, 60));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QLocalServer server;
    ASSERT_TRUE(server.listen(liveRelay));
    ASSERT_TRUE(Age(liveRelay, 60)); // old, but something listens at it

    EXPECT_EQ(RemoveStaleRuntimeSockets(dir.path()), 2);
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_FALSE(QFileInfo::exists(staleRelay));
    // A live process may be about to listen; a relay just bound may be too.
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_TRUE(QFileInfo::exists(youngRelay));
    EXPECT_TRUE(QFileInfo::exists(liveRelay));
    EXPECT_TRUE(QFileInfo::exists(plainFile));
    EXPECT_TRUE(QFileInfo::exists(otherSocket));
    // Once more: nothing left to remove.
    EXPECT_EQ(RemoveStaleRuntimeSockets(dir.path()), 0);
}
