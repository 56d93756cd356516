/*
 * Start opens the listening socket and launches an accept thread, which gives each connection to
 * its own Serve thread. Serve cuts requests out of the byte stream, passes the path to the handler
 * and sends the reply back. m_mutex guards the stop flag, the open sockets and the ids of finished
 * threads. The handler is called outside that mutex and possibly from several threads at once, so
 * state it shares with the test needs its own protection.
 */
#pragma once
// A small threaded HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: one thread
// per connection, keep-alive, replies from a handler. Stop closes every connection
// and joins every thread, also those sleeping in a delayed reply.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <thread>

namespace testhttp {

struct Reply {
    int status = 200;
    QByteArray type = "text/html";
    QByteArray body;
    QByteArray location;     // Location header for redirects
    QByteArray lastModified; // Last-Modified header when not empty
    int delayMs = 0;         // wait before answering
    QByteArray headers;      // further header lines, each ending in CR LF
};

class CLoopbackHttpServer {
public:
    using Handler = std::function<Reply(const QByteArray& path)>;

    ~CLoopbackHttpServer() { Stop(); }

    // address: any 127.x.y.z (the loopback network).
    bool Start(Handler handler, const char* address = "127.0.0.1")
    {
        m_handler = std::move(handler);
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listen < 0)
            return false;
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &addr.sin_addr);
        m_address = address;
        // Port 0 makes the system choose a free port; getsockname below reads the choice back into
        // addr.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 512) != 0
            || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ::close(m_listen);
            m_listen = -1;
            return false;
        }
        m_port = ntohs(addr.sin_port);
        m_stopping = false;
        m_acceptor = std::thread([this] { AcceptLoop(); });
        return true;
    }

    // Does nothing when the server is not running, so a test may stop it before the destructor
    // does.
    void Stop()
    {
        if (m_listen < 0)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            // The shutdown only wakes a blocked recv or send; the Serve thread still owns the
            // descriptor and closes it.
            for (int fd : m_open)
                ::shutdown(fd, SHUT_RDWR);
        }
        m_wake.notify_all();
        ::shutdown(m_listen, SHUT_RDWR);
        // The acceptor is joined first because it also changes m_connections. m_mutex is no longer
        // held here, since the threads being joined need it to finish.
        m_acceptor.join();
        ::close(m_listen);
        m_listen = -1;
        for (std::thread& t : m_connections)
            t.join();
        m_connections.clear();
    }

    int Port() const { return m_port; }
    QByteArray Base() const { return "http://" + m_address + ':' + QByteArray::number(m_port); }
    int Requests() const { return m_requests; }
    int OpenConnections()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_open.size());
    }

private:
    void AcceptLoop()
    {
        for (;;) {
            // The 200 ms limit lets the loop see the stop flag when no connection arrives. An
            // interrupted poll leaves revents at 0 and goes round again.
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 200) < 0 && errno != EINTR)
                return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stopping)
                    return;
            }
            if (!(p.revents & POLLIN))
                continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            // Stop may have run through m_open between the check above and accept4, and would have
            // missed this socket.
            if (m_stopping) {
                ::close(fd);
                return;
            }
            m_open.insert(fd);
            // Threads of closed connections are joined here so that a long benchmark
            // does not pile them up.
            for (auto it = m_connections.begin(); it != m_connections.end();) {
                if (m_finished.count(it->get_id())) {
                    // The id is erased before the join because get_id no longer names the thread
                    // afterwards. Serve records its id during its last hold of the mutex, so
                    // joining with the mutex held cannot deadlock.
                    m_finished.erase(it->get_id());
                    it->join();
                    it = m_connections.erase(it);
                } else {
                    ++it;
                }
            }
            m_connections.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd)
    {
        QByteArray pending;
        char buf[8192];
        bool keepAlive = true;
        while (keepAlive) {
            int end;
            while ((end = int(pending.indexOf("\r\n\r\n"))) < 0) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) {
                    keepAlive = false;
                    break;
                }
                pending.append(buf, int(n));
                if (pending.startsWith('\x16')) { // a TLS handshake: this server speaks plain HTTP only
                    keepAlive = false;
                    break;
                }
            }
            if (!keepAlive)
                break;
            const QByteArray head = pending.left(end);
            // With "GET /a HTTP/1.1" and "Host: x" as the head, end is 24 and 28 bytes go; what
            // follows stays for the next request.
            pending.remove(0, end + 4);
            const QList<QByteArray> lines = head.split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            const QByteArray lower = head.toLower();
            // HTTP/1.1 connections stay open unless told to close, HTTP/1.0 ones only when asked
            // to.
            keepAlive = !lower.contains("connection: close")
                        && (first.value(2) != "HTTP/1.0" || lower.contains("connection: keep-alive"));
            ++m_requests;
            const Reply reply = m_handler(first.value(1));
            if (reply.delayMs > 0) {
                std::unique_lock<std::mutex> lock(m_mutex);
                // The wait lets go of the mutex while it sleeps; the predicate also catches a stop
                // that came before the wait began.
                m_wake.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return m_stopping; });
                if (m_stopping)
                    break;
            }
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: " + reply.type
                             + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            if (!reply.location.isEmpty())
                out += "Location: " + reply.location + "\r\n";
            if (!reply.lastModified.isEmpty())
                out += "Last-Modified: " + reply.lastModified + "\r\n";
            out += reply.headers;
            out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
            // A HEAD reply keeps the length of the body it leaves out.
            if (first.value(0) != "HEAD")
                out += reply.body;
            for (qsizetype sent = 0; sent < out.size();) {
                // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
                // that has gone into an error instead of a SIGPIPE, which would by default end the
                // process.
                const ssize_t n = ::send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
                if (n <= 0) {
                    keepAlive = false;
                    break;
                }
                sent += n;
            }
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Both steps happen under one lock: once closed, the number may be reused, and Stop must
        // not find the old entry.
        m_open.erase(fd);
        ::close(fd);
        m_finished.insert(std::this_thread::get_id());
    }

    Handler m_handler;
    int m_listen = -1;
    int m_port = 0;
    QByteArray m_address;
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::set<int> m_open;
    std::set<std::thread::id> m_finished;
    std::thread m_acceptor;
    std::list<std::thread> m_connections;
};
}
