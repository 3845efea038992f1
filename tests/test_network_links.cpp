// The relay and WiFi links against loopback servers of the test's own: the
// non-blocking connect with its send queue, the paced reconnect, the relay
// messages as they reach the server, and the read path (answers, stripping).
#include "app/comm_log.h"
#include "app/network_session.h"
#include "links/tcp_link.h"
#include "protocol/comm_fun.h"
#include "protocol/relay_messages.h"
#include "recording_presenter.h"
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <limits>
#include <memory>

namespace {
// Tests the TCP relay and WiFi links, the UDP path and the network session's receive and display
// logic against loopback sockets the test opens itself, with no child programs. Server accepts
// connections, keeps the first socket and collects what arrives on it; deadPort yields a port with
// no listener; answer builds a relay answer frame with its sum byte; Tool holds a session set for
// loopback with a NetworkSession that writes into a communication-window form. Each test drives a
// TcpLink or the session and then runs the event loop, through qWaitFor or signal spies, until
// bytes, signals or status texts appear. bytes turns a hex string into raw bytes.
QByteArray bytes(const char *hex) { return TCommFun::HexToBytes(QByteArray(hex)); }

// A loopback server that keeps its first connection and what arrives on it.
struct Server {
    QTcpServer server;
    // Only the first accepted socket is kept and read; later ones are counted and left to the
    // server, their parent.
    QTcpSocket *peer = nullptr;
    QByteArray got;
    // Counts every accepted connection, so a test can prove none arrived.
    int connections = 0;

    Server()
    {
        // Port 0 lets the system pick a free port.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                ++connections;
                if (!peer) {
                    peer = s;
                    QObject::connect(s, &QTcpSocket::readyRead, [this, s] { got += s->readAll(); });
                }
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    // True once at least size bytes arrived; more also passes, so tests compare got afterwards.
    bool waitFor(int size, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return got.size() >= size; }, ms);
    }
};

// A port on which nobody listens.
quint16 deadPort()
{
    // The server is closed when s leaves scope, so the port returned was just free and now has no
    // listener; nothing reserves it.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Head A8 80, the ID and zone as given, a kind byte, a state byte and the sum of all bytes before
// it; an 11-digit ID and 4-digit zone make 2+11+4+2+1 = 20 bytes. The tests use kind 0x03 for a
// heartbeat answer and 0x05 for an online-check answer.
QByteArray answer(const QByteArray &id, const QByteArray &zone, quint8 kind, quint8 state)
{
    QByteArray a = QByteArray("\xA8\x80", 2) + id + zone;
    a.append(char(kind)).append(char(state));
    return a.append(TCommFun::SumCheckByte(a));
}

// ctx is declared after its three parts and net after ctx, since each takes the earlier members by
// reference. The network session is not started here; tests that need the link up call start
// themselves.
struct Tool {
    Session session;
    MemoryForm form;
    MemoryForm comm; // the communication window
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    NetworkSession net{ctx};

    Tool()
    {
        session.UiLanguage = QStringLiteral("EN");
        session.ConfigPath = QStringLiteral("Network");
        session.LocalId = QStringLiteral("13800000001");
        session.LocalZone = QStringLiteral("0571");
        session.TargetId = QStringLiteral("05597955001");
        session.ServerIp1 = QStringLiteral("127.0.0.1");
        // Without this the session's texts have no Memo1 to go to.
        net.setCommForm(&comm);
    }
};
} // namespace

class TestNetworkLinks : public QObject {
    Q_OBJECT
private slots:
    void sendOnClosedLinkGoesOutOnConnect();
    void sendWithoutEndpointFails();
    void deadServerIsRetriedWithBackoff();
    void restartedServerIsFoundAgain();
    void relayMessagesOnTheWire_data();
    void relayMessagesOnTheWire();
    void udpSendsADatagram();
    void relayEventsShowTheirTexts();
    void readPath_data();
    void readPath();
    void onlineStateLine_data();
    void onlineStateLine();
    void commLogIsEmptiedPastHundredLines();
    void timerPeriods_data();
    void timerPeriods();
    void portsBeyondTheRange_data();
    void portsBeyondTheRange();
    void wifiFramesGoOutAsTheyAre();
    void sendsWaitBoundedForAConnection();
    void udpAnswersAreReceived();
};

