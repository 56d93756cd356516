// Polls a loopback port as another local user would: connects again and again, from
// before the port opens until its standard input ends, sends an HTTP request on every
// connection it gets and counts the connections and the answers. Prints
// "ready" once polling, then at the end "tries N refused R connected C answered A".
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<unsigned short>(std::atoi(argv[1])));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
    long tries = 0, refused = 0, connected = 0, answered = 0;
    std::printf("ready\n");
    std::fflush(stdout);
    const time_t limit = std::time(nullptr) + 300;
    for (;;) {
        char c = 0;
        const ssize_t in = ::read(0, &c, 1);
        if (in == 0 || (in < 0 && errno != EAGAIN) || std::time(nullptr) > limit)
            break;
        ++tries;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return 3;
        bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0;
        if (!up && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t n = sizeof(error);
            up = ::poll(&p, 1, 20) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n) == 0 && error == 0;
            if (!up && error == ECONNREFUSED)
                ++refused;
        } else if (!up && errno == ECONNREFUSED) {
            ++refused;
        }
        if (up) {
            ++connected;
            const char request[] = "GET /json/version HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            if (::write(fd, request, sizeof(request) - 1) > 0) {
                pollfd p{fd, POLLIN, 0};
                char reply[256];
                if (::poll(&p, 1, 3000) == 1 && ::read(fd, reply, sizeof(reply)) > 0)
                    ++answered;
            }
        } else {
            ::usleep(200);
        }
        ::close(fd);
    }
    std::printf("tries %ld refused %ld connected %ld answered %ld\n", tries, refused, connected, answered);
    return 0;
}
