/*
 * Wraps a QSerialPort as a Transport: every read is emitted as received, and send is true only
 * when the whole buffer was taken.
 */
#include "port_transport.h"

PortTransport::PortTransport(QObject *parent) : Transport(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, [this] { emit received(port_.readAll()); });
}

bool PortTransport::open(const QString &path, qint32 baudRate, QString *error)
{
    port_.setPortName(path);
    if (!port_.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, port_.errorString());
        return false;
    }
    port_.setBaudRate(baudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

bool PortTransport::send(const QByteArray &bytes)
{
    return port_.write(bytes) == bytes.size();
}