void TestNetworkLinks::sendOnClosedLinkGoesOutOnConnect()
{
    Server server;
    TcpLink link;
    link.setEndpoint(QStringLiteral("127.0.0.1"), server.port());
    QVERIFY(!link.isOpen());
    // A send on a closed link returns true, queues the bytes and starts the connect.
    QVERIFY(link.send("first"));
    QVERIFY(link.send("second"));
    // Both sends are still queued because the event loop has not run yet.
    QCOMPARE(link.queuedCount(), 2);
    // 11 bytes are "first" and "second" in the order sent.
    QVERIFY(server.waitFor(11));
    QCOMPARE(server.got, QByteArray("firstsecond"));
    QVERIFY(link.isOpen());
    QVERIFY(link.send("third"));
    // 16 bytes: the earlier 11 plus "third", which goes out directly on the open link.
    QVERIFY(server.waitFor(16));
}

void TestNetworkLinks::sendWithoutEndpointFails()
{
    TcpLink link;
    QVERIFY(!link.send("x"));
    // An empty host counts as no endpoint, whatever the port.
    link.setEndpoint(QString(), 5000);
    QVERIFY(!link.open());
}

// A refused connection reports the lost send; the next attempts wait for the pace,
// doubling up to the ceiling, instead of spinning; a close ends them.
void TestNetworkLinks::deadServerIsRetriedWithBackoff()
{
    TcpLink link;
    // Pace 100 ms and ceiling 400 ms keep the retry series short enough to watch.
    link.setRetryPaceMs(100);
    link.setRetryCeilingMs(400);
    link.setEndpoint(QStringLiteral("127.0.0.1"), deadPort());
    QSignalSpy failed(&link, &TcpLink::failed);
    QSignalSpy lost(&link, &TcpLink::sendFailed);
    QSignalSpy retries(&link, &TcpLink::retryScheduled);
    QVERIFY(link.send("hello"));
    QVERIFY(failed.wait(3000));
    QCOMPARE(lost.size(), 1);
    // sendFailed carries how many queued sends were dropped: the one "hello".
    QCOMPARE(lost.first().first().toInt(), 1);
    QVERIFY(QTest::qWaitFor([&] { return retries.size() >= 5; }, 5000));
    QList<int> waits;
    for (const QList<QVariant> &r : retries)
        waits << r.first().toInt();
    // Each wait doubles from the pace, 100 then 200 then 400, and then stays at the 400 ceiling.
    QCOMPARE(waits.mid(0, 5), (QList<int>{100, 200, 400, 400, 400}));
    // Each refused attempt emits failed once and schedules one retry.
    QCOMPARE(failed.size(), retries.size());
    link.close();
    const int after = int(failed.size());
    // 700 ms is longer than the 400 ms ceiling, so a retry still pending after close would have
    // shown up.
    QTest::qWait(700);
    QCOMPARE(int(failed.size()), after);
}

// A server that goes away and comes back on the same port is found again; the
// connection that came up starts the next series of waits at the pace.
void TestNetworkLinks::restartedServerIsFoundAgain()
{
    // Held by pointer so reset can destroy the server in the middle of the test.
    auto server = std::make_unique<Server>();
    const quint16 port = server->port();
    TcpLink link;
    link.setRetryPaceMs(100);
    link.setRetryCeilingMs(400);
    link.setEndpoint(QStringLiteral("127.0.0.1"), port);
    QSignalSpy connectedSpy(&link, &TcpLink::connected);
    QSignalSpy retries(&link, &TcpLink::retryScheduled);
    QVERIFY(link.open());
    QVERIFY(connectedSpy.wait(3000));
    QVERIFY(QTest::qWaitFor([&] { return server->peer != nullptr; }, 3000));
    server.reset(); // killed: its connection and its listening socket go
    QVERIFY(QTest::qWaitFor([&] { return retries.size() >= 3; }, 5000));
    // A dropped connection starts a fresh series at the pace, 100 then 200.
    QCOMPARE(retries.at(0).first().toInt(), 100);
    QCOMPARE(retries.at(1).first().toInt(), 200);

    QTcpServer again;
    // The same port is taken again; this fails if something else grabbed it meanwhile.
    QVERIFY(again.listen(QHostAddress::LocalHost, port));
    QVERIFY(connectedSpy.wait(3000));
    QCOMPARE(connectedSpy.size(), 2);
    QVERIFY(QTest::qWaitFor([&] { return again.hasPendingConnections(); }, 3000));
    // Cleared before the accepted socket is closed, so the next retry seen belongs to the new
    // series.
    retries.clear();
    delete again.nextPendingConnection();
    QVERIFY(retries.wait(3000));
    // 100 rather than 800 or 400: the connection that came up reset the wait to the pace.
    QCOMPARE(retries.first().first().toInt(), 100);
    link.close();
}

