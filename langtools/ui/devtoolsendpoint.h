#pragma once
// The companion browser's debugging endpoint. Pavilo relays a session's protocol over
// a socket in the user's private runtime folder (its loopback port serves nobody
// else): the target list and one attached session per connection go through it.
// Without the relay (a browser started for plain debugging on the port), the target
// list comes over HTTP and each connection is a WebSocket on the loopback address.
#include "langtools/debugchannel.h"

#include <memory>

class CRelayLink;

class CDevToolsEndpoint : public IDebugEndpoint {
public:
    CDevToolsEndpoint();
    ~CDevToolsEndpoint() override;
    bool FetchTargetList(quint16 port, int timeoutMs, QByteArray& body, QString& error) override;
    std::unique_ptr<IDebugChannel> Open(const QUrl& url, int timeoutMs, QString& error) override;

private:
    // The relay of the browser on port, connected; null when there is none.
    std::shared_ptr<CRelayLink> Relay(quint16 port, int timeoutMs, QString& error);

    std::shared_ptr<CRelayLink> m_relay;
    quint16 m_relayPort = 0;
};
