#pragma once
// The client side of the WebSocket framing, for the relay's own link to the engine's
// debugging port (its connection comes from a socket bound beforehand, which the
// Qt WebSocket class cannot use).
#include <QByteArray>
#include <QtGlobal>

namespace ws {

// The upgrade request for path on 127.0.0.1:port; key is the request's base64 key.
QByteArray UpgradeRequest(const QByteArray& path, quint16 port, const QByteArray& key);
// The Sec-WebSocket-Accept value the server must answer for key.
QByteArray AcceptFor(const QByteArray& key);

enum Opcode : quint8 { Continuation = 0, Text = 1, Binary = 2, Close = 8, Ping = 9, Pong = 10 };
// One final, masked client frame.
QByteArray ClientFrame(Opcode opcode, const QByteArray& payload, quint32 mask);

// Reads the server's frames from the bytes as they come.
class CReader {
public:
    enum Result { NeedMore, Message, Control, Error };
    explicit CReader(qint64 maxMessage) : m_max(maxMessage) {}
    void Feed(const QByteArray& bytes) { m_in += bytes; }
    // Message: a whole text or binary message in payload (fragments joined);
    // Control: a ping, pong or close frame (opcode and payload set);
    // Error: a frame no server may send, or a message over the limit.
    Result Next(Opcode& opcode, QByteArray& payload);

private:
    QByteArray m_in;
    QByteArray m_message;
    Opcode m_messageOpcode = Text;
    bool m_inMessage = false;
    qint64 m_max;
};

}