void TestNetworkLinks::relayMessagesOnTheWire_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("rawSend");
    QTest::addColumn<QByteArray>("expected");

    // A8 80, 15 ASCII digits, 02 00, the sum of those 19 bytes.
    QByteArray heart = bytes("A880") + "138000000010571" + bytes("0200");
    heart.append(TCommFun::SumCheckByte(heart));
    // HeartData takes no data; the expected bytes are what the server must receive.
    QTest::newRow("heartbeat, 20 bytes") << "HeartData" << QByteArray() << 0 << heart;

    // Head A8 83, local ID, four fixed bytes, target ID and the sum byte: 2+11+4+11+1 = 29 bytes
    // in front of the payload.
    QByteArray header = bytes("A883") + "13800000001" + bytes("00000001") + "05597955001";
    header.append(TCommFun::SumCheckByte(header));
    QTest::newRow("online check wrapped") << "SendData" << QByteArray("CheckOnLine?") << 0 << header + "CheckOnLine?";
    // With raw send on, only the 12 payload bytes go out, with no header.
    QTest::newRow("online check, raw send: 12 bytes") << "SendData" << QByteArray("CheckOnLine?") << 1 << QByteArray("CheckOnLine?");
}

void TestNetworkLinks::relayMessagesOnTheWire()
{
    QFETCH(QString, word);
    QFETCH(QByteArray, data);
    QFETCH(int, rawSend);
    QFETCH(QByteArray, expected);
    Server server;
    Tool tool;
    tool.session.TcpPort = server.port();
    tool.session.RawSend = rawSend;
    // With ShowCodes on, the first log line is expected to be "Send:" and the hex of exactly the
    // bytes sent.
    tool.session.ShowCodes = true;
    if (word == QLatin1String("HeartData"))
        tool.net.HeartbeatTick(); // opens the closed link first
    else
        QVERIFY(tool.net.NetworkSend(word, data));
    // The wait is for the full expected length, so a short or long frame shows as a mismatch in
    // the comparison.
    QVERIFY(server.waitFor(int(expected.size())));
    QCOMPARE(server.got, expected);
    QCOMPARE(tool.presenter.logLines.value(0), QStringLiteral("Send:") + QString::fromLatin1(TCommFun::BytesToHex(expected, true)));
}

void TestNetworkLinks::udpSendsADatagram()
{
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    Tool tool;
    tool.session.NetProtocol = QStringLiteral("UDP");
    tool.session.UdpPort = receiver.localPort();
    QVERIFY(tool.net.NetworkSend(QStringLiteral("HeartData"), {}));
    QVERIFY(QTest::qWaitFor([&] { return receiver.hasPendingDatagrams(); }, 3000));
    // The UDP heartbeat carries the same bytes as the TCP one built from the local ID and zone.
    QCOMPARE(receiver.receiveDatagram().data(), BuildHeartData("13800000001", "0571"));
    // A port beyond 65535 is no port: a send failure, not a datagram to another port.
    tool.session.UdpPort = 65536 + receiver.localPort();
    QVERIFY(!tool.net.NetworkSend(QStringLiteral("HeartData"), {}));
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Send Error(UDP)!"));
    // 100 ms with no datagram shows the out-of-range port sent nothing.
    QTest::qWait(100);
    QVERIFY(!receiver.hasPendingDatagrams());
    // An empty host sends nothing.
    tool.session.ServerIp1.clear();
    QVERIFY(!tool.net.NetworkSend(QStringLiteral("HeartData"), {}));
}

