/*
 * Links the numbered serial ports of SioPorts to the user and to reply assembly. Each wrapper
 * makes one sio call and passes its code to show(), which shows the matching message through the
 * Presenter. Reading follows only comPort_: that port's readyRead, or the zero-interval
 * drainLater_ after an open or a port switch, runs drain(), which hands the assembler one chunk at
 * a time; the assembler's signals and a lost port go out unchanged as this object's signals.
 */
#include "links/serial_link.h"
#include "links/line_settings.h"
#include "platform/presenter.h"
#include "protocol/comm_fun.h"

SerialLink::SerialLink(Presenter &presenter, QObject *parent)
    : QObject(parent), presenter_(presenter), ports_(binding_)
{
    // Interval 0: the drain runs on the next turn of the event loop, not inside the caller.
    drainLater_.setSingleShot(true);
    drainLater_.setInterval(0);
    connect(&drainLater_, &QTimer::timeout, this, &SerialLink::drain);
    // Data on any other open port stays queued until that port becomes comPort_.
    connect(&ports_, &SioPorts::readyRead, this, [this](int port) {
        if (port == comPort_)
            drain();
    });
    connect(&ports_, &SioPorts::lost, this, &SerialLink::portLost);
    connect(&assembler_, &ReplyAssembler::replyReady, this, &SerialLink::replyReceived);
    connect(&assembler_, &ReplyAssembler::replyIncomplete, this, &SerialLink::replyIncomplete);
    connect(&assembler_, &ReplyAssembler::noiseDropped, this, &SerialLink::noiseDropped);
}

void SerialLink::show(SioCall call, int code, const QString &extra)
{
    const SioMessage m = SioMessageFor(call, code);
    // Codes without a row, Ok among them, show nothing.
    if (m.text.isEmpty())
        return;
    presenter_.message(m.box, extra.isEmpty() ? m.text : m.text + QLatin1Char('\n') + extra);
}

bool SerialLink::SerialOpen(int port)
{
    const int code = ports_.open(port);
    // ports_.open also reports Ok for a port that is already open.
    if (code == Sio::Ok) {
        if (port == comPort_) {
            assembler_.reset(); // half a reply from before belongs to nothing now
            // Reads whatever already waits without waiting for the next readyRead.
            drainLater_.start();
        }
        return true;
    }
    QString extra;
    if (ports_.lastOpenError(port) == QSerialPort::PermissionError)
        extra = PermissionHint(ports_.path(port), chinese_);
    show(SioCall::Open, code, extra);
    return false;
}

void SerialLink::SerialIoctl(int port, int baudCode, int parityCode, int stopBitsCode, int dataBitsCode)
{
    // The three line codes are merged into one mode by OR, as SioPorts::ioctl takes them.
    show(SioCall::Ioctl, ports_.ioctl(port, baudCode, dataBitsCode | stopBitsCode | parityCode));
}

bool SerialLink::SerialClose(int port)
{
    const int code = ports_.close(port);
    show(SioCall::Close, code);
    return code == Sio::Ok;
}

bool SerialLink::SerialWrite(int port, const QByteArray &bytes)
{
    const int code = ports_.write(port, bytes);
    if (code >= 0)
        return true;
    show(SioCall::Write, code);
    return false;
}

QByteArray SerialLink::SerialRead(int port)
{
    const int waiting = ports_.iqueue(port);
    if (waiting <= 0)
        return {};
    // Example: with 3000 bytes waiting, one read takes 1025 and the other 1975 stay queued.
    QByteArray buffer(qMin(waiting, int(ReadChunk)), Qt::Uninitialized);
    const int n = ports_.read(port, buffer.data(), int(buffer.size()));
    if (n <= 0)
        return {};
    buffer.truncate(n);
    return buffer;
}

void SerialLink::setComPort(int port)
{
    comPort_ = port;
    if (ports_.isOpen(port))
        drainLater_.start();
}

bool SerialLink::send(const QByteArray &frame)
{
    const bool ok = SerialWrite(comPort_, frame);
    if (ok && showCodes_)
        presenter_.log(QStringLiteral("Send:") + QString::fromLatin1(TCommFun::BytesToHex(frame, true)));
    return ok;
}

bool SerialLink::open(int comPort, int baudIndex)
{
    // Set first, so SerialOpen sees port == comPort_ and clears the assembler.
    setComPort(comPort);
    if (!SerialOpen(comPort))
        return false;
    const QList<Line::BaudRow> &bauds = Line::BaudRates();
    // An index outside the list falls back to the default entry.
    const int baud = baudIndex >= 0 && baudIndex < bauds.size() ? bauds.at(baudIndex).code
                                                                : bauds.at(Line::DefaultBaudIndex).code;
    SerialIoctl(comPort, baud, Line::ParityCode(QStringLiteral("NONE")), Line::StopBitsCode(QStringLiteral("1")),
                Line::DataBitsCode(QStringLiteral("8")));
    return true;
}

// One read of at most ReadChunk bytes a turn of the event loop; what is left is
// read on the next turn, so a flood neither blocks the window nor is lost.
void SerialLink::drain()
{
    const QByteArray bytes = SerialRead(comPort_);
    assembler_.append(bytes);
    // Rescheduled only after a read that gave bytes, so a queue that reports bytes but yields none
    // does not loop through the timer.
    if (!bytes.isEmpty() && ports_.iqueue(comPort_) > 0)
        drainLater_.start();
}
