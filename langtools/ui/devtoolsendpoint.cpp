/*
 * Reaches the debugging interface of a browser on this machine, to list its targets and to open a
 * channel to one of them. When CompanionDebugRelayPath gives a path for the port, everything runs
 * over one local socket, CRelayLink, which many sessions share and which tells them apart by
 * session id. Otherwise the list comes over HTTP and each channel has a WebSocket of its own.
 * Callers get an IDebugChannel either way. Waiting for a relay answer or a WebSocket runs a nested
 * event loop, so other events are handled meanwhile, though user input is held back.
 */
#include "langtools/ui/devtoolsendpoint.h"

#include "foundation/app/companionbrowser.h"
#include "platform/localmessage.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <unistd.h>

// One connection to the browser's relay: requests of its own (the target list, the
// attaching of sessions) and the messages of the sessions attached through it.
class CRelayLink : public QObject {
public:
    CRelayLink()
    {
        QObject::connect(&m_socket, &QLocalSocket::readyRead, this, [this] { OnReadyRead(); });
        QObject::connect(&m_socket, &QLocalSocket::disconnected, this, [this] { OnGone(); });
    }
    ~CRelayLink() override
    {
        // Disconnected first because abort() can emit disconnected, which would run OnGone on an
        // object being destroyed.
        m_socket.disconnect(this);
        m_socket.abort();
    }
    bool Open(const QString& path, int timeoutMs, QString& error)
    {
        m_socket.connectToServer(path);
        if (!m_socket.waitForConnected(timeoutMs)) {
            error = m_socket.errorString();
            return false;
        }
        // The relay must be this user's own program.
        uid_t peer = 0;
        // The peer is known only once the socket is connected, and the check comes before the
        // first message is written. A failed lookup refuses the connection just like a wrong user.
        if (!platform::PeerUidOfSocket(int(m_socket.socketDescriptor()), peer) ||
            !platform::IsPeerAllowed(peer, ::geteuid())) {
            m_socket.abort();
            error = QStringLiteral("The browser's debugging connection belongs to another user");
            return false;
        }
        return true;
    }
    bool IsOpen() const { return m_socket.state() == QLocalSocket::ConnectedState; }
    // Each message ends with a zero byte. JSON text escapes control characters, so that byte
    // cannot occur inside one. The flush sends it without waiting for the event loop.
    void Send(const QJsonObject& message)
    {
        m_socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\0');
        m_socket.flush();
    }
    // Sends a request and waits in a local event loop until Dispatch finds the answer with the
    // same id, OnGone reports the loss of the connection, or the time runs out. On failure ok
    // stays false and error says why.
    QJsonObject Call(const QString& method, const QJsonObject& params, int timeoutMs, bool& ok, QString& error)
    {
        ok = false;
        const int id = ++m_nextId;
        // Lives on the stack while m_pending holds its address, so the entry has to be removed
        // before this method returns.
        Pending pending;
        QEventLoop loop;
        pending.loop = &loop;
        m_pending.insert(id, &pending);
        Send({{QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}});
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // Sending can already reveal a lost connection, and OnGone then calls quit() before the
        // loop runs. That quit would have no effect, and exec() would wait out the whole timeout.
        if (!pending.done)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        // An answer that comes after this finds no entry and is dropped in Dispatch.
        m_pending.remove(id);
        if (!pending.done) {
            error = QStringLiteral("The browser did not answer %1 in time").arg(method);
            return QJsonObject();
        }
        if (!pending.error.isEmpty()) {
            error = pending.error;
            return QJsonObject();
        }
        ok = true;
        return pending.result;
    }
    void Attach(const QString& session, IDebugChannel* channel) { m_channels.insert(session, channel); }
    void Detach(const QString& session) { m_channels.remove(session); }

private:
    struct Pending {
        bool done = false;
        QJsonObject result;
        QString error;
        QEventLoop* loop = nullptr;
    };
    // Data arrives in pieces of any size, so a message may be split or several may come at once.
    // With "A", a zero byte and "B" in the buffer, A is dispatched and B waits for its own zero
    // byte.
    void OnReadyRead()
    {
        m_buffer += m_socket.readAll();
        for (int end = m_buffer.indexOf('\0'); end >= 0; end = m_buffer.indexOf('\0')) {
            const QByteArray message = m_buffer.left(end);
            // Taken out before Dispatch, because a handler may run an event loop that enters this
            // method again; it must not meet the same message twice. The search starts afresh each
            // round for the same reason.
            m_buffer.remove(0, end + 1);
            Dispatch(message);
        }
    }
    void Dispatch(const QByteArray& message)
    {
        const QJsonObject object = QJsonDocument::fromJson(message).object();
        // The session id is tested first: answers to a session's own requests carry an id too and
        // belong to its channel, not to m_pending. Messages for a session that is no longer
        // registered are dropped.
        const QString session = object.value(QLatin1String("sessionId")).toString();
        if (!session.isEmpty()) {
            if (IDebugChannel* channel = m_channels.value(session))
                if (channel->onMessage)
                    channel->onMessage(message);
            return;
        }
        if (object.contains(QLatin1String("id"))) {
            Pending* pending = m_pending.value(object.value(QLatin1String("id")).toInt());
            if (!pending)
                return;
            pending->done = true;
            if (object.contains(QLatin1String("error")))
                pending->error = object.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString(
                    QStringLiteral("The browser refused the request"));
            else
                pending->result = object.value(QLatin1String("result")).toObject();
            pending->loop->quit();
            return;
        }
        if (object.value(QLatin1String("method")).toString() == QLatin1String("Target.detachedFromTarget")) {
            const QString gone =
                object.value(QLatin1String("params")).toObject().value(QLatin1String("sessionId")).toString();
            // take() removes the entry before the callback runs, so the channel gets no further
            // messages and a later Detach finds nothing to do.
            if (IDebugChannel* channel = m_channels.take(gone))
                if (channel->onClosed)
                    channel->onClosed();
        }
    }
    void OnGone()
    {
        // Ends each waiting Call at once with an error instead of letting it run into its timeout.
        for (Pending* pending : qAsConst(m_pending)) {
            pending->done = true;
            pending->error = QStringLiteral("The connection to the browser was closed");
            pending->loop->quit();
        }
        // The loop runs over a copy, since an onClosed handler may lead to Detach, which changes
        // m_channels.
        const QHash<QString, IDebugChannel*> channels = m_channels;
        m_channels.clear();
        for (IDebugChannel* channel : channels)
            if (channel->onClosed)
                channel->onClosed();
    }