void TestNetworkLinks::relayEventsShowTheirTexts()
{
    Server server;
    Tool tool;
    tool.session.TcpPort = server.port();
    tool.net.start();
    // The network session opens the relay link on start.
    QVERIFY(QTest::qWaitFor([&] { return tool.net.relayOpen(); }, 3000));
    QCOMPARE(tool.presenter.status(1), QStringLiteral("TCP Connected Successfully!(Server No.1)"));
    QCOMPARE(tool.comm.text("Memo1"), QStringLiteral("TCP Connected Successfully!"));
    // While connected, SpeedButton2 is disabled and SpeedButton5 enabled; a disconnect enables
    // SpeedButton2 again.
    QVERIFY(!tool.comm.enabled("SpeedButton2"));
    QVERIFY(tool.comm.enabled("SpeedButton5"));
    QVERIFY(QTest::qWaitFor([&] { return server.peer != nullptr; }, 3000));
    // Closed from the server side, as a relay dropping the tool would do.
    server.peer->disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return !tool.net.relayOpen(); }, 3000));
    // The link says when it tries again (the relay link's pace: 1 s), and does.
    QCOMPARE(tool.presenter.status(1), QStringLiteral("TCP disconnect! Reconnecting in 1 s"));
    QVERIFY(tool.comm.text("Memo1").endsWith(QStringLiteral("\nTCP disconnect!\nReconnecting in 1 s")));
    QVERIFY(tool.comm.enabled("SpeedButton2"));
    // The 1 s pace plus connect time fits well within 5 s.
    QVERIFY(QTest::qWaitFor([&] { return tool.net.relayOpen(); }, 5000));
    QCOMPARE(tool.presenter.status(1), QStringLiteral("TCP Connected Successfully!(Server No.1)"));

    // A dead server: the error texts, and the link keeps trying on its own.
    Tool dead;
    dead.session.TcpPort = deadPort();
    // Pace 200 ms shows in the text as "0.2 s".
    dead.net.relay().tcp().setRetryPaceMs(200);
    dead.net.start();
    QVERIFY(QTest::qWaitFor([&] {
        return dead.presenter.status(1) == QStringLiteral("Connect Error! Reconnecting in 0.2 s");
    }, 3000));
    // The memo's first line is the connect error itself.
    QCOMPARE(dead.comm.text("Memo1").split('\n').first(), QStringLiteral("TCP Connect Error!"));
    // At least two memo lines prove another attempt was made without the test asking.
    QVERIFY(QTest::qWaitFor([&] { return dead.comm.text("Memo1").count('\n') >= 1; }, 3000));
}

void TestNetworkLinks::readPath_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QList<QByteArray>>("dispatched"); // each whole reply, in order
    QTest::addColumn<QString>("status");

    // A heartbeat answer addressed to the local ID and zone, which the session consumes and does
    // not pass on.
    const QByteArray mine = answer("13800000001", "0571", 0x03, 0x00);
    // A device's 0xA0 write answer: 20 bytes with its sum check.
    QByteArray reply = QByteArray("\xA8\x81", 2) + "05597955001" + "0571" + QByteArray("\xA0\x01", 2);
    reply.append(TCommFun::SumCheckByte(reply));
    // Own answers are consumed: nothing reaches replyReceived, only the status changes.
    QTest::newRow("heartbeat answer") << mine << QList<QByteArray>{} << "Recieved Heartbeat answer from network(TCP)!";
    QTest::newRow("online-check answer") << answer("05597955001", "FFFF", 0x05, 0x01) << QList<QByteArray>{}
                                         << "Recieved Checkonline answer from network(TCP)!";
    const QByteArray other = answer("13800000002", "0571", 0x03, 0x00);
    QTest::newRow("answer for another ID is device data, left whole") << other << QList<QByteArray>{other}
                                                                     << "Recieved data from network(TCP)!";
    // Each message of a read is handled on its own, in order.
    QTest::newRow("two answers after a reply") << reply + mine + mine << QList<QByteArray>{reply}
                                               << "Recieved Heartbeat answer from network(TCP)!";
    QTest::newRow("another ID's answer between") << reply + other + mine << QList<QByteArray>{reply, other}
                                                 << "Recieved Heartbeat answer from network(TCP)!";
    // Here the reply comes last, so the status is the data text.
    QTest::newRow("answer then reply in one read") << mine + reply << QList<QByteArray>{reply}
                                                   << "Recieved data from network(TCP)!";
    // Data without a head ends at the quiet gap; in front of a head it is noise.
    QTest::newRow("raw data") << QByteArray("hello") << QList<QByteArray>{QByteArray("hello")}
                              << "Recieved data from network(TCP)!";
    // Bytes before a head are dropped, and the answer after them is still recognised.
    QTest::newRow("noise before an answer") << QByteArray("hello") + mine << QList<QByteArray>{}
                                            << "Recieved Heartbeat answer from network(TCP)!";
}

