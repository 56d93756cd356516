/*
 * Exercises the exchange of messages between programs over local sockets: a sender transmits its
 * number, a code and a text, then blocks for a four-byte answer. The server reads the message in
 * its thread's event loop, filters the code and returns what the handler gives. One thread cannot
 * block and serve in the plain case, so the tests send from a second thread or a forked child
 * while this thread runs events. Further tests cover the user check on both ends, stale and live
 * endpoints, a message to oneself and two programs waiting for each other.
 */
#include "platform/appfolder.h"
#include "platform/localmessage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {
// Runs a blocking sender on another thread while this thread serves, as a second program would.
template <typename F>
auto WhileServing(F send)
{
    std::atomic<bool> done{false};
    // Written by the sender thread before done is set and read here only after the join, so it
    // needs no lock of its own.
    decltype(send()) result{};
    std::thread sender([&] {
        result = send();
        done = true;
    });
    // Setting done wakes no event loop, so the loop polls instead of blocking until an event
    // comes.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    sender.join();
    // One more pass handles what the sender left as it ended, such as its closed connection,
    // before the caller looks at the results.
    QCoreApplication::processEvents();
    return result;
}

// Holds the values of the last call, while calls adds up over all of them; a test that sends
// several messages resets it between them.
struct Received {
    int calls = 0;
    quint32 code = 0;
    QByteArray text;
    quint64 sender = 0;
};

// The handler keeps a reference to got, so the server must not process messages once got is gone.
void Serve(CLocalMessageServer& server, Received& got, quint32 answer = 7)
{
    // Code 2 is left out on purpose of the refusal cases: it is a gap inside the accepted range,
    // which a mere upper bound would let through.
    server.SetCodeFilter([](quint32 code) { return code == 0 || code == 1 || code == 3 || code == 4 || code == 5; });
    server.SetHandler([&got, answer](quint32 code, const QByteArray& text, quint64 sender) {
        ++got.calls;
        got.code = code;
        got.text = text;
        got.sender = sender;
        return answer;
    });
}

struct SendResult {
    bool delivered = false;
    // No handler here answers 99, so an answer that was never filled in shows up as such.
    quint32 answer = 99;
};
}

TEST(LocalMessage, CarriesCodeTextAndSenderAndReturnsTheAnswer)
{
    CLocalMessageServer server;
    Received got;
    Serve(server, got);
    const QString path = RuntimeFolder() + "lm-roundtrip";
    ASSERT_TRUE(server.Listen(path));
    // The length is given because the text holds a zero byte, where a C string would end: 17 bytes
    // come before it, and 20 in all reach two bytes past it.
    const QByteArray text("/tmp/a b/\xc3\xa9t\xc3\xa9.js\0tail", 20);
    const SendResult r = WhileServing([&] {
        SendResult s;
        s.delivered = SendLocalMessage(path, 3, text, 4242, &s.answer, 5000);
        return s;
    });
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(r.answer, 7u);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.code, 3u);
    EXPECT_EQ(got.text, text); // every byte, the zero byte included
    EXPECT_EQ(got.sender, 4242u);
}

TEST(LocalMessage, RefusesUnknownCodesAndOversizedTexts)
{
    CLocalMessageServer server;
    Received got;
    Serve(server, got);
    const QString path = RuntimeFolder() + "lm-refuse";
    ASSERT_TRUE(server.Listen(path));
    struct Case {
        quint32 code;
        int size;
        bool handled;
    };
    // Codes are tried in the gap, just above the range and at the largest value. The size limit is
    // inclusive, and an empty text is still a message.
    const Case cases[] = {
        {2, 4, false},
        {6, 4, false},
        {0xFFFFFFFFu, 4, false},
        {0, kMaxLocalMessageText, true},
        {0, kMaxLocalMessageText + 1, false},
        {5, 0, true},
    };
    for (const Case& c : cases) {
        got = Received();
        const SendResult r = WhileServing([&] {
            SendResult s;
            s.delivered = SendLocalMessage(path, c.code, QByteArray(c.size, 'x'), 1, &s.answer, 5000);
            return s;
        });
        SCOPED_TRACE(testing::Message() << "code " << c.code << " size " << c.size);
        EXPECT_EQ(got.calls, c.handled ? 1 : 0);
        // A refusal may show as a failed send or as an answer of 0, and both count. A handled
        // message gives 7 here.
        EXPECT_EQ(r.delivered && r.answer != 0, c.handled);
        if (c.handled) {
            EXPECT_EQ(got.text.size(), c.size);
        }
    }
}