    QLocalSocket m_socket;
    QByteArray m_buffer;
    QHash<int, Pending*> m_pending;
    QHash<QString, IDebugChannel*> m_channels;
    int m_nextId = 1000000000; // far from the sessions' own ids
};

namespace {
// A session attached through the relay: its messages carry the session's id.
class CRelayChannel : public IDebugChannel {
public:
    CRelayChannel(std::shared_ptr<CRelayLink> relay, const QString& session)
        : m_relay(std::move(relay)), m_session(session)
    {
        m_relay->Attach(m_session, this);
    }
    ~CRelayChannel() override
    {
        m_relay->Detach(m_session);
        if (!m_closed)
            Close();
    }
    void Send(const QByteArray& message) override
    {
        QJsonObject object = QJsonDocument::fromJson(message).object();
        object.insert(QStringLiteral("sessionId"), m_session);
        m_relay->Send(object);
    }
    // Unregisters first, so the browser's notice that the session is detached does not come back
    // as onClosed. The fixed id lies below those of Call, which start at 1000000001; the answer
    // therefore matches no waiting request and is ignored.
    void Close() override
    {
        m_closed = true;
        m_relay->Detach(m_session);
        if (m_relay->IsOpen())
            m_relay->Send({{QStringLiteral("id"), 999999999},
                           {QStringLiteral("method"), QStringLiteral("Target.detachFromTarget")},
                           {QStringLiteral("params"), QJsonObject{{QStringLiteral("sessionId"), m_session}}}});
    }

private:
    // Shared, so the link stays open for this session even after the endpoint has moved on to
    // another one.
    std::shared_ptr<CRelayLink> m_relay;
    QString m_session;
    bool m_closed = false;
};

class CWebSocketChannel : public IDebugChannel {
public:
    explicit CWebSocketChannel(std::unique_ptr<QWebSocket> socket) : m_socket(std::move(socket))
    {
        QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, [this](const QString& message) {
            if (onMessage)
                onMessage(message.toUtf8());
        });
        QObject::connect(m_socket.get(), &QWebSocket::disconnected, [this] {
            // onClosed reports a connection that ended from outside; after the channel's own Close
            // it stays silent.
            if (!m_closing && onClosed)
                onClosed();
        });
    }
    ~CWebSocketChannel() override
    {
        // The handlers capture this object and abort() can emit disconnected, so they are removed
        // before it.
        m_socket->disconnect();
        m_socket->abort();
    }
    void Send(const QByteArray& message) override { m_socket->sendTextMessage(QString::fromUtf8(message)); }
    void Close() override
    {
        m_closing = true;
        m_socket->close();
    }

private:
    std::unique_ptr<QWebSocket> m_socket;
    bool m_closing = false;
};
}

