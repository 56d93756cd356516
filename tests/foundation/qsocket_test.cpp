/*
 * Tests line-based sockets over real loopback connections, with both ends living in the test's own
 * thread. Nothing moves unless events run, so the tests start an action and then call RunUntil
 * until the expected state or bytes appear. CLineSplitter is checked alone first, and then the
 * same rules are seen through QSocket: whole lines only, and an error for a line over the limit.
 * The remaining cases cover listening, refused connections, raw byte delivery and lingering on
 * close.
 */
#include "foundation/app/qsocket.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <sys/socket.h>

namespace {

// Runs events until done() or the time is up.
template <class Done> bool RunUntil(Done done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        // A short event loop lets sockets and signals work while waiting, and the 5 ms timer
        // brings control back to test the condition again.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The condition is asked once more, so one that came true during the last round still counts.
    // It must therefore bear being called again after it has returned true.
    return done();
}

TEST(LineSplitter, SplitsKeepsPartialsAndRefusesOverLongLines)
{
    CLineSplitter splitter(8);
    EXPECT_TRUE(splitter.Append("ab"));
    EXPECT_FALSE(splitter.HasLine());
    // One piece may finish a line, bring others and leave a rest: "ab" and this text give "abc",
    // "de", an empty line and the partial "f".
    EXPECT_TRUE(splitter.Append("c\nde\n\nf"));
    EXPECT_EQ(splitter.TakeLine(), "abc\n");
    EXPECT_EQ(splitter.TakeLine(), "de\n");
    EXPECT_EQ(splitter.TakeLine(), "\n");
    EXPECT_FALSE(splitter.HasLine());
    EXPECT_EQ(splitter.Partial(), "f");
    // Eight characters and the line feed fit; nine do not, with or without the feed.
    EXPECT_TRUE(splitter.Append("1234567\n"));
    EXPECT_EQ(splitter.TakeLine(), "f1234567\n");
    // A refused piece also clears the partial, so nothing of the long line is left to be joined to
    // later bytes.
    EXPECT_FALSE(splitter.Append("123456789"));
    EXPECT_TRUE(splitter.Partial().isEmpty());
    EXPECT_FALSE(splitter.Append("123456789\n"));
    EXPECT_FALSE(splitter.HasLine());
}

// Gives each test an open connection: client is the socket under test, peer a plain Qt socket at
// the other end.
class SocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        client = std::make_unique<QSocket>();
        ASSERT_EQ(client->GetState(), QSocket::StateClosed);
        ASSERT_TRUE(client->Connect(QStringLiteral("127.0.0.1"), server.serverPort()));
        EXPECT_EQ(client->GetState(), QSocket::StateConnecting);
        // The two ends learn of the connection through separate events, so both conditions have to
        // be awaited.
        ASSERT_TRUE(RunUntil([&] { return server.hasPendingConnections() && client->GetState() == QSocket::StateConnected; }));
        peer.reset(server.nextPendingConnection());
    }

    // Members are destroyed in reverse order. The server is the parent of the accepted socket, so
    // peer has to be gone before the server would delete it as its child.
    QTcpServer server;
    std::unique_ptr<QSocket> client;
    std::unique_ptr<QTcpSocket> peer;
};

TEST_F(SocketTest, ALineSplitAcrossTwoReadsArrivesWhole)
{
    int lines = 0;
    QObject::connect(client.get(), &QSocket::lineReceived, [&lines] { ++lines; });
    peer->write("GET /x HT");
    peer->flush();
    // A condition that is never true makes this a pause of 100 ms, during which the first half of
    // the line arrives alone.
    RunUntil([] { return false; }, 100);
    EXPECT_TRUE(client->ReadLine().isEmpty());
    peer->write("TP/1.0\nsecond\n");
    ASSERT_TRUE(RunUntil([&] { return client->HasLine(); }));
    EXPECT_EQ(client->ReadLine(), "GET /x HTTP/1.0\n");
    // The second line may come with the same read or with a later one, so it gets its own wait.
    RunUntil([&] { return client->HasLine(); });
    EXPECT_EQ(client->ReadLine(), "second\n");
    // Only a lower bound, because the number of reads the bytes arrive in is not fixed.
    EXPECT_GE(lines, 1);

    // Lines sent go out whole and in order; empty ones are ignored.
    EXPECT_TRUE(client->SendLine("one\n"));
    EXPECT_TRUE(client->SendLine(""));
    EXPECT_TRUE(client->SendLine("two\n"));
    QByteArray got;
    ASSERT_TRUE(RunUntil([&] {
        got += peer->readAll();
        return got.size() >= 8;
    }));
    EXPECT_EQ(got, "one\ntwo\n");

    // The peer closing is a state change to closed, not an error.
    int states = 0;
    QObject::connect(client.get(), &QSocket::stateChanged, [&states] { ++states; });
    peer->disconnectFromHost();
    ASSERT_TRUE(RunUntil([&] { return client->GetState() == QSocket::StateClosed; }));
    EXPECT_GE(states, 1);
}

