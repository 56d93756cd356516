/*
 * Carries one request and one numeric answer per connection over a local socket. SendLocalMessage
 * connects, checks the user at the other end, writes one frame and waits for four bytes; on the
 * server, OnNewConnection checks the peer, OnReadyRead waits until header and text have arrived,
 * calls the handler, writes its number and hangs up. A table of this process's servers, guarded by
 * one mutex, is filled by Listen and emptied by Close. It lets a sender on the server's own thread
 * call Deliver directly instead of using the socket.
 */
#include "platform/localmessage.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
// sender (quint64), code (quint32), text length (quint32, 0xFFFFFFFF = none): QDataStream's
// own encoding of those three values followed by the text's bytes.
constexpr int kHeaderSize = 16;
// A peer that opens a connection and sends nothing complete is dropped after this.
constexpr int kIdleLimitMs = 10000;

// Servers of this process by endpoint. Senders on other threads use the socket like
// any other program; only the server's own thread may call it directly.
QMutex& ServersLock()
{
    static QMutex lock;
    return lock;
}

// Holds plain pointers and owns none of them, so Close must take a server out before it is
// destroyed. Touch the table only with ServersLock held.
QHash<QString, CLocalMessageServer*>& InProcessServers()
{
    static QHash<QString, CLocalMessageServer*> servers;
    return servers;
}

// The caller uses the pointer after the mutex is released. That holds as long as a server is
// closed and destroyed on its own thread, since that is the thread making this call.
CLocalMessageServer* OwnServerOnThisThread(const QString& path)
{
    QMutexLocker locker(&ServersLock());
    CLocalMessageServer* own = InProcessServers().value(path);
    return own && own->thread() == QThread::currentThread() ? own : nullptr;
}

QByteArray Frame(quint64 sender, quint32 code, const QByteArray& text)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    // Both ends fix the same stream version, so programs built with different Qt releases agree on
    // the bytes. The text "abc" gives a frame of 8 + 4 + 4 + 3 = 19 bytes.
    out.setVersion(QDataStream::Qt_6_4);
    out << sender << code << text;
    return frame;
}

struct Header {
    quint64 sender = 0;
    quint32 code = 0;
    quint32 length = 0;
};

// Needs the first kHeaderSize bytes of a frame; the caller makes sure they have arrived.
Header ParseHeader(const QByteArray& bytes)
{
    Header h;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    in >> h.sender >> h.code >> h.length;
    // A null QByteArray is sent with this marker as its length. Taken literally it would exceed
    // the size limit and the message would be refused, so it counts as an empty text.
    if (h.length == 0xFFFFFFFFu)
        h.length = 0;
    return h;
}
}

bool IsPeerAllowed(uid_t peerUid, uid_t ownUid) { return peerUid == ownUid; }

bool PeerUidOfSocket(int fd, uid_t& out)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    out = cred.uid;
    return true;
}

CLocalMessageServer::CLocalMessageServer(QObject* parent) : QObject(parent) {}

CLocalMessageServer::~CLocalMessageServer() { Close(); }

