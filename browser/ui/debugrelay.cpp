/*
 * Carries debugger messages between one local client and the browser engine in this same process.
 * A timer waits for the engine's port, then a single TCP connection passes through an HTTP query
 * and a WebSocket upgrade before the local server is opened. From then on, zero-terminated client
 * messages become WebSocket text frames and the engine's text messages go back with a zero byte
 * added. The stage value decides how incoming link bytes are read and whether anything may be
 * sent. Losing the link ends the relay for good, while losing the client only frees the place for
 * the next one.
 */
#include "browser/ui/debugrelay.h"

#include "browser/debugport.h"
#include "platform/localmessage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QRandomGenerator>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How often and how long the relay looks for the engine's port.
constexpr int kPollMs = 20;
// 1500 polls, 20 ms apart, give the engine about 30 seconds to start listening.
constexpr int kPollLimit = 1500;
// Ids of the relay's own requests, far from the client's.
constexpr int kOwnIdBase = 2000000000;

// What the searches below need to know of a descriptor. While inet is false the other fields say
// nothing; a peerPort of 0 means not connected.
struct SocketInfo {
    bool inet = false;
    bool listening = false;
    quint16 localPort = 0;
    quint16 peerPort = 0;
};

SocketInfo Describe(int fd)
{
    SocketInfo info;
    sockaddr_in local{};
    socklen_t len = sizeof(local);
    // Unix sockets and other families stop here, before their address could be read as an IPv4
    // port.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET)
        return info;
    int type = 0;
    len = sizeof(type);
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM)
        return info;
    info.inet = true;
    info.localPort = ntohs(local.sin_port);
    int accepting = 0;
    len = sizeof(accepting);
    info.listening = ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &len) == 0 && accepting;
    sockaddr_in peer{};
    len = sizeof(peer);
    if (!info.listening && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0)
        info.peerPort = ntohs(peer.sin_port);
    return info;
}

QList<int> OpenSockets()
{
    QList<int> fds;
    const QDir dir(QStringLiteral("/proc/self/fd"));
    // System belongs in the filter because Qt counts sockets among the system files and would
    // leave them out.
    for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        // Qt may put the folder in front of the link's target, so the mark is looked for anywhere
        // in the text.
        if (ok && QFileInfo(dir.filePath(name)).symLinkTarget().contains(QLatin1String("socket:")))
            fds << fd;
    }
    return fds;
}

}

CDebugRelay::CDebugRelay(QObject* parent) : QObject(parent) {}

CDebugRelay::~CDebugRelay()
{
    // Cut first, so that closing the link during destruction cannot call back into OnLinkGone.
    if (m_link)
        m_link->disconnect(this);
    if (m_server)
        m_server->close();
    if (m_clientFd >= 0)
        ::close(m_clientFd);
}

bool CDebugRelay::IsListening() const { return m_server && m_server->isListening(); }

int CDebugRelay::FindListeningSocket(quint16 port)
{
    for (int fd : OpenSockets()) {
        const SocketInfo info = Describe(fd);
        if (info.inet && info.listening && info.localPort == port)
            return fd;
    }
    return -1;
}

int CDebugRelay::EndOtherConnections(quint16 port, quint16 keepPeerPort)
{
    int ended = 0;
    for (int fd : OpenSockets()) {
        const SocketInfo info = Describe(fd);
        // Matches the engine's accepted ends, which have the port as their local one. With port
        // 9000 and a link bound to 40000, the accepted end with peer 40000 stays; the link's own
        // end has local port 40000 and never matches.
        if (info.inet && !info.listening && info.localPort == port && info.peerPort != 0 &&
            info.peerPort != keepPeerPort) {
            ::shutdown(fd, SHUT_RDWR);
            // Shut down but not closed: the descriptor still belongs to its owner, and a freed
            // number could be reused under it.
            ++ended;
        }
    }
    return ended;
}

void CDebugRelay::Start(quint16 port, const QString& socketPath, int clientFd)
{
    m_port = port;
    m_path = socketPath;
    // Stored before the arguments are checked, so the destructor closes the descriptor even when
    // no polling starts.
    m_clientFd = clientFd;
    if (port == 0 || socketPath.isEmpty() || clientFd < 0)
        return;
    m_poll = new QTimer(this);
    connect(m_poll, &QTimer::timeout, this, &CDebugRelay::Poll);
    m_poll->start(kPollMs);
}