CDevToolsEndpoint::CDevToolsEndpoint() = default;
CDevToolsEndpoint::~CDevToolsEndpoint() = default;

// Returns the link already in use if it is for the same port and still connected, otherwise opens
// a new one. A failed attempt leaves m_relay unchanged.
std::shared_ptr<CRelayLink> CDevToolsEndpoint::Relay(quint16 port, int timeoutMs, QString& error)
{
    const QString path = CompanionDebugRelayPath(port);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        error = QStringLiteral("The browser's debugging connection is not open yet");
        return nullptr;
    }
    if (m_relay && m_relayPort == port && m_relay->IsOpen())
        return m_relay;
    auto relay = std::make_shared<CRelayLink>();
    if (!relay->Open(path, timeoutMs, error))
        return nullptr;
    m_relay = relay;
    m_relayPort = port;
    return relay;
}

bool CDevToolsEndpoint::FetchTargetList(quint16 port, int timeoutMs, QByteArray& body, QString& error)
{
    // With a private runtime folder the browser is reached through its relay only; its
    // port answers the relay alone.
    if (!CompanionDebugRelayPath(port).isEmpty()) {
        std::shared_ptr<CRelayLink> relay = Relay(port, timeoutMs, error);
        if (!relay)
            return false;
        bool ok = false;
        const QJsonObject result = relay->Call(QStringLiteral("Target.getTargets"), QJsonObject(), timeoutMs, ok, error);
        if (!ok)
            return false;
        // The same description the browser's HTTP list gives.
        QJsonArray list;
        for (const QJsonValue& value : result.value(QLatin1String("targetInfos")).toArray()) {
            const QJsonObject info = value.toObject();
            const QString id = info.value(QLatin1String("targetId")).toString();
            // Open takes just the port and the last path part from this URL when the relay is in
            // use: a path ending in /devtools/page/AB leads back to the target id AB.
            list.append(QJsonObject{
                {QStringLiteral("id"), id},
                {QStringLiteral("type"), info.value(QLatin1String("type"))},
                {QStringLiteral("title"), info.value(QLatin1String("title"))},
                {QStringLiteral("url"), info.value(QLatin1String("url"))},
                {QStringLiteral("webSocketDebuggerUrl"),
                 QStringLiteral("ws://127.0.0.1:%1/devtools/page/%2").arg(port).arg(id)}});
        }
        body = QJsonDocument(list).toJson(QJsonDocument::Compact);
        return true;
    }
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(timeoutMs)) {
        error = socket.errorString();
        return false;
    }
    socket.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                 "\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // The answer ends where its declared length ends or the browser closes the connection.
    while (clock.elapsed() < timeoutMs) {
        // The time can run out between the loop's test and this line. The lower bound of 1 keeps
        // the wait from reaching -1, which Qt takes as no limit.
        if (socket.bytesAvailable() || socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed()))))
            reply += socket.readAll();
        else if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        const int headerEnd = reply.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            continue;
        // Lower case, because header names may come in any letter case.
        const QByteArray header = reply.left(headerEnd).toLower();
        const int lengthAt = header.indexOf("content-length:");
        if (lengthAt >= 0) {
            const int lineEnd = header.indexOf('\r', lengthAt);
            // 15 is the length of "content-length:". If that starts at 20 and the line ends at 38,
            // the 3 characters from 35 on, " 42", give 42. As the last header it has no line end
            // in this copy, and -1 takes all that is left.
            const int length = header.mid(lengthAt + 15, lineEnd < 0 ? -1 : lineEnd - lengthAt - 15).trimmed().toInt();
            // The 4 is the blank line between header and body. Stopping at the declared length
            // avoids waiting for the browser to close the connection.
            if (reply.size() - headerEnd - 4 >= length) {
                body = reply.mid(headerEnd + 4, length);
                return reply.startsWith("HTTP/1.1 200") || reply.startsWith("HTTP/1.0 200");
            }
        }
    }
    // An answer without a declared length gets here once the browser has closed the connection;
    // its body is all that follows the blank line.
    reply += socket.readAll();
    const int headerEnd = reply.indexOf("\r\n\r\n");
    if (headerEnd < 0 || !(reply.startsWith("HTTP/1.1 200") || reply.startsWith("HTTP/1.0 200"))) {
        error = QStringLiteral("The browser's target list could not be read");
        return false;
    }
    body = reply.mid(headerEnd + 4);
    return true;
}

