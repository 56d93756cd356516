#include "browser/debugport.h"

#include <atomic>

#include <arpa/inet.h>
#include <linux/filter.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace debugport {
namespace {
std::atomic<quint32> guarded{0}; // debug port << 16 | client port; 0 while unguarded

bool Attach(int fd, sock_filter* code, unsigned short length)
{
    sock_fprog program{length, code};
    return ::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof(program)) == 0;
}
}

int BindClient(quint16& clientPort)
{
    clientPort = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // No SO_REUSEADDR: while this socket lives, no other socket can take its address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    clientPort = ntohs(address.sin_port);
    return fd;
}

bool AdmitOnly(int fd, quint16 clientPort)
{
    // A stream socket's filter sees the packet from its TCP header on; the IP header
    // is reached through the network-header offset. Any 127.x.y.z can be a source on
    // the loopback device, so the address is checked as well as the port.
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, quint32(SKF_NET_OFF + 12)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, INADDR_LOOPBACK, 0, 3),
        BPF_STMT(BPF_LD | BPF_H | BPF_ABS, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, clientPort, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, 0xffffffffu),
        BPF_STMT(BPF_RET | BPF_K, 0),
    };
    return clientPort != 0 && Attach(fd, code, sizeof(code) / sizeof(code[0]));
}

bool AdmitNone(int fd)
{
    sock_filter code[] = {BPF_STMT(BPF_RET | BPF_K, 0)};
    if (!Attach(fd, code, 1))
        return false;
    int lock = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_LOCK_FILTER, &lock, sizeof(lock));
    return true;
}

void Guard(quint16 debugPort, quint16 clientPort)
{
    // Without a client address the port is refused outright.
    guarded = debugPort ? quint32(debugPort) << 16 | clientPort : 0;
}

bool BeforeListen(int fd)
{
    const quint32 g = guarded;
    if (g == 0)
        return true;
    sockaddr_storage local{};
    socklen_t length = sizeof(local);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return true;
    quint16 port = 0;
    if (local.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
    else if (local.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
    else
        return true;
    if (port != quint16(g >> 16))
        return true;
    // The filter reads an IPv4 header: the debugging port is never opened over IPv6.
    return local.ss_family == AF_INET && AdmitOnly(fd, quint16(g & 0xffff));
}

}
