// Relay messages: heartbeat, data wrapping, answer recognition, answer stripping.
#include "protocol/comm_fun.h"
#include "protocol/relay_messages.h"
#include <QtTest>

namespace {
const QByteArray LocalId = "13800000001";
const QByteArray LocalZone = "0571";

// Builds a relay answer by hand: A8 80, the ID, the zone, a code byte, a state byte and a
// SumCheckByte over all bytes before it. With an 11-byte ID and 4-byte zone it is 20 bytes, as
// long as a heartbeat.
QByteArray answer(const QByteArray &id, const QByteArray &zone, char code, char state = 0)
{
    QByteArray a("\xA8\x80", 2);
    a.append(id).append(zone).append(code).append(state);
    return a.append(TCommFun::SumCheckByte(a));
}
}

class TestRelayMessages : public QObject {
    Q_OBJECT
private slots:
    void heartbeat()
    {
        const QByteArray m = BuildHeartData(LocalId, LocalZone);
        // 20 bytes: the 2-byte A8 80 head, the 11-byte ID, the 4-byte zone, the 02 00 pair and one
        // check byte.
        QCOMPARE(m.size(), 20);
        QCOMPARE(m.left(2), QByteArray("\xA8\x80", 2));
        QCOMPARE(m.mid(2, 15), LocalId + LocalZone);
        QCOMPARE(m.mid(17, 2), QByteArray("\x02\x00", 2));
        // The check byte is the low 8 bits of the sum of the 19 bytes before it, so carries past
        // 255 are dropped.
        unsigned sum = 0;
        for (int i = 0; i < 19; ++i)
            sum += quint8(m.at(i));
        QCOMPARE(quint8(m.at(19)), quint8(sum & 0xFF));
    }

    void dataMessage()
    {
        const QByteArray m = WrapSendData(LocalId, "22222222222", "CheckOnLine?", 0);
        // The header is 29 bytes: the payload starts at offset 29, and the total is the header
        // plus the 12 payload bytes.
        QCOMPARE(m.size(), SendDataHeaderSize + 12);
        QCOMPARE(m.left(2), QByteArray("\xA8\x83", 2));
        // Offsets 13 to 16 hold the 00 00 00 01 marker, the 11-byte target ID follows at 17, and
        // the check byte at 28 covers the 28 bytes before it.
        QCOMPARE(m.mid(13, 4), QByteArray("\x00\x00\x00\x01", 4));
        QCOMPARE(m.mid(17, 11), QByteArray("22222222222"));
        QCOMPARE(m.at(28), TCommFun::SumCheckByte(m.left(28)));
        QCOMPARE(m.mid(29), QByteArray("CheckOnLine?"));
        // With 1 as the last argument no header is added, and the payload comes back as it stands.
        QCOMPARE(WrapSendData(LocalId, "22222222222", "CheckOnLine?", 1), QByteArray("CheckOnLine?"));
        // The "HeartData" name yields the same bytes as BuildHeartData, while an unknown name
        // yields an empty array.
        QCOMPARE(BuildRelayMessage("HeartData", "x", LocalId, LocalZone, "", 0), BuildHeartData(LocalId, LocalZone));
        QVERIFY(BuildRelayMessage("Other", "x", LocalId, LocalZone, "", 0).isEmpty());
        // A hand-edited ID of another length is sent as it stands.
        QCOMPARE(BuildHeartData("123", LocalZone).size(), 2 + 3 + 4 + 3);
    }

