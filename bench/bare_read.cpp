// The floor of `dtuctl read`: the least a Qt program with the tool's libraries
// does for a read. It opens the port at 115200 8N1, sends the read request
// 7B 94 00 00 7C and ends when the 0x91 reply is whole by its length field.
// Built by the benchmark script, with the compiler and Qt of the build.
#include <QCoreApplication>
#include <QSerialPort>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QSerialPort port(QString::fromLocal8Bit(argv[1]));
    port.setBaudRate(115200);
    if (!port.open(QIODevice::ReadWrite))
        return 1;
    QByteArray got;
    QObject::connect(&port, &QSerialPort::readyRead, &app, [&] {
        got += port.readAll();
        if (got.size() >= 4 && got.size() >= 5 + (uchar(got[2]) << 8 | uchar(got[3])))
            QCoreApplication::exit(0);
    });
    port.write(QByteArray::fromHex("7B9400007C"));
    return app.exec();
}
