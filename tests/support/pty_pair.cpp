/*
 * Opens a pseudo-terminal pair, puts the slave end in raw mode so bytes pass through unchanged,
 * and makes the master non-blocking so reads take only what is already pending.
 */
#include "pty_pair.h"
#include "platform/fd_io.h"
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[128] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        // Both descriptors at -1 is what isValid() reports as a failed pair.
        master_ = slave_ = -1;
        return;
    }
    path_ = QString::fromLocal8Bit(name);
    termios raw = {};
    if (::tcgetattr(slave_, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

void PtyPair::vanish()
{
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    // Resetting to -1 keeps the destructor from closing the same descriptors a second time.
    slave_ = master_ = -1;
}

bool PtyPair::write(const QByteArray &bytes)
{
    return WriteAll(master_, bytes);
}

QByteArray PtyPair::readAvailable()
{
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, int(n));
            continue;
        }
        // EINTR retries the read; EAGAIN from the non-blocking master, end of file or any other
        // error ends the loop with what was gathered so far.
        if (n < 0 && errno == EINTR)
            continue;
        return out;
    }
}
