/*
 * Turns a message channel into calls that wait for their answer, plus a signal for events. Call
 * registers a Pending under its message id and runs a local event loop; OnMessage finds that entry
 * by the id of the answer and ends the loop. FailAll does the same for the calls still waiting
 * when the connection goes. The map holds pointers to objects on the stack of Call, so an entry
 * must be removed before its Call returns or throws.
 */
#include "langtools/devtoolsclient.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

CDevToolsClient::CDevToolsClient(std::unique_ptr<IDebugChannel> channel, QObject* parent)
    : QObject(parent), m_channel(std::move(channel))
{
    if (!m_channel)
        return;
    m_channel->onMessage = [this](const QByteArray& message) { OnMessage(message); };
    m_channel->onClosed = [this] { OnClosed(); };
}

CDevToolsClient::~CDevToolsClient()
{
    if (m_channel) {
        // The handlers capture this, so they are cleared before Close and before the members go.
        m_channel->onMessage = nullptr;
        m_channel->onClosed = nullptr;
        if (!m_closed)
            m_channel->Close();
    }
    FailAll(QStringLiteral("The connection to the browser was closed"));
}

void CDevToolsClient::Close()
{
    if (m_closed || !m_channel)
        return;
    // Set before the channel is closed, so that OnClosed would return at once and the waiting
    // calls report Closed rather than Protocol.
    m_closed = true;
    m_channel->Close();
    FailAll(QStringLiteral("The connection to the browser was closed"));
}

void CDevToolsClient::Post(const QString& method, const QJsonObject& params)
{
    if (!IsOpen())
        throw CDebugError(CDebugError::Closed, QStringLiteral("The connection to the browser was closed"));
    QJsonObject message{{QStringLiteral("id"), ++m_nextId}, {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        message.insert(QStringLiteral("params"), params);
    m_channel->Send(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

QJsonObject CDevToolsClient::Call(const QString& method, const QJsonObject& params)
{
    // Waiting before sending: a channel may answer while it sends.
    const int id = m_nextId + 1;
    Pending pending;
    QEventLoop loop;
    pending.loop = &loop;
    // The key must equal the id Post takes from ++m_nextId, so nothing may send between the two:
    // with m_nextId at 4, both are 5.
    m_pending.insert(id, &pending);
    try {
        Post(method, params);
    } catch (const CDebugError&) {
        m_pending.remove(id);
        throw;
    }
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(m_timeoutMs);
    ++m_depth;
    // An answer that came during Post has already called quit, which does nothing to a loop not
    // yet running; without this test the call would sit until the timer fires.
    if (!pending.done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A slot run by the loop may itself use Call. The inner loop must end before the outer one can
    // return, and an answer for the outer call is kept in its Pending meanwhile.
    --m_depth;
    m_pending.remove(id);
    // Emitted before the outcome is looked at, so idle also follows a call that fails or times
    // out.
    if (m_depth == 0)
        emit idle();
    if (!pending.done)
        throw CDebugError(CDebugError::Timeout,
                          QStringLiteral("The browser did not answer %1 in time").arg(method));
    if (!pending.error.isEmpty())
        throw CDebugError(m_closed ? CDebugError::Closed : CDebugError::Protocol, pending.error);
    return pending.result;
}

void CDevToolsClient::OnMessage(const QByteArray& message)
{
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    if (object.isEmpty())
        return;
    if (object.contains(QStringLiteral("id"))) {
        Pending* pending = m_pending.value(object.value(QStringLiteral("id")).toInt(), nullptr);
        if (!pending)
            return; // a posted call, or one that gave up waiting
        pending->done = true;
        if (object.contains(QStringLiteral("error"))) {
            const QJsonObject error = object.value(QStringLiteral("error")).toObject();
            pending->error = error.value(QStringLiteral("message")).toString();
            // Call takes an empty error for success, so a refusal without a message needs a text
            // of its own.
            if (pending->error.isEmpty())
                pending->error = QStringLiteral("The browser refused the request");
        } else {
            pending->result = object.value(QStringLiteral("result")).toObject();
        }
        pending->loop->quit();
        return;
    }
    const QString method = object.value(QStringLiteral("method")).toString();
    if (!method.isEmpty())
        emit eventReceived(method, object.value(QStringLiteral("params")).toObject());
}

void CDevToolsClient::OnClosed()
{
    // The channel stays until this client goes: its signal may be running now.
    if (m_closed)
        return;
    m_closed = true;
    FailAll(QStringLiteral("The connection to the browser was closed"));
    emit closed();
}

void CDevToolsClient::FailAll(const QString& why)
{
    // quit only asks a loop to return; the entries are removed later, when each Call resumes, so
    // the map does not change during this walk. Calls already answered keep their result.
    for (Pending* pending : qAsConst(m_pending)) {
        if (pending->done)
            continue;
        pending->done = true;
        pending->error = why;
        pending->loop->quit();
    }
}
