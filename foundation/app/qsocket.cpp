/*
 * Wraps one QTcpSocket or one QTcpServer at a time behind a state number and a last error text.
 * Connect and Listen close what was open, and Attach wires a socket's signals to this object.
 * Incoming bytes either leave at once through dataReceived or gather in m_lines, where
 * lineReceived announces them and ReadLine takes them. Starting, accepting and closing set m_state
 * directly, so stateChanged tells only of a connection made, lost or failed.
 */
#include "foundation/app/qsocket.h"

#include "platform/prompt.h"

#include <QMetaMethod>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

namespace {
// The reporting places named in error texts.
enum Place { PlaceConnect = 1, PlaceSocket = 2, PlaceListen = 3, PlaceReceive = 4, PlaceAccept = 5, PlaceSend = 6 };
// The error of a line that goes over the bound, as the system names an over-long message.
constexpr int kMessageTooLong = 10040;
}

QSocket::QSocket(bool create, QObject* parent) : QObject(parent)
{
    if (create)
        m_state = StateClosed;
}

QSocket::~QSocket()
{
    // The children are deleted by the QObject base, after this class's members are gone; a signal
    // they send then must not reach a slot here.
    if (m_socket)
        m_socket->disconnect(this);
    if (m_server)
        m_server->disconnect(this);
}

void QSocket::SetNotify(bool on)
{
    // Bytes of an unfinished line are dropped with the switch, so neither mode sees the other's
    // leftovers.
    m_notify = on;
    m_lines.Clear();
}

void QSocket::SetState(int state)
{
    m_state = state;
    emit stateChanged(state);
}

void QSocket::ReportError(int code, const QString& text, int place)
{
    // An over-long line gives "Error: 10040 -- SOCKET 4". The text is set before the state, so a
    // slot on stateChanged can already read it.
    m_lastError = QStringLiteral("Error: %1 -- %2 %3").arg(code).arg(text).arg(place);
    SetState(StateError);
}

namespace {
bool ApplyLinger(QTcpSocket* socket, int seconds)
{
    if (!socket || socket->socketDescriptor() < 0)
        return false;
    // With 0 seconds, closing discards unsent data and resets the connection.
    linger value{};
    value.l_onoff = 1;
    value.l_linger = seconds;
    return setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &value, sizeof value) == 0;
}
}

void QSocket::Attach(QTcpSocket* socket)
{
    m_socket = socket;
    // An accepted socket is born a child of the QTcpServer and would be deleted with it.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &QSocket::OnReadyRead);
    connect(socket, &QTcpSocket::connected, this, [this] {
        if (m_lingerSeconds >= 0)
            ApplyLinger(m_socket, m_lingerSeconds);
        SetState(StateConnected);
    });
    // The disconnect that follows a failure must not replace the error state.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (m_state != StateError)
            SetState(StateClosed);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The peer closing is the end of a connection, not a failure.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        ReportError(int(error), QStringLiteral("SOCKET"), m_state == StateConnecting ? PlaceConnect : PlaceSocket);
    });
}

bool QSocket::Connect(const QString& host, quint16 port)
{
    if (m_socket || m_server)
        Close();
    Attach(new QTcpSocket(this));
    // Set before connecting, so that a failure is reported as place 1 and not 2. The result true
    // means only that the attempt has begun.
    m_state = StateConnecting;
    m_socket->connectToHost(host, port);
    return true;
}

bool QSocket::Listen(quint16 port, int backlog, const QHostAddress& address)
{
    if (m_socket || m_server)
        Close();
    m_server = new QTcpServer(this);
    m_server->setMaxPendingConnections(qMax(1, backlog));
    connect(m_server, &QTcpServer::newConnection, this, &QSocket::OnNewConnection);
    if (!m_server->listen(address, port)) {
        ReportError(int(m_server->serverError()), QStringLiteral("SOCKET"), PlaceListen);
        return false;
    }
    m_state = StateListening;
    return true;
}

quint16 QSocket::GetLocalPort() const
{
    // After listening on port 0 this is the port the system chose.
    if (m_server)
        return m_server->serverPort();
    return m_socket ? m_socket->localPort() : 0;
}