void TestNetworkLinks::readPath()
{
    QFETCH(QByteArray, received);
    QFETCH(QList<QByteArray>, dispatched);
    QFETCH(QString, status);
    Tool tool;
    QSignalSpy replies(&tool.net, &NetworkSession::replyReceived);
    // Bytes are fed straight into the receive path, with no socket involved.
    tool.net.RelayReceived(received);
    // Waiting for the assembler to empty also covers raw data, which leaves only after the quiet
    // gap.
    QTRY_COMPARE_WITH_TIMEOUT(tool.net.relayAssembler().pending(), QByteArray(), 3000);
    QCOMPARE(tool.presenter.status(2), status);
    QCOMPARE(replies.size(), dispatched.size());
    for (int i = 0; i < dispatched.size(); ++i)
        QCOMPARE(replies.at(i).first().toByteArray(), dispatched.at(i));
    // Any received data turns Shape1 green and puts a text in Edit1.
    QCOMPARE(tool.comm.text("Shape1"), QStringLiteral("#00ff00"));
    QVERIFY(!tool.comm.text("Edit1").isEmpty());
}

void TestNetworkLinks::onlineStateLine_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("suffix");
    // State 0x00 is offline; 0x07 and 0x01 both show as online.
    QTest::newRow("00 offline") << "EN" << 0x00 << "05597955001:Offline";
    QTest::newRow("07 online") << "EN" << 0x07 << "05597955001:Online";
    QTest::newRow("Chinese online") << "CN" << 0x01 << "05597955001:在线";
}

void TestNetworkLinks::onlineStateLine()
{
    QFETCH(QString, language);
    QFETCH(int, state);
    QFETCH(QString, suffix);
    Tool tool;
    tool.session.UiLanguage = language;
    // An online-check answer, kind 0x05 with zone FFFF, for the target device.
    tool.net.RelayReceived(answer("05597955001", "FFFF", 0x05, quint8(state)));
    // On failure the message is the whole memo.
    QVERIFY2(tool.comm.text("Memo1").endsWith(QLatin1Char(':') + suffix), qPrintable(tool.comm.text("Memo1")));
}

void TestNetworkLinks::commLogIsEmptiedPastHundredLines()
{
    MemoryForm comm;
    // 101 lines are still kept; the limit acts on the next append.
    for (int i = 0; i < 101; ++i)
        AppendCommLog(comm, QString::number(i));
    QCOMPARE(CommLogLineCount(comm), 101);
    AppendCommLog(comm, QStringLiteral("next"));
    // The 102nd append empties the memo first, leaving only the new line.
    QCOMPARE(comm.text("Memo1"), QStringLiteral("next"));
}

void TestNetworkLinks::timerPeriods_data()
{
    QTest::addColumn<int>("heartPeriod");
    QTest::addColumn<int>("storedPeriod");
    QTest::addColumn<int>("interval");
    // A period below 5 s is raised to 5 s both in the timer and in the stored setting.
    QTest::newRow("3 s raised to 5 s") << 3 << 5 << 5000;
    QTest::newRow("40 s kept") << 40 << 40 << 40000;
    // A hand-edited settings file: no overflow into a negative interval.
    QTest::newRow("too long for a timer") << 3000000 << 3000000 << std::numeric_limits<int>::max();
}