void CDebugRelay::Poll()
{
    // Gives up quietly: ready() is not emitted, and the descriptor waits for the destructor.
    if (++m_polls > kPollLimit) {
        m_poll->stop();
        return;
    }
    if (FindListeningSocket(m_port) < 0)
        return;
    // The engine accepts on its own thread; over the loopback device the handshake is
    // done within the call (the time limit only guards a full backlog).
    const timeval limit{2, 0};
    ::setsockopt(m_clientFd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    sockaddr_in engine{};
    engine.sin_family = AF_INET;
    engine.sin_port = htons(m_port);
    engine.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_clientFd, reinterpret_cast<sockaddr*>(&engine), sizeof(engine)) != 0)
        return; // not ready yet: look again
    m_poll->stop();
    m_link = new QTcpSocket(this);
    if (!m_link->setSocketDescriptor(m_clientFd)) {
        ::close(m_clientFd);
        // Already closed, so the destructor must not close the same number again.
        m_clientFd = -1;
        return;
    }
    m_clientFd = -1; // the link owns it now
    connect(m_link, &QTcpSocket::readyRead, this, &CDebugRelay::OnLinkData);
    connect(m_link, &QTcpSocket::disconnected, this, &CDebugRelay::OnLinkGone);
    // The browser-wide endpoint's address, from the engine's own description of itself;
    // the connection stays open for the upgrade.
    m_stage = Stage::Version;
    m_link->write("GET /json/version HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) + "\r\n\r\n");
}

// Reads may split or join replies anywhere, so bytes gather in m_linkIn until the current stage
// has a whole one. The stages are tested in order, and one call can pass through several of them.
void CDebugRelay::OnLinkData()
{
    if (!m_link)
        return;
    m_linkIn += m_link->readAll();
    if (m_stage == Stage::Version) {
        const qsizetype body = m_linkIn.indexOf("\r\n\r\n");
        if (body < 0)
            return;
        qsizetype length = -1;
        for (const QByteArray& line : m_linkIn.left(body).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The whole body must be in: a header ending at 120 with a length of 300 needs 424 bytes,
        // the 4 being the blank line. A header without a length ends the link, as the end of the
        // body would be unknown.
        if (length < 0 || m_linkIn.size() < body + 4 + length) {
            if (length < 0)
                OnLinkGone();
            return;
        }
        const QJsonDocument json = QJsonDocument::fromJson(m_linkIn.mid(body + 4, length));
        m_linkIn.remove(0, body + 4 + length);
        // Only the path is used, since the upgrade goes over the connection already open.
        // Unreadable JSON gives an empty path and fails the test below.
        const QByteArray path =
            QUrl(json.object().value(QLatin1String("webSocketDebuggerUrl")).toString()).path(QUrl::FullyEncoded).toLatin1();
        if (!path.startsWith("/devtools/")) {
            OnLinkGone();
            return;
        }
        QByteArray nonce(16, '\0');
        for (char& c : nonce)
            c = char(QRandomGenerator::system()->generate());
        // Kept until the reply, whose accept value must be the one computed from this key.
        m_key = nonce.toBase64();
        m_stage = Stage::Upgrade;
        m_link->write(ws::UpgradeRequest(path, m_port, m_key));
    }
    if (m_stage == Stage::Upgrade) {
        const qsizetype end = m_linkIn.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = m_linkIn.left(end).split('\n');
        bool accepted = false;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("sec-websocket-accept:"))
                accepted = line.mid(21).trimmed() == ws::AcceptFor(m_key);
        if (!lines.first().startsWith("HTTP/1.1 101") || !accepted) {
            OnLinkGone();
            return;
        }
        // Frames may arrive right behind the upgrade reply, so what follows the header goes to the
        // frame reader.
        m_frames.Feed(m_linkIn.mid(end + 4));
        m_linkIn.clear();
        m_stage = Stage::Open;
        OnBrowserConnected();
    } else if (m_stage == Stage::Open) {
        m_frames.Feed(m_linkIn);
        m_linkIn.clear();
    }
    if (m_stage != Stage::Open)
        return;
    ws::Opcode opcode = ws::Text;
    QByteArray payload;
    for (;;) {
        const ws::CReader::Result r = m_frames.Next(opcode, payload);
        if (r == ws::CReader::NeedMore)
            return;
        // Must return at once, because OnLinkGone clears m_link, which the lines below use.
        if (r == ws::CReader::Error || (r == ws::CReader::Control && opcode == ws::Close)) {
            OnLinkGone();
            return;
        }
        if (r == ws::CReader::Control && opcode == ws::Ping)
            m_link->write(ws::ClientFrame(ws::Pong, payload, QRandomGenerator::system()->generate()));
        else if (r == ws::CReader::Message && opcode == ws::Text)
            OnBrowserMessage(payload);
    }
}

