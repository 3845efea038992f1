/*
 * Creates a pseudo-terminal pair and moves bytes between its master end and the Transport
 * interface without blocking. open must succeed before send moves anything. Reads arrive through a
 * notifier on the master and are emitted as received. Writes are queued in outgoing_ and flushed
 * as far as the master takes them, with a second notifier enabled only while bytes remain.
 */
#include "pty_transport.h"
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyTransport::PtyTransport(QObject *parent) : Transport(parent)
{
}

PtyTransport::~PtyTransport()
{
    // A failed open leaves the descriptors it already opened set, and they are closed here too.
    if (!linkPath_.isEmpty())
        QFile::remove(linkPath_);
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool PtyTransport::open(QString *error)
{
    // Non-blocking, so readMaster and writeMaster can loop until the kernel reports nothing more.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    char name[128] = {};
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        *error = QStringLiteral("cannot name the pseudo-terminal");
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(slavePath_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    termios raw = {};
    // If the attributes cannot be read the end is left as it is rather than failing open.
    if (::tcgetattr(slave_, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyTransport::readMaster);
    writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
    // Enabled only when a write could not finish, since a writable master would otherwise wake it
    // without pause.
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PtyTransport::writeMaster);
    return true;
}

bool PtyTransport::makeLink(const QString &linkPath, QString *error)
{
    const QFileInfo existing(linkPath);
    if (existing.isSymLink()) {
        QFile::remove(linkPath);
    } else if (existing.exists()) {
        *error = QStringLiteral("%1 exists and is not a symbolic link; not replaced").arg(linkPath);
        return false;
    }
    if (!QFile::link(slavePath_, linkPath)) {
        *error = QStringLiteral("cannot create the link %1").arg(linkPath);
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

bool PtyTransport::send(const QByteArray &bytes)
{
    if (master_ < 0)
        return false;
    // True means queued, not sent: what the master cannot take now stays in outgoing_.
    outgoing_.append(bytes);
    writeMaster();
    return true;
}

void PtyTransport::readMaster()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            emit received(QByteArray(buffer, int(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EIO) {
            // No end open on the other side: look again a little later instead of spinning.
            readNotifier_->setEnabled(false);
            QTimer::singleShot(100, this, [this] { readNotifier_->setEnabled(true); });
        }
        break; // EAGAIN: all read
    }
}

void PtyTransport::writeMaster()
{
    while (!outgoing_.isEmpty()) {
        // A partial write removes only what was taken, and the loop tries again with the rest.
        const ssize_t n = ::write(master_, outgoing_.constData(), size_t(outgoing_.size()));
        if (n > 0) {
            outgoing_.remove(0, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // full: wait until the master can take more
    }
    writeNotifier_->setEnabled(!outgoing_.isEmpty());
}
