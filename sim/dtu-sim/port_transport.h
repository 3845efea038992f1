#pragma once
// An existing serial port (a USB adapter wired to the tool's port, or one end of
// a pair made by another program), opened at a given baud rate, no parity, 8 data
// bits, 1 stop bit.
#include "transport.h"
#include <QSerialPort>

class PortTransport : public Transport {
    Q_OBJECT
public:
    explicit PortTransport(QObject *parent = nullptr);
    bool open(const QString &path, qint32 baudRate, QString *error);
    bool send(const QByteArray &bytes) override;

private:
    QSerialPort port_;
};