void QSocket::OnReadyRead()
{
    // m_socket is tested on each round because a dataReceived slot may call Close, which sets it
    // to null.
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(kReadChunk);
        if (bytes.isEmpty())
            break;
        if (m_notify) {
            emit dataReceived(bytes);
            continue;
        }
        // The signals are cut before the abort, so listeners see the error without a closed state
        // ahead of it.
        if (!m_lines.Append(bytes)) {
            // A peer that never ends its line would make the buffer grow without end.
            m_socket->disconnect(this);
            m_socket->abort();
            ReportError(kMessageTooLong, QStringLiteral("SOCKET"), PlaceReceive);
            return;
        }
    }
    // One signal may stand for several lines, so a slot should read until none is left.
    if (m_lines.HasLine())
        emit lineReceived();
}

void QSocket::OnNewConnection()
{
    if (m_state != StateListening) {
        m_lastError = QStringLiteral("FD_RACCEPT when not in status LISTENING");
        return;
    }
    // With nobody to take them, waiting connections are dropped; listening goes on and the state
    // stays as it is.
    if (!isSignalConnected(QMetaMethod::fromSignal(&QSocket::connectionAccepted))) {
        m_lastError = QStringLiteral("Received Async FD_ACCEPT without a target to get new QSocket");
        while (QTcpSocket* pending = m_server->nextPendingConnection())
            pending->abort(), pending->deleteLater();
        return;
    }
    // A slot may close this listener, hence the test of m_server each time.
    while (m_server && m_server->hasPendingConnections()) {
        if (QSocket* accepted = AcceptNew())
            emit connectionAccepted(accepted);
    }
}

QSocket* QSocket::AcceptNew()
{
    QTcpSocket* pending = m_server ? m_server->nextPendingConnection() : nullptr;
    if (!pending) {
        ReportError(int(QAbstractSocket::UnknownSocketError), QStringLiteral("SOCKET"), PlaceAccept);
        return nullptr;
    }
    // Created without a parent: whoever receives it has to delete it.
    auto* socket = new QSocket(false);
    socket->Attach(pending);
    // The socket is connected already and will not emit connected again, so the state is set by
    // hand.
    socket->m_state = StateConnected;
    return socket;
}

bool QSocket::SendLine(const QByteArray& line)
{
    if (line.isEmpty())
        return true;
    return SendRaw(line);
}

bool QSocket::SendRaw(const QByteArray& bytes)
{
    if (!m_socket || m_state != StateConnected)
        return false;
    // The bytes are only queued here; SendPending or WaitSent pushes them out.
    if (m_socket->write(bytes) != bytes.size()) {
        ReportError(int(m_socket->error()), QStringLiteral("SOCKET"), PlaceSend);
        return false;
    }
    return true;
}

QByteArray QSocket::ReadLine(int waitMs)
{
    if (m_notify)
        return QByteArray();
    // Waiting emits readyRead, whose slot fills m_lines before this goes on. It waits once, so a
    // line arriving in pieces may still be incomplete afterwards.
    if (!m_lines.HasLine() && m_state == StateConnected && m_socket && waitMs > 0)
        m_socket->waitForReadyRead(waitMs);
    return m_lines.TakeLine();
}

bool QSocket::SetLinger(int seconds)
{
    m_lingerSeconds = qMax(0, seconds);
    if (!m_socket || m_socket->socketDescriptor() < 0)
        return true; // applied when the connection is made
    return ApplyLinger(m_socket, m_lingerSeconds);
}

bool QSocket::SendPending()
{
    if (!m_socket || m_state != StateConnected)
        return false;
    // flush reports that some bytes were written, not that the queue is empty.
    return m_socket->bytesToWrite() == 0 || m_socket->flush();
}

bool QSocket::WaitSent(int waitMs)
{
    if (!m_socket)
        return true;
    // The limit holds for each wait, so a slow peer can keep this longer than waitMs in all.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(waitMs))
            return false;
    }
    return true;
}

void QSocket::Close()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->close();
        // Deleted later because Close may run inside a slot called by this very socket.
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    m_lines.Clear();
    if (m_state != StateNew)
        m_state = StateClosed;
}

void QSocket::ShowError() const
{
    platform::MessageBox(m_lastError, MB_OK | MB_ICONERROR);
}