void CDebugRelay::OnLinkGone()
{
    if (m_stage == Stage::Closed)
        return;
    // Set before anything is torn down: a second call returns at once, and the detach messages
    // that OnClientGone sends when the client is aborted are dropped.
    m_stage = Stage::Closed;
    m_browserReady = false;
    if (m_link) {
        m_link->disconnect(this);
        m_link->abort();
        // Deleted later because this can run inside one of the link's own signals.
        m_link->deleteLater();
        m_link = nullptr;
    }
    if (m_client)
        m_client->abort();
    if (m_server)
        m_server->close();
}

// Outside the Open stage the message is dropped without notice, so callers need not check the
// link.
void CDebugRelay::SendToBrowser(const QByteArray& message)
{
    if (m_link && m_stage == Stage::Open)
        m_link->write(ws::ClientFrame(ws::Text, message, QRandomGenerator::system()->generate()));
}

void CDebugRelay::OnBrowserConnected()
{
    // The relay's own connection is made: from now on the port takes nothing at all.
    const int fd = FindListeningSocket(m_port);
    m_portClosed = fd >= 0 && debugport::AdmitNone(fd);
    // Nothing else could connect; should anything be there, only this relay stays.
    EndOtherConnections(m_port, m_link->localPort());
    m_browserReady = true;
    // The socket appears once the port is closed: a debugger that finds it is served at once.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left at this path would make listen() fail.
    QLocalServer::removeServer(m_path);
    if (!m_server->listen(m_path))
        return;
    connect(m_server, &QLocalServer::newConnection, this, &CDebugRelay::OnNewClient);
    emit ready();
}

void CDebugRelay::OnNewClient()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        uid_t peer = 0;
        // One client at a time: a further one is refused until OnClientGone clears m_client, as is
        // a peer whose user cannot be determined or is not allowed.
        if (m_client || !platform::PeerUidOfSocket(int(socket->socketDescriptor()), peer) ||
            !platform::IsPeerAllowed(peer, ::geteuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        // Half a message from the last client must not become the start of this one's first.
        m_buffer.clear();
        connect(socket, &QLocalSocket::readyRead, this, &CDebugRelay::OnClientData);
        connect(socket, &QLocalSocket::disconnected, this, &CDebugRelay::OnClientGone);
        // Data that came before readyRead was connected would otherwise lie unread until more
        // arrived.
        if (socket->bytesAvailable() > 0)
            OnClientData();
    }
}

void CDebugRelay::OnClientData()
{
    if (!m_client)
        return;
    m_buffer += m_client->readAll();
    if (!m_browserReady)
        return;
    // Sends each complete message and keeps the rest: "A", zero, "B" sends A and leaves B for the
    // next read.
    for (int end = m_buffer.indexOf('\0'); end >= 0; end = m_buffer.indexOf('\0')) {
        const QByteArray message = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        const QJsonObject object = QJsonDocument::fromJson(message).object();
        const QString method = object.value(QLatin1String("method")).toString();
        // Only attach requests are noted, by id, so that OnBrowserMessage can find the session in
        // the answer. The message itself goes on unchanged, even if it cannot be parsed.
        if (method == QLatin1String("Target.attachToTarget"))
            m_requests.insert(object.value(QLatin1String("id")).toInt(), method);
        SendToBrowser(message);
    }
}

void CDebugRelay::OnClientGone()
{
    QLocalSocket* gone = m_client;
    // Cleared first, so that the place is free and browser messages stop being forwarded.
    m_client = nullptr;
    if (gone)
        gone->deleteLater();
    // The client's sessions end with it: the browser drops their breakpoints and
    // lets their pages run on.
    int id = kOwnIdBase;
    // The ids start at 2000000001, which still fits an int.
    for (const QString& session : qAsConst(m_sessions))
        SendToBrowser(QJsonDocument(QJsonObject{{QStringLiteral("id"), ++id},
                                          {QStringLiteral("method"), QStringLiteral("Target.detachFromTarget")},
                                          {QStringLiteral("params"), QJsonObject{{QStringLiteral("sessionId"), session}}}})
                          .toJson(QJsonDocument::Compact));
    m_sessions.clear();
    m_requests.clear();
}

void CDebugRelay::OnBrowserMessage(const QByteArray& message)
{
    if (!m_client)
        return;
    // Messages are parsed only while an attach answer is awaited; otherwise they pass straight
    // through.
    if (!m_requests.isEmpty()) {
        const QJsonObject object = QJsonDocument::fromJson(message).object();
        // Events carry no id; -1 keeps them from being taken for the answer to a request with id
        // 0.
        const int id = object.value(QLatin1String("id")).toInt(-1);
        if (m_requests.remove(id)) {
            const QString session =
                object.value(QLatin1String("result")).toObject().value(QLatin1String("sessionId")).toString();
            // A failed attach has no session id and leaves nothing to detach later.
            if (!session.isEmpty())
                m_sessions << session;
        }
    }
    m_client->write(message + '\0');
}
