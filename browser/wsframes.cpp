/*
 * Builds and parses the client's WebSocket bytes and leaves the socket to the caller.
 * UpgradeRequest opens the connection and AcceptFor gives the answer to compare the server's with;
 * after that ClientFrame makes what is sent, and received bytes go into CReader through Feed. Next
 * should be called until it returns NeedMore, as one Feed may bring several frames.
 */
#include "browser/wsframes.h"

#include <QCryptographicHash>

namespace ws {

QByteArray UpgradeRequest(const QByteArray& path, quint16 port, const QByteArray& key)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
           "\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

QByteArray AcceptFor(const QByteArray& key)
{
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
        .toBase64();
}

QByteArray ClientFrame(Opcode opcode, const QByteArray& payload, quint32 mask)
{
    QByteArray frame;
    frame += char(0x80 | opcode);
    // The length takes the shortest of three forms, high byte first. A payload of 300 bytes is
    // written as 0x80 | 126, then 1 and 44; the 0x80 here marks the frame as masked.
    const quint64 n = quint64(payload.size());
    if (n < 126) {
        frame += char(0x80 | n);
    } else if (n <= 0xffff) {
        frame += char(0x80 | 126);
        frame += char(n >> 8);
        frame += char(n & 0xff);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((n >> shift) & 0xff);
    }
    const char key[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    frame.append(key, 4);
    const qsizetype start = frame.size();
    frame += payload;
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame[start + i] = char(frame[start + i] ^ key[i % 4]);
    return frame;
}

// Nothing leaves m_in until a whole frame is there, so after NeedMore the next call parses the
// same header again.
CReader::Result CReader::Next(Opcode& opcode, QByteArray& payload)
{
    for (;;) {
        if (m_in.size() < 2)
            return NeedMore;
        const auto b0 = quint8(m_in[0]);
        const auto b1 = quint8(m_in[1]);
        // A server's frames are never masked and use no extension bits.
        if ((b0 & 0x70) || (b1 & 0x80))
            return Error;
        quint64 length = b1 & 0x7f;
        qsizetype header = 2;
        if (length == 126) {
            if (m_in.size() < 4)
                return NeedMore;
            length = quint64(quint8(m_in[2])) << 8 | quint8(m_in[3]);
            header = 4;
        } else if (length == 127) {
            if (m_in.size() < 10)
                return NeedMore;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = length << 8 | quint8(m_in[i]);
            header = 10;
        }
        const bool final = b0 & 0x80;
        const auto code = Opcode(b0 & 0x0f);
        const bool control = code & 0x08;
        if (control && (!final || length > 125))
            return Error;
        // Checked on the announced length, before the payload is awaited, so an oversized message
        // is refused without being gathered. Fragments joined so far count too.
        if (!control && quint64(m_message.size()) + length > quint64(m_max))
            return Error;
        if (quint64(m_in.size() - header) < length)
            return NeedMore;
        const QByteArray data = m_in.mid(header, qsizetype(length));
        m_in.remove(0, header + qsizetype(length));
        // A control frame may come between the fragments of a message, so it is returned without
        // touching m_message.
        if (control) {
            if (code != Close && code != Ping && code != Pong)
                return Error;
            opcode = code;
            payload = data;
            return Control;
        }
        if (code == Continuation) {
            if (!m_inMessage)
                return Error;
        } else if (code == Text || code == Binary) {
            if (m_inMessage)
                return Error;
            m_inMessage = true;
            m_messageOpcode = code;
            m_message.clear();
        } else {
            return Error;
        }
        m_message += data;
        if (final) {
            m_inMessage = false;
            opcode = m_messageOpcode;
            payload = m_message;
            m_message.clear();
            return Message;
        }
    }
}

}
