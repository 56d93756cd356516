/*
 * A signal handler and the Qt event loop meet in a process-wide socket pair: the handler writes
 * one byte into end 0, and the notifier watching end 1 calls OnReadable, which emits `received`
 * for it. The constructor installs the handlers last and the destructor resets them first, so they
 * are in place only while the pair is open.
 */
#include "platform/terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pair[2] = {-1, -1};

// Runs in the signal's context: only async-signal-safe calls.
extern "C" void OnTerminationSignal(int number)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (g_pair[0] >= 0) {
        const ssize_t written = ::write(g_pair[0], &byte, 1);
        (void)written;
    }
    errno = saved;
}
}

CTerminationSignals::CTerminationSignals(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent), m_signals(signalNumbers)
{
    // A second object finds the pair open and stays inert: m_installed remains false, so its
    // destructor leaves the first one's handlers and sockets alone.
    if (g_pair[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
        return;
    // A full pair must never block the handler; the signal that did not fit is one
    // of many that all mean the same.
    ::fcntl(g_pair[0], F_SETFL, ::fcntl(g_pair[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pair[1], F_SETFL, ::fcntl(g_pair[1], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : m_signals)
        ::sigaction(number, &action, nullptr);
    m_installed = true;
}

CTerminationSignals::~CTerminationSignals()
{
    if (!m_installed)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int number : m_signals)
        ::sigaction(number, &action, nullptr);
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
}

void CTerminationSignals::OnReadable()
{
    unsigned char bytes[16];
    // An empty pair gives -1 and nothing is emitted; bytes beyond the first 16 stay readable and
    // activate the notifier again.
    const ssize_t n = ::read(g_pair[1], bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i)
        emit received(bytes[i]);
}
