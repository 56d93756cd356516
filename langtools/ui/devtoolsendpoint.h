#pragma once
// The companion browser's debugging endpoint on the loopback address: the target
// list over HTTP and one WebSocket connection per session.
#include "langtools/debugchannel.h"

class CDevToolsEndpoint : public IDebugEndpoint {
public:
    bool FetchTargetList(quint16 port, int timeoutMs, QByteArray& body, QString& error) override;
    std::unique_ptr<IDebugChannel> Open(const QUrl& url, int timeoutMs, QString& error) override;
};