void TestNetworkLinks::timerPeriods()
{
    QFETCH(int, heartPeriod);
    QFETCH(int, storedPeriod);
    QFETCH(int, interval);
    Tool tool;
    tool.session.HeartOn = true;
    tool.session.HeartPeriod = heartPeriod;
    tool.session.OnlineCheckOn = false;
    // The online-check timer gets the same period but stays stopped because it is switched off.
    tool.session.OnlineCheckPeriod = heartPeriod;
    tool.net.applyTimers();
    QCOMPARE(tool.net.heartbeatTimer().interval(), interval);
    QVERIFY(tool.net.heartbeatTimer().isActive());
    QCOMPARE(tool.session.HeartPeriod, storedPeriod);
    QCOMPARE(tool.net.onlineCheckTimer().interval(), interval);
    QVERIFY(!tool.net.onlineCheckTimer().isActive());
}

// A port beyond 65535 from a hand-edited settings file is no port: the start-up
// shows its connect error instead of wrapping round to the server's port.
void TestNetworkLinks::portsBeyondTheRange_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("status");
    // Both texts end in a full-width exclamation mark.
    QTest::newRow("relay") << "Network" << QString::fromUtf8("Connect Error！");
    QTest::newRow("WiFi") << "WiFi" << QString::fromUtf8("WiFi socket Connect Error！");
}

void TestNetworkLinks::portsBeyondTheRange()
{
    QFETCH(QString, path);
    QFETCH(QString, status);
    Server server;
    Tool tool;
    tool.session.ConfigPath = path;
    tool.session.WiFiIp = QStringLiteral("127.0.0.1");
    // Cut to 16 bits, 65536 plus the port would be the server's own port, for example 105536 to
    // 40000, which is why the connection count must stay 0.
    tool.session.TcpPort = 65536 + server.port();
    tool.session.WiFiPort = 65536 + server.port();
    tool.net.start();
    // The error is shown synchronously by start, before any event loop runs.
    QCOMPARE(tool.presenter.status(2), status);
    QTest::qWait(200);
    QCOMPARE(server.connections, 0);
    // The range ends themselves pass through PortOf unchanged.
    QCOMPARE(NetworkSession::PortOf(65535), quint16(65535));
    QCOMPARE(NetworkSession::PortOf(0), quint16(0));
}

void TestNetworkLinks::wifiFramesGoOutAsTheyAre()
{
    Server server;
    Tool tool;
    tool.session.ConfigPath = QStringLiteral("WiFi");
    tool.session.WiFiIp = QStringLiteral("127.0.0.1");
    tool.session.WiFiPort = server.port();
    tool.net.start();
    QVERIFY(QTest::qWaitFor([&] { return tool.presenter.status(2) == QStringLiteral("WiFi TCP cocket Connected Successfully!"); }, 3000));
    const QByteArray frame = bytes("A8810559795500100000800190");
    // WiFi sends the frame unwrapped: the server receives exactly these bytes.
    QVERIFY(tool.net.WiFiSend(frame));
    QVERIFY(server.waitFor(int(frame.size())));
    QCOMPARE(server.got, frame);
    // Everything received on WiFi is device data, relay-answer look-alikes included.
    QSignalSpy replies(&tool.net, &NetworkSession::replyReceived);
    const QByteArray look = answer("13800000001", "0571", 0x03, 0x00);
    // The same bytes that the relay path consumes as a heartbeat answer are passed on as a reply
    // here.
    server.peer->write(look);
    QVERIFY(replies.wait(3000));
    QCOMPARE(replies.first().first().toByteArray(), look);

    Tool dead;
    dead.session.ConfigPath = QStringLiteral("WiFi");
    dead.session.WiFiIp = QStringLiteral("127.0.0.1");
    dead.session.WiFiPort = deadPort();
    // The send is accepted and queued; the failure comes later, when the connect is refused.
    QVERIFY(dead.net.WiFiSend(frame));
    QVERIFY(QTest::qWaitFor([&] { return dead.presenter.status(2) == QStringLiteral("Send Error!"); }, 3000));
}

QTEST_GUILESS_MAIN(TestNetworkLinks)
#include "test_network_links.moc"

