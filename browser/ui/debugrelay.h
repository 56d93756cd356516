#pragma once
// The only way into a debug session's browser: the engine's debugging port on the
// loopback address takes packets from Pavilo's own bound client socket alone (see
// browser/debugport.h); once that connection is made the port takes nothing more.
// The protocol goes on over a socket in the user's private runtime folder that only
// the same user may use (one client at a time, messages ended by a zero byte, as the
// browser's own pipe transport frames them).
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "browser/wsframes.h"

class QLocalServer;
class QLocalSocket;
class QTcpSocket;
class QTimer;

class CDebugRelay : public QObject {
    Q_OBJECT
public:
    explicit CDebugRelay(QObject* parent = nullptr);
    ~CDebugRelay() override;

    // Starts once the engine listens on the port, connecting from clientFd (bound
    // beforehand, the one address the port admits; the relay takes it over); the relay
    // socket opens when the port is closed to others.
    void Start(quint16 port, const QString& socketPath, int clientFd);
    bool IsListening() const;

    // The engine's listening socket for the port in this process, or -1.
    static int FindListeningSocket(quint16 port);
    // Ends the established connections to the port in this process whose peer is not
    // at keepPeerPort; the number ended.
    static int EndOtherConnections(quint16 port, quint16 keepPeerPort);

signals:
    void ready();

private:
    void Poll();
    void OnLinkData();
    void OnLinkGone();
    void SendToBrowser(const QByteArray& message);
    void OnBrowserConnected();
    void OnNewClient();
    void OnClientData();
    void OnClientGone();
    void OnBrowserMessage(const QByteArray& message);

    quint16 m_port = 0;
    QString m_path;
    QTimer* m_poll = nullptr;
    int m_polls = 0;
    int m_clientFd = -1;
    // The link to the engine: an HTTP request for the browser's endpoint, the upgrade
    // to a WebSocket on the same connection, then the protocol's frames.
    enum class Stage { Version, Upgrade, Open, Closed };
    Stage m_stage = Stage::Version;
    QTcpSocket* m_link = nullptr;
    QByteArray m_linkIn;
    QByteArray m_key;
    ws::CReader m_frames{64 * 1024 * 1024};
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_client = nullptr;
    QByteArray m_buffer;
    QHash<int, QString> m_requests; // client request id -> method, for the session bookkeeping
    QStringList m_sessions;         // sessions the client attached
    bool m_portClosed = false;
    bool m_browserReady = false;
};
