#pragma once
// Short synchronous messages between programs of the same user over local sockets:
// the stand-in for sending a window message with a code and a text to another
// program's window. A message is a sender number, a code and a byte text, framed
// with QDataStream; the receiver answers with one number (nonzero = handled).
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace platform {

// Texts above this size are refused by the receiver.
constexpr int kMaxLocalMessageText = 1 << 20;
// How long a sender waits for the answer unless told otherwise.
constexpr int kLocalMessageWaitMs = 2000;

// Whether a connection from a peer running as peerUid may be served by a process
// running as ownUid: only the same user.
bool IsPeerAllowed(uid_t peerUid, uid_t ownUid);
// The user of the process at the other end of a connected local socket; false
// when the system cannot tell.
bool PeerUidOfSocket(int fd, uid_t& out);

class CLocalMessageServer : public QObject {
    Q_OBJECT
public:
    // Answers a message; runs on the thread that owns the server.
    using Handler = std::function<quint32(quint32 code, const QByteArray& text, quint64 sender)>;

    explicit CLocalMessageServer(QObject* parent = nullptr);
    ~CLocalMessageServer() override;

    // Starts listening at a full path. A socket file left by a process that ended
    // is replaced; one that still answers is not (false).
    // worldAccess is for tests that need a peer of another user to reach the socket.
    bool Listen(const QString& endpointPath, bool worldAccess = false);
    void Close();
    bool IsListening() const;
    QString EndpointPath() const { return m_path; }

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    // Codes for which this returns false are refused (answered 0) without reaching the handler.
    void SetCodeFilter(std::function<bool(quint32)> filter) { m_filter = std::move(filter); }

    // Dispatches a message as if it had arrived; used for messages a program sends to itself.
    quint32 Deliver(quint32 code, const QByteArray& text, quint64 sender);

    int RefusedCount() const { return m_refused; }

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void Refuse(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
    QString m_path;
    Handler m_handler;
    std::function<bool(quint32)> m_filter;
    int m_refused = 0;
};

// Whether the process with this id still runs (one of another user counts as running).
bool ProcessRunning(qint64 pid);

// Removes the socket files "<prefix><pid>" in folder whose process no longer runs:
// a program that was killed leaves its endpoint behind. Returns how many went.
int RemoveStaleEndpoints(const QString& folder, const QString& prefix);

// Whether something listens at the endpoint (the stand-in for "is this an existing window").
bool LocalEndpointAlive(const QString& endpointPath);

// Sends one message and waits up to timeoutMs for the answer; an endpoint served by
// another user gets nothing. True when the message
// was answered; the answer is stored in *answer. A message to an endpoint served by
// this very process is dispatched directly, as a window message to one's own window is.
// Receivers answer before they do the work a message asks for, so the default wait is
// short: a program's windows never wait long on another program. While it waits, a
// thread with an event loop serves the messages that arrive (user input waits).
bool SendLocalMessage(const QString& endpointPath, quint32 code, const QByteArray& text, quint64 sender,
                      quint32* answer, int timeoutMs = kLocalMessageWaitMs);
}
