#pragma once
// A line-oriented TCP socket: lines sent are queued and written whole, bytes
// received are split into lines at line feeds. What the original told an owner
// window as messages comes out of signals; nothing here shows a message while
// handling a socket event.
#include "foundation/text/linesplitter.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

class QSocket : public QObject {
    Q_OBJECT
public:
    enum State { StateNew = 0, StateClosed = 1, StateConnecting = 2, StateListening = 3, StateConnected = 5, StateError = 6 };
    // Bytes asked for per read, as the original received them.
    static constexpr int kReadChunk = 520;

    // With create the socket is ready to connect or listen (state 1).
    explicit QSocket(bool create = true, QObject* parent = nullptr);
    ~QSocket() override;

    // On: received bytes come out of dataReceived as they arrive. Off: they are
    // split into lines for ReadLine. Either way the lines held so far are dropped.
    void SetNotify(bool on);
    bool Connect(const QString& host, quint16 port);
    bool Listen(quint16 port = 0, int backlog = 5, const QHostAddress& address = QHostAddress::LocalHost);
    quint16 GetLocalPort() const;
    // Empty lines are ignored; the line is sent as given (callers add the '\n').
    bool SendLine(const QByteArray& line);
    bool SendRaw(const QByteArray& bytes);
    // The first received line; waits up to waitMs for one while connected and not
    // in notify mode. Empty when there is none.
    QByteArray ReadLine(int waitMs = 0);
    bool HasLine() const { return m_lines.HasLine(); }
    // The next accepted connection as a connected socket owned by the caller.
    QSocket* AcceptNew();
    // Waits until everything queued has been written.
    bool WaitSent(int waitMs = 30000);
    // Writes out what is queued as far as the connection takes it now; false when
    // not connected or nothing of it could be written.
    bool SendPending();
    // Closing waits up to seconds for queued bytes to go out (SO_LINGER on). Set
    // before a connection, it applies once the connection is made; false when the
    // connection refuses it.
    bool SetLinger(int seconds = 30);
    void Close();

    int GetState() const { return m_state; }
    QString GetLastError() const { return m_lastError; }
    // The last error through the prompt service; never called from a socket event.
    void ShowError() const;

signals:
    void stateChanged(int state);
    // The accepted socket's owner is the receiver; unclaimed ones are closed.
    void connectionAccepted(QSocket* socket);
    void dataReceived(const QByteArray& bytes);
    void lineReceived();

private:
    void Attach(QTcpSocket* socket);
    void OnReadyRead();
    void OnNewConnection();
    void SetState(int state);
    void ReportError(int code, const QString& text, int place);

    int m_state = StateNew;
    QString m_lastError;
    CLineSplitter m_lines;
    bool m_notify = false;
    QPointer<QTcpSocket> m_socket;
    QPointer<QTcpServer> m_server;
    int m_lingerSeconds = -1; // -1: the system's default
};