bool CLocalMessageServer::Listen(const QString& endpointPath, bool worldAccess)
{
    // An earlier endpoint is given up first, even when listening at the new path then fails.
    Close();
    if (QFileInfo::exists(endpointPath)) {
        if (LocalEndpointAlive(endpointPath))
            return false;
        // Nothing answered, so the file is a leftover; listen would fail while it is in the way.
        QLocalServer::removeServer(endpointPath);
    }
    m_server = new QLocalServer(this);
    // Must come before listen, which applies the access rights as it creates the socket.
    m_server->setSocketOptions(worldAccess ? QLocalServer::WorldAccessOption : QLocalServer::UserAccessOption);
    if (!m_server->listen(endpointPath)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_path = endpointPath;
    QMutexLocker locker(&ServersLock());
    InProcessServers().insert(m_path, this);
    connect(m_server, &QLocalServer::newConnection, this, &CLocalMessageServer::OnNewConnection);
    return true;
}

void CLocalMessageServer::Close()
{
    if (!m_server)
        return;
    {
        QMutexLocker locker(&ServersLock());
        // Removes the entry only if it is still this server's, so another one registered under the
        // same path stays reachable.
        if (InProcessServers().value(m_path) == this)
            InProcessServers().remove(m_path);
    }
    m_server->close();
    // The accepted sockets are children of the QLocalServer and are deleted with it.
    delete m_server;
    m_server = nullptr;
    m_path.clear();
}

bool CLocalMessageServer::IsListening() const { return m_server && m_server->isListening(); }

// Applies the same code filter and size limit as the socket path. A refusal, a missing handler and
// a handler that returns 0 all look the same to the sender; only the first raises m_refused.
quint32 CLocalMessageServer::Deliver(quint32 code, const QByteArray& text, quint64 sender)
{
    if ((m_filter && !m_filter(code)) || text.size() > kMaxLocalMessageText) {
        ++m_refused;
        return 0;
    }
    return m_handler ? m_handler(code, text, sender) : 0;
}

void CLocalMessageServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        uid_t peer = 0;
        // Another user's connection is cut without an answer, before any of its bytes are read.
        if (!PeerUidOfSocket(int(socket->socketDescriptor()), peer) || !IsPeerAllowed(peer, geteuid())) {
            ++m_refused;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // The timer belongs to the socket and ends with it. Arriving data does not restart it, so
        // the limit covers the whole connection, however slowly the bytes come.
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start(kIdleLimitMs);
        // Bytes that came in before readyRead was connected may bring no further signal, so they
        // are handled here.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

// Answers 0 before hanging up, so the sender learns of the refusal at once instead of waiting for
// its timeout. The property makes OnReadyRead ignore whatever still arrives.
void CLocalMessageServer::Refuse(QLocalSocket* socket)
{
    ++m_refused;
    socket->setProperty("quarnDone", true);
    QByteArray answer;
    QDataStream(&answer, QIODevice::WriteOnly) << quint32(0);
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
}

void CLocalMessageServer::OnReadyRead(QLocalSocket* socket)
{
    if (socket->property("quarnDone").toBool() || socket->bytesAvailable() < kHeaderSize)
        return;
    // Peeking leaves the header in the buffer, so each later call can parse it again until the
    // text is complete. With a length of 100, calls return early up to 115 bytes and go on at 116.
    const Header h = ParseHeader(socket->peek(kHeaderSize));
    // Judged from the header alone, so a refused text is never waited for.
    if ((m_filter && !m_filter(h.code)) || h.length > quint32(kMaxLocalMessageText)) {
        Refuse(socket);
        return;
    }
    if (socket->bytesAvailable() < kHeaderSize + qint64(h.length))
        return;
    // Set before the handler runs: a nested event loop in it can deliver readyRead for this socket
    // again, and the message would be handled twice.
    socket->setProperty("quarnDone", true);
    socket->read(kHeaderSize);
    const QByteArray text = socket->read(h.length);
    QPointer<QLocalSocket> guard(socket);
    const quint32 result = m_handler ? m_handler(h.code, text, h.sender) : 0;
    // The handler may have run a nested event loop (a message box) in which the
    // sender gave up and the socket went away.
    if (!guard || guard->state() != QLocalSocket::ConnectedState)
        return;
    QByteArray answer;
    QDataStream(&answer, QIODevice::WriteOnly) << result;
    guard->write(answer);
    guard->flush();
    guard->disconnectFromServer();
}

bool ProcessRunning(qint64 pid)
{
    // To kill, zero and negative ids mean process groups, not one process.
    if (pid <= 0)
        return false;
    // Signal 0 only tests that the process exists. EPERM means it exists but belongs to another
    // user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

int RemoveStaleEndpoints(const QString& folder, const QString& prefix)
{
    // An empty prefix would match every name in the folder.
    if (folder.isEmpty() || prefix.isEmpty())
        return 0;
    int removed = 0;
    const QDir dir(folder);
    // Sockets are listed only with QDir::System.
    const QStringList names = dir.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        bool ok = false;
        // All that follows the prefix must be a number: with prefix "app-", "app-12" gives 12,
        // while "app-x-12" is skipped.
        const qint64 pid = QStringView(name).mid(prefix.size()).toLongLong(&ok, 10);
        if (!ok || ProcessRunning(pid))
            continue;
        // Only sockets: a file of another kind with that name is none of ours.
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // lstat does not follow links, so a symbolic link to a socket is skipped too.
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISSOCK(st.st_mode))
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

bool LocalEndpointAlive(const QString& endpointPath)
{
    if (endpointPath.isEmpty())
        return false;
    if (CLocalMessageServer* own = OwnServerOnThisThread(endpointPath))
        return own->IsListening();
    if (!QFileInfo::exists(endpointPath))
        return false;
    // A socket file outlives its process, so only a successful connection proves that someone
    // listens. This may block for up to a second.
    QLocalSocket probe;
    probe.connectToServer(endpointPath);
    const bool alive = probe.waitForConnected(1000);
    probe.abort();
    return alive;
}

// True means an answer came back, even if it is 0. On false, *answer is left untouched.
bool SendLocalMessage(const QString& endpointPath, quint32 code, const QByteArray& text, quint64 sender,
                      quint32* answer, int timeoutMs)
{
    if (endpointPath.isEmpty())
        return false;
    if (CLocalMessageServer* own = OwnServerOnThisThread(endpointPath)) {
        const quint32 r = own->Deliver(code, text, sender);
        if (answer)
            *answer = r;
        return true;
    }
    if (text.size() > kMaxLocalMessageText)
        return false;
    QLocalSocket socket;
    QElapsedTimer clock;
    clock.start();
    // Never below 1, because Qt's blocking waits take a negative time as no limit. With 2000 ms
    // allowed, 1500 elapsed leaves 500 and 2010 elapsed gives 1.
    auto left = [&] { return int(qMax<qint64>(1, timeoutMs - clock.elapsed())); };
    // On a thread that runs an event loop the wait goes on in a local loop that takes
    // no user input: messages that arrive meanwhile are served, so a peer that is
    // itself waiting for this program's answer gets it, and neither waits for ever.
    const bool serve = QCoreApplication::instance() && QThread::currentThread()->eventDispatcher();
    // Tests the condition first, since the signal for it may already have passed. Each wake-up,
    // whatever its cause, tests it again; the one clock keeps repeated wake-ups from extending the
    // total time.
    auto waitFor = [&](const std::function<bool()>& done) {
        if (done())
            return true;
        QEventLoop loop;
        const auto quit = [&loop] { loop.quit(); };
        QObject::connect(&socket, &QLocalSocket::connected, &loop, quit);
        QObject::connect(&socket, &QLocalSocket::readyRead, &loop, quit);
        QObject::connect(&socket, &QLocalSocket::bytesWritten, &loop, quit);
        QObject::connect(&socket, &QLocalSocket::disconnected, &loop, quit);
        QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, quit);
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, quit);
        while (!done() && clock.elapsed() < timeoutMs && socket.state() != QLocalSocket::UnconnectedState) {
            timer.start(left());
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        return done();
    };
    socket.connectToServer(endpointPath);
    const bool connected = serve ? waitFor([&] { return socket.state() == QLocalSocket::ConnectedState; })
                                 : socket.waitForConnected(left());
    if (!connected)
        return false;
    // Whoever listens there must be this user, as the receiver checks its senders.
    uid_t peer = 0;
    if (!PeerUidOfSocket(int(socket.socketDescriptor()), peer) || !IsPeerAllowed(peer, geteuid())) {
        socket.abort();
        return false;
    }
    socket.write(Frame(sender, code, text));
    if (serve) {
        waitFor([&] { return socket.bytesAvailable() >= 4; });
    } else {
        // Without an event loop nothing sends the buffered frame by itself, so it is pushed out
        // here.
        while (socket.bytesToWrite() > 0 && clock.elapsed() < timeoutMs)
            if (!socket.waitForBytesWritten(left()))
                break;
        // Buffered bytes are counted before the state is checked, because the server hangs up
        // right after answering.
        while (socket.bytesAvailable() < 4) {
            if (clock.elapsed() >= timeoutMs || socket.state() != QLocalSocket::ConnectedState)
                break;
            socket.waitForReadyRead(left());
        }
    }
    if (socket.bytesAvailable() < 4)
        return false;
    quint32 r = 0;
    QDataStream in(socket.read(4));
    in >> r;
    if (answer)
        *answer = r;
    socket.disconnectFromServer();
    return true;
}
}
