#pragma once
// Calls and events of the browser's debugging protocol over one connection. A call
// waits for its answer in a local event loop that takes no user input, so the
// program's windows keep painting while the browser works; every call has a
// time limit. Events are handed on as they arrive.
#include "langtools/debugchannel.h"
#include "langtools/debugerror.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>

class QEventLoop;

class CDevToolsClient : public QObject {
    Q_OBJECT
public:
    explicit CDevToolsClient(std::unique_ptr<IDebugChannel> channel, QObject* parent = nullptr);
    ~CDevToolsClient() override;

    // The call's result object; throws CDebugError for an error answer (Protocol),
    // no answer in time (Timeout) or a connection that ended (Closed).
    QJsonObject Call(const QString& method, const QJsonObject& params = QJsonObject());
    // Sends without waiting for the answer.
    void Post(const QString& method, const QJsonObject& params = QJsonObject());

    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    bool IsOpen() const { return m_channel && !m_closed; }
    // Calls waiting for their answer (nested ones count each).
    int Depth() const { return m_depth; }
    // Ends the connection from this side; waiting calls fail with Closed.
    void Close();

signals:
    void eventReceived(const QString& method, const QJsonObject& params);
    // The browser or the network ended the connection (waiting calls have failed).
    void closed();
    // The outermost waiting call has returned.
    void idle();

private:
    struct Pending {
        bool done = false;
        QJsonObject result;
        QString error;
        QEventLoop* loop = nullptr;
    };
    void OnMessage(const QByteArray& message);
    void OnClosed();
    void FailAll(const QString& why);

    std::unique_ptr<IDebugChannel> m_channel;
    QMap<int, Pending*> m_pending;
    int m_nextId = 0;
    int m_depth = 0;
    int m_timeoutMs = 5000;
    bool m_closed = false;
};