TEST(LocalMessage, HeaderClaimingAHugeTextIsRefusedBeforeItArrives)
{
    CLocalMessageServer server;
    Received got;
    Serve(server, got);
    const QString path = RuntimeFolder() + "lm-huge";
    ASSERT_TRUE(server.Listen(path));
    // A header announcing 3 GB, followed by nothing: the receiver must answer 0 at once.
    const quint32 answer = WhileServing([&] {
        // A bare socket is used because the header must lie about its text, which the regular
        // sender gives no way to do.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path));
        // Stays 99 if connecting or reading fails, so the 0 expected below must really have been
        // sent by the receiver.
        quint32 r = 99;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
            QByteArray header;
            QDataStream out(&header, QIODevice::WriteOnly);
            // Sender, code and text length take 8, 4 and 4 bytes, high byte first. The length is
            // above 2147483647, so it would turn negative in a signed 32-bit number and slip under
            // a plain upper limit.
            out << quint64(1) << quint32(0) << quint32(3000000000u);
            (void)::write(fd, header.constData(), header.size());
            unsigned char b[4];
            // The answer also comes high byte first: the bytes 0, 0, 0, 7 would give 7.
            if (::read(fd, b, 4) == 4)
                r = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
        }
        ::close(fd);
        return r;
    });
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(got.calls, 0);
}

TEST(LocalMessage, PeerOfAnotherUserIsRefused)
{
    // Only equal users pass. Root gets no exception, neither as the peer nor as the owner.
    const struct {
        uid_t peer, own;
        bool allowed;
    } table[] = {{1000, 1000, true}, {0, 1000, false}, {1000, 0, false}, {65534, 0, false}};
    for (const auto& t : table)
        EXPECT_EQ(IsPeerAllowed(t.peer, t.own), t.allowed) << t.peer << " -> " << t.own;

    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // A start value that is unlikely to be the real user, so the comparison shows that the call
    // filled it in. Both ends of the pair belong to this process.
    uid_t uid = 12345;
    EXPECT_TRUE(PeerUidOfSocket(pair[0], uid));
    EXPECT_EQ(uid, geteuid());
    ::close(pair[0]);
    ::close(pair[1]);

    if (geteuid() != 0)
        GTEST_SKIP() << "a real second user needs root to switch to";
    // A world-reachable socket, so that only the credential check stands in the way.
    QTemporaryDir dir("/tmp/lm-peer-XXXXXX");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString path = dir.path() + "/peer";
    CLocalMessageServer server;
    Received got;
    Serve(server, got);
    ASSERT_TRUE(server.Listen(path, true));
    // Built before the fork, so the child needs little more than system calls. A QByteArray is
    // streamed as a 32-bit length and its bytes, which gives the frame the server reads: 16 bytes
    // of header and 11 of text.
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint64(1) << quint32(0) << QByteArray("/etc/passwd");
    const QByteArray encoded = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first, because after giving up root the process may no longer
        // change it.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        strncpy(addr.sun_path, encoded.constData(), sizeof(addr.sun_path) - 1);
        // The exit codes tell the parent what happened: 3 for a failed switch of user, 4 for no
        // connection, 1 for an answer received, 0 for a refusal.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
            _exit(4);
        (void)!::write(fd, frame.constData(), frame.size());
        char answer[4];
        // Refused: the connection closes without an answer.
        _exit(::read(fd, answer, 4) == 4 ? 1 : 0);
    }
    int status = -1;
    pid_t reaped;
    // The child waits for this process to close the connection, so a blocking waitpid would leave
    // both waiting. Events run between the polls, and an interrupted call is repeated.
    while ((reaped = ::waitpid(child, &status, WNOHANG)) == 0 || (reaped < 0 && errno == EINTR))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(reaped, child) << strerror(errno);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(got.calls, 0);
    // Shows that the connection arrived and was turned away; no handler call alone could also mean
    // that nothing came.
    EXPECT_GE(server.RefusedCount(), 1);
}

