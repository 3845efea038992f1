// dtu-sim on the network paths gathers a request that arrives in two reads, as the
// tool gathers replies: over WiFi (the tool connects to it) and as the client of a
// relay (played here by a plain TCP server on loopback).
#include "protocol/comm_fun.h"
#include "sim_process.h"
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {
const QByteArray DeviceId = "05597955001";

// A8 81 ID zone code flag check: the addressed request to read the IO inputs.
QByteArray readInputs()
{
    QByteArray f = QByteArray("\xA8\x81", 2) + DeviceId + "0001" + char(0x06) + char(0x01);
    return f + char(TCommFun::SumCheckByte(f));
}

// Bytes from the socket until `count` have come or the wait is over.
QByteArray receive(QTcpSocket &socket, int count, int waitMs)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < waitMs) {
        socket.waitForReadyRead(50);
        got += socket.readAll();
    }
    return got;
}
}

class TestSimRequests : public QObject {
    Q_OBJECT
private slots:
    void requestSplitAcrossReads_data();
    void requestSplitAcrossReads();
};

void TestSimRequests::requestSplitAcrossReads_data()
{
    QTest::addColumn<bool>("relay");
    QTest::addColumn<int>("cut"); // bytes in the first read
    QTest::newRow("WiFi, cut in the head") << false << 5;
    QTest::newRow("WiFi, cut before the check byte") << false << 19;
    QTest::newRow("relay, cut in the head") << true << 7;
    QTest::newRow("relay, cut before the check byte") << true << 19;
}

void TestSimRequests::requestSplitAcrossReads()
{
    QFETCH(bool, relay);
    QFETCH(int, cut);
    QTcpServer relayServer;
    std::unique_ptr<SimProcess> sim;
    QTcpSocket client;
    QTcpSocket *socket = &client;
    if (relay) {
        QVERIFY(relayServer.listen(QHostAddress::LocalHost, 0));
        sim = std::make_unique<SimProcess>(QStringList{"--relay", QStringLiteral("127.0.0.1:%1").arg(relayServer.serverPort()),
                                                       "--id", QString::fromLatin1(DeviceId)});
        QVERIFY2(sim->errorText().isEmpty(), qPrintable(sim->errorText()));
        QVERIFY(relayServer.waitForNewConnection(5000));
        socket = relayServer.nextPendingConnection();
        QVERIFY(socket);
        receive(*socket, 1 << 16, 300); // its heartbeat
    } else {
        sim = std::make_unique<SimProcess>(QStringList{"--wifi-port", "0", "--id", QString::fromLatin1(DeviceId)});
        QVERIFY2(sim->errorText().isEmpty(), qPrintable(sim->errorText()));
        client.connectToHost(QHostAddress::LocalHost, quint16(sim->path().toUInt()));
        QVERIFY(client.waitForConnected(5000));
    }

    const QByteArray request = readInputs();
    socket->write(request.left(cut));
    QVERIFY(socket->waitForBytesWritten(2000));
    // Far longer than any read takes to arrive, far shorter than the simulator's
    // wait for the rest of a frame.
    QCOMPARE(receive(*socket, 1, 400), QByteArray());
    socket->write(request.mid(cut));
    const QByteArray reply = receive(*socket, 22, 5000);
    QCOMPARE(reply.size(), 22);
    QCOMPARE(reply.left(2), QByteArray("\xA8\x81", 2));
    QCOMPARE(quint8(reply.at(17)), quint8(0x07));
}

QTEST_GUILESS_MAIN(TestSimRequests)
#include "test_sim_requests.moc"
