#include "langtools/ui/devtoolsendpoint.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

namespace {
class CWebSocketChannel : public IDebugChannel {
public:
    explicit CWebSocketChannel(std::unique_ptr<QWebSocket> socket) : m_socket(std::move(socket))
    {
        QObject::connect(m_socket.get(), &QWebSocket::textMessageReceived, [this](const QString& message) {
            if (onMessage)
                onMessage(message.toUtf8());
        });
        QObject::connect(m_socket.get(), &QWebSocket::disconnected, [this] {
            if (!m_closing && onClosed)
                onClosed();
        });
    }
    ~CWebSocketChannel() override
    {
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

bool CDevToolsEndpoint::FetchTargetList(quint16 port, int timeoutMs, QByteArray& body, QString& error)
{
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
        if (socket.bytesAvailable() || socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed()))))
            reply += socket.readAll();
        else if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        const int headerEnd = reply.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            continue;
        const QByteArray header = reply.left(headerEnd).toLower();
        const int lengthAt = header.indexOf("content-length:");
        if (lengthAt >= 0) {
            const int lineEnd = header.indexOf('\r', lengthAt);
            const int length = header.mid(lengthAt + 15, lineEnd < 0 ? -1 : lineEnd - lengthAt - 15).trimmed().toInt();
            if (reply.size() - headerEnd - 4 >= length) {
                body = reply.mid(headerEnd + 4, length);
                return reply.startsWith("HTTP/1.1 200") || reply.startsWith("HTTP/1.0 200");
            }
        }
    }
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
    auto socket = std::make_unique<QWebSocket>();
    // Debugging messages can be large (a stack with its scopes).
    socket->setMaxAllowedIncomingMessageSize(64 * 1024 * 1024);
    QEventLoop loop;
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
