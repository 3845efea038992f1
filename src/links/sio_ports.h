#pragma once
// The port layer: the sio calls of the serial library the tool was built around,
// with the same meanings (0 or a count = success, negative = the codes below),
// over QSerialPort. Ports are numbered 1..36 and opened by the path their
// PortBinding gives. Incoming bytes are announced by readyRead(port).
#include <QHash>
#include <QObject>
#include <QSerialPort>

class PortBinding;

namespace Sio {
enum Code : int {
    Ok = 0,
    BadPort = -1,        // port not open (or, from open, a hardware fault)
    OutControl = -2,
    NoData = -4,
    OpenFail = -5,       // no such port, in use, or no permission
    RtsByHw = -6,
    BadParm = -7,
    Win32Fail = -8,      // the system refused a call
    BoardNotSupport = -9,
    Fail = -10,
    AbortWrite = -11,
    WriteTimeout = -12,
};
}

class SioPorts : public QObject {
    Q_OBJECT
public:
    explicit SioPorts(const PortBinding &binding, QObject *parent = nullptr);
    ~SioPorts() override;

    int open(int port);
    // baudCode and mode as in line_settings.h.
    int ioctl(int port, int baudCode, int mode);
    int close(int port);
    // The count written, or a negative code.
    int write(int port, const QByteArray &bytes);
    // Bytes waiting to be read, or a negative code.
    int iqueue(int port) const;
    // The count read into buffer (at most length), or a negative code.
    int read(int port, char *buffer, int length);

    bool isOpen(int port) const { return open_.contains(port); }
    // The path of the last open attempt of port and how it failed.
    QString path(int port) const { return paths_.value(port); }
    QSerialPort::SerialPortError lastOpenError(int port) const
    { return openErrors_.value(port, QSerialPort::NoError); }
    // What the last ioctl gave the line: true when it runs one and a half stop bits.
    bool stopBits15Applied(int port) const { return stop15_.value(port, false); }
    // The open device, for inspection; nullptr when closed.
    const QSerialPort *device(int port) const { return open_.value(port); }

signals:
    void readyRead(int port);
    // The device went away (adapter unplugged, far end closed); the port is closed.
    void lost(int port);

private:
    void release(int port);

    const PortBinding &binding_;
    QHash<int, QSerialPort *> open_;
    QHash<int, QString> paths_;
    QHash<int, QSerialPort::SerialPortError> openErrors_;
    QHash<int, bool> stop15_;
};
