#pragma once
// The only way into a debug session's browser: the engine's debugging port on the
// loopback address is reachable by every local user, so Pavilo connects to it itself
// at once, then makes the port drop every further connection and closes any other
// that came first. The protocol goes on over a socket in the user's private runtime
// folder that only the same user may use (one client at a time, messages ended by
// a zero byte, as the browser's own pipe transport frames them).
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QTimer;
class QWebSocket;

class CDebugRelay : public QObject {
    Q_OBJECT
public:
    explicit CDebugRelay(QObject* parent = nullptr);
    ~CDebugRelay() override;

    // Starts once the engine listens on the port; the relay socket opens when the
    // port is closed to others.
    void Start(quint16 port, const QString& socketPath);
    bool IsListening() const;

    // The engine's listening socket for the port in this process, or -1.
    static int FindListeningSocket(quint16 port);
    // Makes a listening socket drop every new connection; established ones stay.
    static bool DropNewConnections(int fd);
    // Ends the established connections to the port in this process whose peer is not
    // at keepPeerPort; the number ended.
    static int EndOtherConnections(quint16 port, quint16 keepPeerPort);

signals:
    void ready();

private:
    void Poll();
    void OpenBrowser(const QString& endpoint);
    void OnBrowserConnected();
    void OnNewClient();
    void OnClientData();
    void OnClientGone();
    void OnBrowserMessage(const QString& message);

    quint16 m_port = 0;
    QString m_path;
    QTimer* m_poll = nullptr;
    int m_polls = 0;
    QWebSocket* m_browser = nullptr;
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_client = nullptr;
    QByteArray m_buffer;
    QHash<int, QString> m_requests; // client request id -> method, for the session bookkeeping
    QStringList m_sessions;         // sessions the client attached
    bool m_portClosed = false;
    bool m_browserReady = false;
};