TEST(LocalMessage, SenderRefusesAnEndpointOfAnotherUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a real second user needs root to switch to";
    QTemporaryDir dir("/tmp/lm-sender-XXXXXX");
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString path = dir.path() + "/impostor";
    const QByteArray encoded = QFile::encodeName(path);
    QByteArray handled;
    // An answer of 1 in the server's own format, so a sender that did not check the owner would
    // take the message as handled.
    QDataStream(&handled, QIODevice::WriteOnly) << quint32(1);
    // The sender starts only after the child listens; otherwise its failure could simply mean that
    // there was no endpoint.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Another user listens where the sender expects its own program, and answers
    // every message as handled.
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        strncpy(addr.sun_path, encoded.constData(), sizeof(addr.sun_path) - 1);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 1) != 0)
            _exit(4);
        ::chmod(encoded.constData(), 0777);
        (void)!::write(ready[1], "r", 1);
        const int peer = ::accept(fd, nullptr, nullptr);
        char buf[64];
        // Returns 0 if the sender hangs up without writing, and more if any text came through. The
        // exit code rests on this alone, whether or not the answer can still be sent.
        const ssize_t got = ::read(peer, buf, sizeof(buf));
        // The sender may have hung up already.
        (void)!::send(peer, handled.constData(), size_t(handled.size()), MSG_NOSIGNAL);
        _exit(got > 0 ? 1 : 0);
    }
    char r = 0;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    quint32 answer = 0;
    // It has to fail although the other side accepts and answers, so the refusal must come from
    // who owns the endpoint, and before the text is written.
    EXPECT_FALSE(SendLocalMessage(path, 0, "/home/u/secret.txt", 1, &answer, 3000));
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the text reached the other user";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(LocalMessage, EndpointLifetime)
{
    const QString path = RuntimeFolder() + "lm-life";
    EXPECT_FALSE(LocalEndpointAlive(path));
    EXPECT_FALSE(SendLocalMessage(path, 0, "x", 0, nullptr, 500));

    // A socket file left behind by a program that died does not block a new server.
    {
        // Binding creates the socket file and closing does not remove it, which leaves just what a
        // dead program would.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof(addr.sun_path));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(path));
    // The file is there but nobody listens, so its existence alone must not count as life.
    EXPECT_FALSE(LocalEndpointAlive(path));
    CLocalMessageServer first;
    ASSERT_TRUE(first.Listen(path));
    // Asked first from the serving thread itself, with no events running, then from another thread
    // while this one serves.
    EXPECT_TRUE(LocalEndpointAlive(path));
    EXPECT_TRUE(WhileServing([&] { return LocalEndpointAlive(path); }));

    // A live endpoint is not taken over.
    CLocalMessageServer second;
    EXPECT_FALSE(second.Listen(path));
    // The failed attempt must not have removed or replaced the first server's socket.
    EXPECT_TRUE(first.IsListening());

    first.Close();
    EXPECT_FALSE(LocalEndpointAlive(path));
    // The same object that was refused before can listen once the path is free.
    EXPECT_TRUE(second.Listen(path));
}

TEST(LocalMessage, AMessageToOneselfIsHandledDirectly)
{
    CLocalMessageServer server;
    Received got;
    Serve(server, got, 5);
    const QString path = RuntimeFolder() + "lm-self";
    ASSERT_TRUE(server.Listen(path));
    quint32 answer = 0;
    // No event loop runs here: a socket round trip would wait for ever.
    EXPECT_TRUE(SendLocalMessage(path, 1, "a.htm;Link", 9, &answer, 2000));
    EXPECT_EQ(answer, 5u);
    EXPECT_EQ(got.text, QByteArray("a.htm;Link"));
    // The code filter holds on the direct way too: code 2 must not come back as handled, whichever
    // form the refusal takes.
    EXPECT_FALSE(SendLocalMessage(path, 2, "x", 9, &answer, 2000) && answer != 0);
}

TEST(LocalMessage, APeerThatWaitsForOurAnswerIsServedWhileWeWaitForItsOwn)
{
    // A program (this thread) sends to a peer whose handler first sends a message back
    // and only then answers: each waits for the other, as Pavilo's closing report and
    // Quarn's request to close do. The wait serves the peer, so neither gives up.
    CLocalMessageServer own;
    Received ownGot;
    Serve(own, ownGot, 11);
    const QString ownPath = RuntimeFolder() + "lm-mutual-a";
    const QString peerPath = RuntimeFolder() + "lm-mutual-b";
    ASSERT_TRUE(own.Listen(ownPath));
    std::atomic<bool> ready{false}, stop{false}, innerDelivered{false};
    std::atomic<quint32> innerAnswer{0};
    // The server is created inside the new thread, so its socket events are delivered by the loop
    // that runs there.
    QThread* peer = QThread::create([&] {
        CLocalMessageServer server;
        server.SetCodeFilter([](quint32) { return true; });
        server.SetHandler([&](quint32, const QByteArray&, quint64) -> quint32 {
            quint32 answer = 0;
            // Sent from within the handler, while the outer message is still unanswered. Its 3
            // seconds are shorter than the outer 6, so if this side did not serve, the inner send
            // would fail first and the test could tell which one broke.
            innerDelivered = SendLocalMessage(ownPath, 4, "disconnect", 2, &answer, 3000);
            innerAnswer = answer;
            return 5;
        });
        if (!server.Listen(peerPath))
            return;
        ready = true;
        QEventLoop loop;
        QTimer poll;
        // The main thread only sets a flag, so a timer in the peer's thread looks at it every 5 ms
        // and ends the loop from inside.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (stop)
                loop.quit();
        });
        poll.start(5);
        loop.exec();
    });
    peer->start();
    // Also ends when the thread finishes early because it could not listen; waiting for ready
    // alone would then never stop.
    while (!ready && !peer->isFinished())
        QThread::msleep(5);
    ASSERT_TRUE(ready);
    quint32 answer = 0;
    // No events are run by hand here: serving the peer's "disconnect" has to happen inside this
    // call's own wait.
    EXPECT_TRUE(SendLocalMessage(peerPath, 5, "close", 1, &answer, 6000));
    EXPECT_EQ(answer, 5u);
    EXPECT_TRUE(innerDelivered) << "the peer's message was not served while this side waited";
    EXPECT_EQ(innerAnswer, 11u);
    EXPECT_EQ(ownGot.calls, 1);
    EXPECT_EQ(ownGot.text, QByteArray("disconnect"));
    stop = true;
    // The thread must have ended before its object is deleted, since destroying a running QThread
    // aborts the program.
    peer->wait();
    delete peer;
}