    void classify_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("online");
        // Code 03 counts as a heartbeat answer only when both ID and zone match the local ones;
        // otherwise the same bytes are device data.
        QTest::newRow("heartbeat answer") << answer(LocalId, LocalZone, 0x03) << int(RelayAnswer::Heartbeat) << false;
        QTest::newRow("heartbeat for another id is data")
            << answer("99999999999", LocalZone, 0x03) << int(RelayAnswer::DeviceData) << false;
        QTest::newRow("heartbeat for another zone is data")
            << answer(LocalId, "0000", 0x03) << int(RelayAnswer::DeviceData) << false;
        // Online check answers use code 05 and zone FFFF; state 00 means offline and state 07
        // online, and the ID is the device asked about.
        QTest::newRow("online check, offline") << answer("22222222222", "FFFF", 0x05, 0x00)
                                               << int(RelayAnswer::OnlineCheck) << false;
        QTest::newRow("online check, state 7 is online") << answer("22222222222", "FFFF", 0x05, 0x07)
                                                         << int(RelayAnswer::OnlineCheck) << true;
        QTest::newRow("device frame") << QByteArray("\xA8\x81", 2) + QByteArray(18, '1')
                                      << int(RelayAnswer::DeviceData) << false;
        // Three bytes are too short to be an answer and fall back to device data.
        QTest::newRow("short") << QByteArray("\xA8\x80\x03", 3) << int(RelayAnswer::DeviceData) << false;
    }
    void classify()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, kind);
        QFETCH(bool, online);
        const RelayAnswer a = ClassifyRelayMessage(data, LocalId, LocalZone);
        QCOMPARE(int(a.kind), kind);
        QCOMPARE(a.online, online);
        if (a.kind == RelayAnswer::OnlineCheck)
            QCOMPARE(a.deviceId, QByteArray("22222222222"));
    }

    void strip_data()
    {
        // A 20-byte device reply (A8 81, seventeen bytes, 92) that stripping must keep whole.
        const QByteArray reply = QByteArray("\xA8\x81", 2) + QByteArray(17, '5') + "\x92";
        const QByteArray mine = answer(LocalId, LocalZone, 0x03);
        const QByteArray other = answer("99999999999", LocalZone, 0x03);
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("no answer") << reply << reply;
        QTest::newRow("two answers after a reply") << reply + mine + mine << reply;
        QTest::newRow("answer between") << mine + reply + mine << reply;
        // Stripping stops at the first answer for another ID, so the local answer behind it stays
        // as well.
        QTest::newRow("another id first stops") << reply + other + mine << reply + other + mine;
        // The first 14 bytes of a 20-byte local answer at the end are still removed.
        QTest::newRow("cut-off answer at the end") << reply + mine.left(14) << reply;
        QTest::newRow("only answers") << mine + mine << QByteArray();
    }
    void strip()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, result);
        QCOMPARE(StripRelayAnswers(data, LocalId), result);
    }
    // What a relay server finds at the start of a buffer.
    void headAt_data()
    {
        const QByteArray heart = BuildHeartData(LocalId, LocalZone);
        const QByteArray data = WrapSendData(LocalId, "22222222222", "", 0);
        QByteArray badCheck = heart;
        // Changes the last of the 20 bytes, so the check byte no longer matches.
        badCheck[19] = char(badCheck.at(19) + 1);
        QByteArray notAddressed = data;
        // Offset 16 is the last byte of the 00 00 00 01 marker; a 02 there makes the header
        // invalid.
        notAddressed[16] = 0x02;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("head");
        QTest::newRow("heartbeat") << heart << int(RelayHead::Heartbeat);
        QTest::newRow("heartbeat with payload after") << heart + "xyz" << int(RelayHead::Heartbeat);
        QTest::newRow("data header") << data + "CheckOnLine?" << int(RelayHead::DataHeader);
        // A valid prefix of a heartbeat or data header is Partial, meaning more bytes are needed
        // to decide.
        QTest::newRow("lone A8") << QByteArray("\xA8", 1) << int(RelayHead::Partial);
        QTest::newRow("heartbeat cut") << heart.left(19) << int(RelayHead::Partial);
        QTest::newRow("data header cut") << data.left(28) << int(RelayHead::Partial);
        QTest::newRow("wrong check byte") << badCheck << int(RelayHead::None);
        QTest::newRow("heartbeat answer is no heartbeat") << answer(LocalId, LocalZone, 0x03) << int(RelayHead::None);
        // Eighteen bytes reach the code byte at offset 17, which is 03 rather than 02, so the
        // buffer already cannot be a heartbeat and is None, not Partial.
        QTest::newRow("answer cut at its code") << answer(LocalId, LocalZone, 0x03).left(18) << int(RelayHead::None);
        QTest::newRow("data header without 00 00 00 01") << notAddressed << int(RelayHead::None);
        QTest::newRow("device frame") << QByteArray("\xA8\x81", 2) + QByteArray(30, '1') << int(RelayHead::None);
        // An empty buffer is None, not Partial.
        QTest::newRow("empty") << QByteArray() << int(RelayHead::None);
    }
    void headAt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, head);
        QCOMPARE(int(RelayHeadAt(bytes.constData(), bytes.size())), head);
    }

    void serverAnswers()
    {
        const QByteArray heart = BuildHeartbeatAnswer(LocalId, LocalZone);
        QCOMPARE(heart, answer(LocalId, LocalZone, 0x03));
        QCOMPARE(int(ClassifyRelayMessage(heart, LocalId, LocalZone).kind), int(RelayAnswer::Heartbeat));
        const RelayAnswer online = ClassifyRelayMessage(BuildOnlineAnswer("22222222222", true), LocalId, LocalZone);
        QCOMPARE(int(online.kind), int(RelayAnswer::OnlineCheck));
        QVERIFY(online.online);
        // An offline answer matches the hand-built bytes exactly: code 05, zone FFFF, state 00.
        QCOMPARE(BuildOnlineAnswer("22222222222", false), answer("22222222222", "FFFF", 0x05, 0x00));
    }
};

QTEST_GUILESS_MAIN(TestRelayMessages)
#include "test_relay_messages.moc"
