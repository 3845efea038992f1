#pragma once
// Where the simulated device meets the tool: a byte pipe. Bytes from the tool
// arrive by received(); send() queues bytes for the tool.
#include <QByteArray>
#include <QObject>

class Transport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool send(const QByteArray &bytes) = 0;

signals:
    void received(const QByteArray &bytes);
};