TEST_F(SocketTest, AnOverLongLineClosesTheConnection)
{
    const QByteArray chunk(64 * 1024, 'x');
    // The division rounds down and the loop runs once more, so the total always exceeds the limit.
    // A limit of 100000 would give 2 chunks, 131072 bytes, with no line feed among them.
    for (int i = 0; i <= kMaxSocketLine / chunk.size(); ++i)
        peer->write(chunk);
    ASSERT_TRUE(RunUntil([&] { return client->GetState() == QSocket::StateError; }));
    EXPECT_TRUE(client->GetLastError().startsWith(QStringLiteral("Error: 10040 -- SOCKET"))) << client->GetLastError().toStdString();
    EXPECT_FALSE(client->HasLine());
    EXPECT_TRUE(RunUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(SocketTest, NotifyModeHandsOverTheBytes)
{
    // In this mode bytes go out through the signal as they arrive, with no wait for a line feed,
    // and ReadLine finds nothing.
    client->SetNotify(true);
    QByteArray got;
    QObject::connect(client.get(), &QSocket::dataReceived, [&got](const QByteArray& bytes) { got += bytes; });
    peer->write("no line feed");
    ASSERT_TRUE(RunUntil([&] { return got.size() == 12; }));
    EXPECT_EQ(got, "no line feed");
    EXPECT_TRUE(client->ReadLine().isEmpty());
}

TEST(Socket, ListensAndAccepts)
{
    QSocket listener;
    ASSERT_TRUE(listener.Listen());
    EXPECT_EQ(listener.GetState(), QSocket::StateListening);
    std::unique_ptr<QSocket> accepted;
    // The receiver of the signal takes over the new socket and has to delete it, which the
    // unique_ptr does here.
    QObject::connect(&listener, &QSocket::connectionAccepted, [&accepted](QSocket* s) { accepted.reset(s); });
    QSocket client;
    client.Connect(QStringLiteral("127.0.0.1"), listener.GetLocalPort());
    ASSERT_TRUE(RunUntil([&] { return accepted && client.GetState() == QSocket::StateConnected; }));
    EXPECT_EQ(accepted->GetState(), QSocket::StateConnected);
    client.SendLine("hello\n");
    // Both ends share this thread, so the bytes are sent off before ReadLine waits at the other
    // end.
    ASSERT_TRUE(client.WaitSent());
    EXPECT_EQ(accepted->ReadLine(3000), "hello\n");

    // Nobody to take a connection: it is refused and the reason kept.
    QSocket lonely;
    ASSERT_TRUE(lonely.Listen());
    QSocket knock;
    knock.Connect(QStringLiteral("127.0.0.1"), lonely.GetLocalPort());
    ASSERT_TRUE(RunUntil([&] { return !lonely.GetLastError().isEmpty(); }));
    EXPECT_EQ(lonely.GetLastError(), QStringLiteral("Received Async FD_ACCEPT without a target to get new QSocket"));
}

TEST(Socket, ConnectionRefusedIsAnError)
{
    // Listening and closing again yields a port that was just free, so that connecting to it is
    // refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    QSocket client;
    client.Connect(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(RunUntil([&] { return client.GetState() == QSocket::StateError; }));
    EXPECT_TRUE(client.GetLastError().startsWith(QStringLiteral("Error: 0 -- SOCKET 1")))
        << client.GetLastError().toStdString();
}

} // namespace

namespace {
// SO_LINGER as the connection of the socket has it: on and the seconds, or off.
std::pair<bool, int> LingerOf(QSocket& socket)
{
    // The Qt socket is found as a child object of the QSocket. A result of -1 seconds means that
    // the option could not be read, which differs from lingering being off.
    auto* tcp = socket.findChild<QTcpSocket*>();
    linger value{};
    socklen_t size = sizeof value;
    if (!tcp || tcp->socketDescriptor() < 0 ||
        getsockopt(int(tcp->socketDescriptor()), SOL_SOCKET, SO_LINGER, &value, &size) != 0)
        return {false, -1};
    return {value.l_onoff != 0, value.l_linger};
}

TEST(QSocketLinger, SetBeforeTheConnectionOrOnItTheCloseWaitsForQueuedBytes)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QSocket early;
    // Set without a connection, the option is remembered and applied on connecting, with 30
    // seconds as the default. The second socket gets it on its open connection instead.
    EXPECT_TRUE(early.SetLinger());
    EXPECT_FALSE(early.SendPending()); // nothing to send on: no connection
    ASSERT_TRUE(early.Connect(QStringLiteral("127.0.0.1"), server.serverPort()));
    ASSERT_TRUE(RunUntil([&] { return early.GetState() == QSocket::StateConnected && server.hasPendingConnections(); }));
    EXPECT_EQ(LingerOf(early), std::make_pair(true, 30));
    // Taken before the second socket connects, so this is surely the other end of early.
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());

    QSocket late;
    ASSERT_TRUE(late.Connect(QStringLiteral("127.0.0.1"), server.serverPort()));
    ASSERT_TRUE(RunUntil([&] { return late.GetState() == QSocket::StateConnected; }));
    EXPECT_FALSE(LingerOf(late).first);
    EXPECT_TRUE(late.SetLinger(5));
    EXPECT_EQ(LingerOf(late), std::make_pair(true, 5));

    // What is queued goes out on SendPending, before any wait.
    ASSERT_TRUE(early.SendLine("one\n"));
    EXPECT_TRUE(early.SendPending());
    EXPECT_TRUE(early.SendPending()); // nothing left: still fine
    ASSERT_TRUE(RunUntil([&] { return peer->bytesAvailable() >= 4; }));
    EXPECT_EQ(peer->readAll(), "one\n");
}
}
