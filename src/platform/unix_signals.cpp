/*
 * Turns SIGTERM, SIGINT and SIGHUP into terminationRequested: the handler writes the signal number
 * as one byte to a socket pair, and a notifier on the read end emits it from the event loop.
 */
#include "platform/unix_signals.h"
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

void onSignal(int number)
{
    const unsigned char b = static_cast<unsigned char>(number);
    // The non-blocking write end makes a full buffer drop the byte instead of stalling the
    // handler.
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &b, 1);
}
} // namespace

UnixSignals::UnixSignals(QObject *parent) : QObject(parent)
{
    // The pair is made once per process and reused by later instances; if it fails, no handlers
    // are installed.
    if (pipeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0)
        return;
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignals::readSignal);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &sa, nullptr);
}

UnixSignals::~UnixSignals()
{
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::signal(number, SIG_DFL);
}

void UnixSignals::readSignal()
{
    unsigned char b = 0;
    if (::read(pipeFds[0], &b, 1) == 1)
        emit terminationRequested(int(b));
}
