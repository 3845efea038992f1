#include "links/sio_ports.h"
#include "links/line_settings.h"
#include "links/port_binding.h"
#include <climits>

namespace {
// Bytes QSerialPort holds for a port nobody reads; the rest waits in the driver.
constexpr qint64 ReadBufferLimit = 1 << 16;
}

SioPorts::SioPorts(const PortBinding &binding, QObject *parent) : QObject(parent), binding_(binding)
{
}

SioPorts::~SioPorts()
{
    const QList<int> ports = open_.keys();
    for (int port : ports)
        release(port);
}

int SioPorts::open(int port)
{
    if (isOpen(port))
        return Sio::Ok;
    const QString path = port >= 1 && port <= PortBinding::MaxPorts ? binding_.path(port) : QString();
    paths_.insert(port, path);
    if (path.isEmpty()) {
        openErrors_.insert(port, QSerialPort::DeviceNotFoundError);
        return Sio::OpenFail;
    }
    auto *device = new QSerialPort(path, this);
    device->setReadBufferSize(ReadBufferLimit);
    if (!device->open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = device->error();
        openErrors_.insert(port, error);
        delete device;
        switch (error) {
        case QSerialPort::DeviceNotFoundError:
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            return Sio::OpenFail;
        default:
            return Sio::BadPort;
        }
    }
    openErrors_.insert(port, QSerialPort::NoError);
    open_.insert(port, device);
    stop15_.insert(port, false);
    connect(device, &QSerialPort::readyRead, this, [this, port] { emit readyRead(port); });
    // A removed adapter reports a resource error; a pseudo-terminal whose far end
    // closed reports a read error on every turn of the event loop. Either way the
    // port is dead: close it rather than spin.
    connect(device, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError e) {
        if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && isOpen(port)) {
            release(port);
            emit lost(port);
        }
    });
    return Sio::Ok;
}

int SioPorts::ioctl(int port, int baudCode, int mode)
{
    QSerialPort *device = open_.value(port);
    if (!device)
        return Sio::BadPort;
    const qint32 rate = Line::BaudRateForCode(baudCode);
    if (rate <= 0)
        return Sio::BadParm;
    bool ok = device->setBaudRate(rate);
    ok = device->setDataBits(Line::DataBitsForMode(mode)) && ok;
    ok = device->setParity(Line::ParityForMode(mode)) && ok;
    ok = device->setFlowControl(QSerialPort::NoFlowControl) && ok;
    bool stop15 = false;
#ifdef Q_OS_WIN
    // Only the Windows serial driver has a setting of its own for one and a half
    // stop bits; termios has none, and QSerialPort would quietly give one there.
    if (mode & Line::StopBits15Flag) {
        stop15 = device->setStopBits(QSerialPort::OneAndHalfStop);
        if (!stop15)
            device->clearError();
    }
#endif
    if (!stop15)
        ok = device->setStopBits(Line::StopBitsForMode(mode)) && ok;
    stop15_.insert(port, stop15);
    return ok ? Sio::Ok : Sio::Win32Fail;
}

int SioPorts::close(int port)
{
    if (!isOpen(port))
        return Sio::BadPort;
    release(port);
    return Sio::Ok;
}

int SioPorts::write(int port, const QByteArray &bytes)
{
    QSerialPort *device = open_.value(port);
    if (!device)
        return Sio::BadPort;
    if (bytes.isEmpty())
        return Sio::BadParm;
    const qint64 n = device->write(bytes);
    if (n < 0)
        return Sio::Fail;
    return int(qMin<qint64>(n, INT_MAX));
}

int SioPorts::iqueue(int port) const
{
    const QSerialPort *device = open_.value(port);
    if (!device)
        return Sio::BadPort;
    return int(qMin<qint64>(device->bytesAvailable(), INT_MAX));
}

int SioPorts::read(int port, char *buffer, int length)
{
    QSerialPort *device = open_.value(port);
    if (!device)
        return Sio::BadPort;
    if (!buffer || length <= 0)
        return Sio::BadParm;
    const qint64 n = device->read(buffer, length);
    return n < 0 ? Sio::Fail : int(n);
}

// Closed at once; deleted later, since this may run inside the device's own signal.
void SioPorts::release(int port)
{
    QSerialPort *device = open_.take(port);
    if (!device)
        return;
    device->disconnect(this);
    device->close();
    device->deleteLater();
}
