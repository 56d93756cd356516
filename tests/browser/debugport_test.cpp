// The debugging port's filter on real loopback sockets, and the WebSocket framing of
// the relay's link to the engine.
#include "browser/debugport.h"
#include "browser/wsframes.h"

#include <QList>
#include <QPair>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Builds an IPv4 address from dotted text and a port in host byte order. Port 0 leaves the choice
// to the kernel at bind time; PortOf reads back what it chose.
sockaddr_in Loopback(const char* ip, quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

// Asks the kernel which port a bound socket has, in host byte order, so the socket must be bound
// first. This is how the tests learn the port of BoundServer.
quint16 PortOf(int fd)
{
    sockaddr_in a{};
    socklen_t n = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

// A socket bound to 127.0.0.1 on a free port, not listening yet.
int BoundServer()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = Loopback("127.0.0.1", 0);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)), 0);
    return fd;
}

// Starts a connection without waiting; over the loopback device an admitted one is
// established before the call returns, a dropped one stays at its first packet.
int StartConnect(const char* fromIp, quint16 fromPort, quint16 to)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_in from = Loopback(fromIp, fromPort);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof(from)), 0) << fromIp << ":" << fromPort;
    const sockaddr_in a = Loopback("127.0.0.1", to);
    ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a));
    return fd;
}

// Reads the kernel's own state of a TCP socket. The tests use it to tell an admitted connection
// (TCP_ESTABLISHED) from one whose first packet was dropped (TCP_SYN_SENT), which a non-blocking
// connect alone does not show.
int TcpState(int fd)
{
    tcp_info info{};
    socklen_t n = sizeof(info);
    ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &n);
    return info.tcpi_state;
}

