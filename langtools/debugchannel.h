#pragma once
// What the script debugger needs of the browser's debugging endpoint: the list of
// page targets and one protocol connection per session. The program's endpoint
// speaks HTTP and WebSocket to the companion browser on the loopback address.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class IDebugChannel {
public:
    virtual ~IDebugChannel() = default;
    virtual void Send(const QByteArray& message) = 0;
    // Ends the connection from this side; onClosed is not called for it.
    virtual void Close() = 0;

    std::function<void(const QByteArray&)> onMessage;
    // The peer or the network ended the connection.
    std::function<void()> onClosed;
};

class IDebugEndpoint {
public:
    virtual ~IDebugEndpoint() = default;
    // The body of the target list at 127.0.0.1:port; false with a reason when
    // nothing answered in time (no browser is running with that port).
    virtual bool FetchTargetList(quint16 port, int timeoutMs, QByteArray& body, QString& error) = 0;
    // A connection to the address; null with a reason when it cannot be opened in time.
    virtual std::unique_ptr<IDebugChannel> Open(const QUrl& url, int timeoutMs, QString& error) = 0;
};
