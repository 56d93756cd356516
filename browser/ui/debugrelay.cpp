#include "browser/ui/debugrelay.h"

#include "platform/localmessage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <memory>

#include <linux/filter.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// How often and how long the relay looks for the engine's port.
constexpr int kPollMs = 20;
constexpr int kPollLimit = 1500;
// Ids of the relay's own requests, far from the client's.
constexpr int kOwnIdBase = 2000000000;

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
    for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (ok && QFileInfo(dir.filePath(name)).symLinkTarget().contains(QLatin1String("socket:")))
            fds << fd;
    }
    return fds;
}

}

CDebugRelay::CDebugRelay(QObject* parent) : QObject(parent) {}

CDebugRelay::~CDebugRelay()
{
    if (m_browser)
        m_browser->disconnect(this);
    if (m_server)
        m_server->close();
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

bool CDebugRelay::DropNewConnections(int fd)
{
    sock_filter drop[] = {BPF_STMT(BPF_RET | BPF_K, 0)};
    sock_fprog program{1, drop};
    if (::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof(program)) != 0)
        return false;
    int lock = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_LOCK_FILTER, &lock, sizeof(lock));
    return true;
}

int CDebugRelay::EndOtherConnections(quint16 port, quint16 keepPeerPort)
{
    int ended = 0;
    for (int fd : OpenSockets()) {
        const SocketInfo info = Describe(fd);
        if (info.inet && !info.listening && info.localPort == port && info.peerPort != 0 &&
            info.peerPort != keepPeerPort) {
            ::shutdown(fd, SHUT_RDWR);
            ++ended;
        }
    }
    return ended;
}

void CDebugRelay::Start(quint16 port, const QString& socketPath)
{
    m_port = port;
    m_path = socketPath;
    if (port == 0 || socketPath.isEmpty())
        return;
    m_poll = new QTimer(this);
    connect(m_poll, &QTimer::timeout, this, &CDebugRelay::Poll);
    m_poll->start(kPollMs);
}

void CDebugRelay::Poll()
{
    if (++m_polls > kPollLimit) {
        m_poll->stop();
        return;
    }
    if (FindListeningSocket(m_port) < 0)
        return;
    m_poll->stop();
    // The browser-wide endpoint's address, from the engine's own description of itself.
    // The engine answers on this very thread: the request must not wait here.
    auto* http = new QTcpSocket(this);
    auto reply = std::make_shared<QByteArray>();
    connect(http, &QTcpSocket::connected, http, [http, port = m_port] {
        http->write("GET /json/version HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                    "\r\nConnection: close\r\n\r\n");
    });
    connect(http, &QTcpSocket::readyRead, this, [this, http, reply] {
        *reply += http->readAll();
        const int body = reply->indexOf("\r\n\r\n");
        const QJsonDocument json = body < 0 ? QJsonDocument() : QJsonDocument::fromJson(reply->mid(body + 4));
        if (!json.isObject())
            return;
        http->disconnect(this);
        http->abort();
        http->deleteLater();
        // Only the path is taken: the connection goes to the engine's own port.
        const QUrl given(json.object().value(QLatin1String("webSocketDebuggerUrl")).toString());
        OpenBrowser(given.path().isEmpty() ? QString()
                                           : QStringLiteral("ws://127.0.0.1:%1%2").arg(m_port).arg(given.path()));
    });
    connect(http, &QTcpSocket::errorOccurred, this, [this, http] {
        http->disconnect(this);
        http->deleteLater();
        m_poll->start(); // the engine was not ready: look again
    });
    http->connectToHost(QStringLiteral("127.0.0.1"), m_port);
}

void CDebugRelay::OpenBrowser(const QString& endpoint)
{
    if (endpoint.isEmpty() || m_browser)
        return;
    m_browser = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_browser->setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
    connect(m_browser, &QWebSocket::connected, this, &CDebugRelay::OnBrowserConnected);
    connect(m_browser, &QWebSocket::textMessageReceived, this, &CDebugRelay::OnBrowserMessage);
    connect(m_browser, &QWebSocket::disconnected, this, [this] {
        m_browserReady = false;
        if (m_client)
            m_client->abort();
        if (m_server)
            m_server->close();
    });
    m_browser->open(QUrl(endpoint));
}

void CDebugRelay::OnBrowserConnected()
{
    const int fd = FindListeningSocket(m_port);
    m_portClosed = fd >= 0 && DropNewConnections(fd);
    // Whoever connected before the door closed is put out; only this relay stays.
    EndOtherConnections(m_port, m_browser->localPort());
    m_browserReady = true;
    // The socket appears once the port is closed: a debugger that finds it is served at once.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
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
        if (m_client || !platform::PeerUidOfSocket(int(socket->socketDescriptor()), peer) ||
            !platform::IsPeerAllowed(peer, ::geteuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        m_buffer.clear();
        connect(socket, &QLocalSocket::readyRead, this, &CDebugRelay::OnClientData);
        connect(socket, &QLocalSocket::disconnected, this, &CDebugRelay::OnClientGone);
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
    for (int end = m_buffer.indexOf('\0'); end >= 0; end = m_buffer.indexOf('\0')) {
        const QByteArray message = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        const QJsonObject object = QJsonDocument::fromJson(message).object();
        const QString method = object.value(QLatin1String("method")).toString();
        if (method == QLatin1String("Target.attachToTarget"))
            m_requests.insert(object.value(QLatin1String("id")).toInt(), method);
        if (m_browser)
            m_browser->sendTextMessage(QString::fromUtf8(message));
    }
}

void CDebugRelay::OnClientGone()
{
    QLocalSocket* gone = m_client;
    m_client = nullptr;
    if (gone)
        gone->deleteLater();
    // The client's sessions end with it: the browser drops their breakpoints and
    // lets their pages run on.
    int id = kOwnIdBase;
    for (const QString& session : qAsConst(m_sessions))
        if (m_browser)
            m_browser->sendTextMessage(QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("id"), ++id},
                                          {QStringLiteral("method"), QStringLiteral("Target.detachFromTarget")},
                                          {QStringLiteral("params"), QJsonObject{{QStringLiteral("sessionId"), session}}}})
                    .toJson(QJsonDocument::Compact)));
    m_sessions.clear();
    m_requests.clear();
}

void CDebugRelay::OnBrowserMessage(const QString& message)
{
    if (!m_client)
        return;
    if (!m_requests.isEmpty()) {
        const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
        const int id = object.value(QLatin1String("id")).toInt(-1);
        if (m_requests.remove(id)) {
            const QString session =
                object.value(QLatin1String("result")).toObject().value(QLatin1String("sessionId")).toString();
            if (!session.isEmpty())
                m_sessions << session;
        }
    }
    m_client->write(message.toUtf8() + '\0');
}