// A listening socket polls as readable when a finished connection waits in its queue. The zero
// timeout makes this a look at the present moment, and the connection stays in the queue.
bool Pending(int listenFd)
{
    pollfd p{listenFd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

// Builds an unmasked frame as a server sends it: first holds the final bit and the opcode, then
// comes the shortest length form. 2 bytes of payload give the length byte 2; 300 give 126, 0x01,
// 0x2c; 70000 give 127 and the eight bytes 00 00 00 00 00 01 11 70.
QByteArray ServerFrame(quint8 first, const QByteArray& payload)
{
    QByteArray f;
    f += char(first);
    if (payload.size() < 126) {
        f += char(payload.size());
    } else if (payload.size() <= 0xffff) {
        f += char(126);
        f += char(payload.size() >> 8);
        f += char(payload.size() & 0xff);
    } else {
        f += char(127);
        for (int s = 56; s >= 0; s -= 8)
            f += char((quint64(payload.size()) >> s) & 0xff);
    }
    return f + payload;
}
}

TEST(DebugPort, OnlyTheBoundClientGetsInAndTheClosedPortKeepsItsConnection)
{
    quint16 clientPort = 0;
    const int client = debugport::BindClient(clientPort);
    ASSERT_GE(client, 0);
    ASSERT_NE(clientPort, 0);
    // Nobody else can take the client's address while it is held.
    const int thief = ::socket(AF_INET, SOCK_STREAM, 0);
    // The second socket asks to reuse the address, so the refusal below holds even against a
    // program that sets this option.
    const int one = 1;
    ::setsockopt(thief, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    const sockaddr_in taken = Loopback("127.0.0.1", clientPort);
    EXPECT_NE(::bind(thief, reinterpret_cast<const sockaddr*>(&taken), sizeof(taken)), 0);
    ::close(thief);

    const int server = BoundServer();
    // The filter goes on between bind and listen. Set after listen, it would leave a moment in
    // which a stranger's connection could be completed and queued.
    ASSERT_TRUE(debugport::AdmitOnly(server, clientPort));
    ASSERT_EQ(::listen(server, 8), 0);
    const quint16 port = PortOf(server);
    // Others knock first: from any port, and from the client's port on another
    // loopback address.
    const int others[] = {StartConnect("127.0.0.1", 0, port), StartConnect("127.0.0.2", clientPort, port)};

    const sockaddr_in to = Loopback("127.0.0.1", port);
    // The others sent their first packets before this connect, so with no filter they would be in
    // the queue ahead of the client, and accept would hand out one of theirs.
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof(to)), 0);
    const int accepted = ::accept(server, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    // One accept has emptied the queue: the client's connection was the single one to complete.
    EXPECT_FALSE(Pending(server));
    for (int o : others)
        EXPECT_EQ(TcpState(o), TCP_SYN_SENT);

    // Closed for good, the port still carries the connection it took, both ways.
    ASSERT_TRUE(debugport::AdmitNone(server));
    // Knocks after the port was closed. Its state is read after the exchange below, so the same
    // stretch of time covers the old connection working and the new one being ignored.
    const int late = StartConnect("127.0.0.1", 0, port);
    char c = 0;
    ASSERT_EQ(::write(client, "q", 1), 1);
    ASSERT_EQ(::read(accepted, &c, 1), 1);
    EXPECT_EQ(c, 'q');
    ASSERT_EQ(::write(accepted, "r", 1), 1);
    ASSERT_EQ(::read(client, &c, 1), 1);
    EXPECT_EQ(c, 'r');
    EXPECT_EQ(TcpState(late), TCP_SYN_SENT);
    EXPECT_FALSE(Pending(server));
    for (int fd : {late, others[0], others[1], accepted, server, client})
        ::close(fd);
}

TEST(DebugPort, ListenGuardFiltersTheDebuggingPortAloneAndNeverOverIpv6)
{
    quint16 clientPort = 0;
    const int client = debugport::BindClient(clientPort);
    ASSERT_GE(client, 0);
    const int debug = BoundServer();
    const int other = BoundServer();
    // Guard notes the port to protect and the client port to admit; BeforeListen later compares
    // the socket it is given with that note. Both sockets pass through it below, and one of them
    // gets the filter.
    debugport::Guard(PortOf(debug), clientPort);

    ASSERT_TRUE(debugport::BeforeListen(debug));
    ASSERT_TRUE(debugport::BeforeListen(other));
    ASSERT_EQ(::listen(debug, 4), 0);
    ASSERT_EQ(::listen(other, 4), 0);
    const int toDebug = StartConnect("127.0.0.1", 0, PortOf(debug));
    const int toOther = StartConnect("127.0.0.1", 0, PortOf(other));
    EXPECT_EQ(TcpState(toDebug), TCP_SYN_SENT);
    EXPECT_EQ(TcpState(toOther), TCP_ESTABLISHED);

    // The same port asked for over IPv6 is refused outright.
    const int six = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (six >= 0) {
        // The number is read before the socket is closed, because the IPv6 socket is to ask for
        // this same port once it is free.
        const quint16 port = PortOf(other);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_addr = in6addr_loopback;
        a.sin6_port = htons(port);
        ::close(other);
        // The port may still be unavailable to the IPv6 socket. The check is then left out, as a
        // failed bind says nothing about the guard.
        if (::bind(six, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0) {
            debugport::Guard(port, clientPort);
            EXPECT_FALSE(debugport::BeforeListen(six));
        }
        ::close(six);
    } else {
        ::close(other);
    }
    // Without a client address the port may not listen at all.
    const int unguarded = BoundServer();
    debugport::Guard(PortOf(unguarded), 0);
    EXPECT_FALSE(debugport::BeforeListen(unguarded));
    ::close(unguarded);
    // The guard outlives a single call, so it is taken off here; otherwise a later listen in this
    // process could still be compared with a port of this test.
    debugport::Guard(0, 0);
    for (int fd : {toDebug, toOther, debug, client})
        ::close(fd);
}

TEST(WebSocketFrames, ServerFramesAreReadWholeHoweverTheyArriveAndBadOnesAreErrors)
{
    // The two sizes pick the longer length forms: 70000 is above 0xffff and needs eight length
    // bytes, 300 is above 125 and needs two.
    const QByteArray big(70000, 'x');
    const QByteArray mid(300, 'y');
    // A fragmented message with a ping between its parts, then lengths of each form.
    const QByteArray stream = ServerFrame(0x01, "{\"a\":") + ServerFrame(0x89, "hi") + ServerFrame(0x80, "1}") +
                              ServerFrame(0x81, mid) + ServerFrame(0x81, big) + ServerFrame(0x88, "");
    // One byte at a time cuts through every header and length field, 7 cuts at shifting places,
    // and the full size delivers all frames in a single Feed.
    for (int chunk : {1, 7, int(stream.size())}) {
        ws::CReader reader(1 << 20);
        QList<QPair<int, QByteArray>> got;
        ws::Opcode op = ws::Text;
        QByteArray payload;
        for (int i = 0; i < stream.size(); i += chunk) {
            reader.Feed(stream.mid(i, chunk));
            // One Feed can complete several results, so Next is called until it asks for more.
            // Left earlier, finished messages would wait behind the next chunk.
            for (ws::CReader::Result r; (r = reader.Next(op, payload)) != ws::CReader::NeedMore;) {
                ASSERT_NE(r, ws::CReader::Error);
                got << qMakePair(int(op), payload);
            }
        }
        // The ping stands before the text although it arrived between the text's parts: a control
        // frame is handed out at once, while the message is complete only with its last part.
        const QList<QPair<int, QByteArray>> want = {
            {ws::Ping, "hi"}, {ws::Text, "{\"a\":1}"}, {ws::Text, mid}, {ws::Text, big}, {ws::Close, ""}};
        EXPECT_EQ(got, want) << "chunk " << chunk;
    }

    const QList<QByteArray> bad = {
        ServerFrame(0x81, "ab").replace(1, 1, QByteArray(1, char(0x82))) + "mask", // masked by the server
        ServerFrame(0xc1, "ab"),                                                  // an extension bit
        ServerFrame(0x80, "ab"),                                                  // continuation of nothing
        ServerFrame(0x09, "ab"),                                                  // fragmented control frame
        ServerFrame(0x01, "ab") + ServerFrame(0x81, "cd"),                        // new message inside one
        ServerFrame(0x83, "ab"),                                                  // unknown opcode
        ServerFrame(0x81, QByteArray(2000, 'z')),                                 // over the limit
    };
    for (const QByteArray& frames : bad) {
        // The limit of 1024 lies under the 2000 bytes of the last case and far above the two-byte
        // payloads, so the other cases fail for their own reason and not for their size.
        ws::CReader reader(1024);
        reader.Feed(frames);
        ws::Opcode op = ws::Text;
        QByteArray payload;
        ws::CReader::Result r = ws::CReader::Message;
        // Good results ahead of the bad frame are passed over. NeedMore ends the loop as well and
        // then fails the check, so a reader that merely waits for more bytes does not count as
        // refusing.
        while (r == ws::CReader::Message || r == ws::CReader::Control)
            r = reader.Next(op, payload);
        EXPECT_EQ(r, ws::CReader::Error) << frames.toHex().constData();
    }
}

TEST(WebSocketFrames, ClientFramesAreMaskedWithTheLengthForm)
{
    // The sizes sit on both sides of each change of length form: 125 and 126, 65535 and 65536,
    // with an empty payload besides.
    for (int n : {0, 125, 126, 65535, 65536}) {
        const QByteArray payload(n, 'p');
        const QByteArray f = ws::ClientFrame(ws::Text, payload, 0x01020304);
        // The header is 2 bytes, plus 2 or 8 for a longer length; the 4 bytes of the mask come
        // after it. For 65536 the frame is 10 + 4 + 65536 = 65550 bytes.
        const int header = n < 126 ? 2 : n <= 0xffff ? 4 : 10;
        ASSERT_EQ(f.size(), header + 4 + n);
        // The cast matters: where char is signed, this byte would compare as a negative number and
        // not as 0x81, the final bit with the text opcode.
        EXPECT_EQ(quint8(f[0]), 0x81);
        EXPECT_EQ(quint8(f[1]) & 0x80, 0x80);
        EXPECT_EQ(f.mid(header, 4), QByteArray("\x01\x02\x03\x04", 4));
        QByteArray unmasked = f.mid(header + 4);
        // Masking is an exclusive or with the four key bytes in turn, so doing it again with the
        // key found in the frame gives the payload back.
        for (int i = 0; i < unmasked.size(); ++i)
            unmasked[i] = char(unmasked[i] ^ f[header + i % 4]);
        EXPECT_EQ(unmasked, payload);
    }
    // The example of the protocol's own definition.
    EXPECT_EQ(ws::AcceptFor("dGhlIHNhbXBsZSBub25jZQ=="), QByteArray("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
}