std::unique_ptr<IDebugChannel> CDevToolsEndpoint::Open(const QUrl& url, int timeoutMs, QString& error)
{
    const auto port = quint16(url.port());
    if (!CompanionDebugRelayPath(port).isEmpty()) {
        std::shared_ptr<CRelayLink> relay = Relay(port, timeoutMs, error);
        if (!relay)
            return nullptr;
        bool ok = false;
        // The target id is the last part of the URL's path. With flatten, the session's messages
        // travel on this same connection marked with a sessionId, which Dispatch and
        // CRelayChannel::Send rely on.
        const QJsonObject result = relay->Call(
            QStringLiteral("Target.attachToTarget"),
            {{QStringLiteral("targetId"), url.path().section(QLatin1Char('/'), -1)}, {QStringLiteral("flatten"), true}},
            timeoutMs, ok, error);
        const QString session = result.value(QLatin1String("sessionId")).toString();
        // An answer without a session id counts as a failure too, and since Call sets no error for
        // it, the text is supplied here.
        if (!ok || session.isEmpty()) {
            if (error.isEmpty())
                error = QStringLiteral("The browser's debugging connection could not be opened");
            return nullptr;
        }
        return std::make_unique<CRelayChannel>(relay, session);
    }
    auto socket = std::make_unique<QWebSocket>();
    // Debugging messages can be large (a stack with its scopes).
    socket->setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
    QEventLoop loop;
    // Connected before open(), so an early outcome is not missed. Success, refusal and timeout all
    // just end the loop; the socket's state afterwards tells which it was.
    QObject::connect(socket.get(), &QWebSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(socket.get(), &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket->open(url);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    socket->disconnect(&loop);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        error = socket->errorString().isEmpty() ? QStringLiteral("The browser's debugging connection could not be opened")
                                                : socket->errorString();
        socket->abort();
        return nullptr;
    }
    return std::make_unique<CWebSocketChannel>(std::move(socket));
}