// A connection that does not come up within the connect wait drops what waits for
// it, says so, and logs no "Send:" for bytes that never went out.
void TestNetworkLinks::sendsWaitBoundedForAConnection()
{
    // A server that never accepts, its accept queue full: a new connection hangs.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address has port 0, so bind picks a free loopback port, and getsockname reads it
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0);
    // Backlog 0 and no accept: once the queue is full, further connects stay pending.
    QVERIFY(::listen(fd, 0) == 0);
    QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0);
    const quint16 port = ntohs(address.sin_port);
    // Two client connects fill the queue; only the first is required to complete.
    QTcpSocket fill[2];
    for (QTcpSocket &f : fill)
        f.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(fill[0].waitForConnected(3000));

    Tool tool;
    tool.session.ShowCodes = true;
    tool.session.NetProtocol = QStringLiteral("TCP");
    tool.session.TcpPort = port;
    // A connect still pending after 400 ms gives up and drops what is queued.
    tool.net.relay().tcp().setConnectWaitMs(400);
    QSignalSpy written(&tool.net.relay().tcp(), &TcpLink::written);
    QSignalSpy lost(&tool.net.relay().tcp(), &TcpLink::sendFailed);
    QVERIFY(tool.net.NetworkSend(QStringLiteral("SendData"), "first"));
    // After 150 ms the connect must still be pending; kernels that complete it anyway cannot run
    // this test.
    QTest::qWait(150);
    if (!tool.net.relay().tcp().isConnecting()) {
        ::close(fd);
        QSKIP("this kernel completes connections beyond a full accept queue");
    }
    QVERIFY(tool.net.NetworkSend(QStringLiteral("SendData"), "second"));
    QVERIFY(lost.wait(3000));
    // Both queued sends, "first" and "second", are reported lost together.
    QCOMPARE(lost.first().first().toInt(), 2);
    // Nothing was written, and no "Send:" line may claim otherwise.
    QVERIFY(written.isEmpty());
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Send Error(TCP)!"));
    for (const QString &line : tool.presenter.logLines)
        QVERIFY2(!line.startsWith(QStringLiteral("Send:")), qPrintable(line));
    ::close(fd);
}

// Over UDP the relay's answers come back to the datagram socket: a device reply in
// two datagrams is one reply, a heartbeat answer is shown.
void TestNetworkLinks::udpAnswersAreReceived()
{
    // A bound UDP socket stands in for the relay and learns the tool's address from the first
    // datagram.
    QUdpSocket relay;
    QVERIFY(relay.bind(QHostAddress::LocalHost, 0));
    Tool tool;
    tool.session.NetProtocol = QStringLiteral("UDP");
    tool.session.UdpPort = relay.localPort();
    QSignalSpy replies(&tool.net, &NetworkSession::replyReceived);
    QSignalSpy heart(&tool.net, &NetworkSession::heartbeatAnswered);
    QVERIFY(tool.net.NetworkSend(QStringLiteral("SendData"), bytes("A8810559795500100000800190")));
    QVERIFY(QTest::qWaitFor([&] { return relay.hasPendingDatagrams(); }, 3000));
    const QNetworkDatagram request = relay.receiveDatagram();
    QByteArray reply = QByteArray("\xA8\x81", 2) + "05597955001" + "0571" + QByteArray("\xA0\x01", 2);
    reply.append(TCommFun::SumCheckByte(reply));
    // 7 bytes and then the other 13 of the 20-byte reply; the session must join them into one
    // reply.
    relay.writeDatagram(reply.left(7), request.senderAddress(), quint16(request.senderPort()));
    relay.writeDatagram(reply.mid(7), request.senderAddress(), quint16(request.senderPort()));
    QVERIFY(replies.wait(3000));
    QCOMPARE(replies.first().first().toByteArray(), reply);
    // A heartbeat answer for the local ID, which the session reports through heartbeatAnswered and
    // does not pass on as a reply.
    relay.writeDatagram(answer("13800000001", "0571", 0x03, 0x00), request.senderAddress(),
                        quint16(request.senderPort()));
    QVERIFY(heart.wait(3000));
}
