// Whole replies out of bytes that arrive in pieces: every frame kind whole, split
// at each position, split by pauses longer than the quiet gap, glued to the next,
// behind noise, cut short for good and with a lying length; first in memory, then
// the same table over the serial port, the WiFi link and the relay link.
#include "app/main_window_setup.h"
#include "app/network_session.h"
#include "app/reply_dispatcher.h"
#include "links/reply_assembler.h"
#include "links/serial_link.h"
#include "answer_frames.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "protocol/comm_fun.h"
#include "protocol/read_reply.h"
#include "protocol/relay_messages.h"
#include "protocol/search_reply.h"
#include "protocol/sms_frame.h"
#include "protocol/write_reply.h"
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

Q_DECLARE_METATYPE(FrameRules)

namespace {
QByteArray addressed(quint8 code, const QByteArray &payload)
{
    return AddressedAnswer(code, "05597955001", "0571", payload);
}

const QByteArray Block = QByteArray("\x04\x0B" "05597955001" "\x01\x08" "internet", 23);

QByteArray addressedRead(const QByteArray &block)
{
    return addressed(0x81, QByteArray(1, char(block.size() >> 8)) + char(block.size() & 0xFF) + block);
}

struct Kind {
    const char *name;
    QByteArray frame;
    FrameRules rules;
    bool endMarked; // a lying length can be told by its end mark
};

QList<Kind> Kinds()
{
    const FrameRules direct{false, true};
    const FrameRules sms{true, true};
    QByteArray relayAnswer = QByteArray("\xA8\x80", 2) + "13800000001" + "0571" + QByteArray("\x03\x00", 2);
    relayAnswer.append(TCommFun::SumCheckByte(relayAnswer));
    return {
        {"direct 0x91 read reply", BuildReadReply(Block), direct, true},
        {"direct 0x90 search answer", BuildSearchReply("V1.0(HW2),V3.1(SW5)"), direct, true},
        {"direct 0x92 write answer", BuildWriteAnswer(true), direct, true},
        {"SMS modem's answer", BuildSmsAnswer(SmsHeadByte(2, 11), "13800000001", SmsStatus::Sent), sms, true},
        {"SMS modem's old-version answer", BuildSmsAnswer(11, "13800000001", SmsStatus::Failed), {true, false}, true},
        {"direct 0x92 while SMS sending waits", BuildWriteAnswer(true), sms, true},
        {"addressed 0x81 read reply", addressedRead(Block), direct, true},
        {"addressed 0xA0 write answer", addressed(0xA0, {}), direct, true},
        {"addressed 0x07 IO answer", addressed(0x07, QByteArray("\x01\x00", 2)), direct, true},
        {"relay server's answer", relayAnswer, direct, false},
    };
}

// An assembler in memory with short waits, and what it handed over.
struct Assembly {
    ReplyAssembler assembler;
    QSignalSpy replies{&assembler, &ReplyAssembler::replyReady};
    QSignalSpy incomplete{&assembler, &ReplyAssembler::replyIncomplete};
    QSignalSpy noise{&assembler, &ReplyAssembler::noiseDropped};

    explicit Assembly(const FrameRules &rules)
    {
        assembler.setRules([rules] { return rules; });
        assembler.setGapMs(100);
        assembler.setReplyWaitMs(400);
    }
    QByteArray reply(int i) const { return replies.at(i).at(0).toByteArray(); }
};
} // namespace

class TestReplyAssembly : public QObject {
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void lyingLength_data();
    void lyingLength();
    void hugeLengthFails();
    void quietGapKeyHoldsFrames();
    void rawDataEndsAtTheGap();
    void neverQuietLineIsHandedOverInPieces_data();
    void neverQuietLineIsHandedOverInPieces();
    void overLinks_data();
    void overLinks();
};

void TestReplyAssembly::frames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<FrameRules>("rules");
    for (const Kind &k : Kinds())
        QTest::newRow(k.name) << k.frame << k.rules;
}

// Complete frames are handed over the moment their last byte arrives, without
// waiting for the gap; the pieces and pauses in between change nothing.
void TestReplyAssembly::frames()
{
    QFETCH(QByteArray, frame);
    QFETCH(FrameRules, rules);

    {
        Assembly a(rules);
        a.assembler.append(frame);
        QCOMPARE(a.replies.size(), 1); // at once, no timer involved
        QCOMPARE(a.reply(0), frame);
    }
    for (int cut = 1; cut < frame.size(); ++cut) {
        Assembly a(rules);
        a.assembler.append(frame.left(cut));
        QCOMPARE(a.replies.size(), 0);
        a.assembler.append(frame.mid(cut));
        QVERIFY2(a.replies.size() == 1, qPrintable(QStringLiteral("split at %1").arg(cut)));
        QCOMPARE(a.reply(0), frame);
    }
    {
        // Pauses longer than the gap, shorter than the reply wait.
        Assembly a(rules);
        const qsizetype third = frame.size() / 3;
        a.assembler.append(frame.left(third));
        QTest::qWait(180);
        a.assembler.append(frame.mid(third, third));
        QTest::qWait(180);
        QVERIFY(a.replies.isEmpty());
        QVERIFY(a.incomplete.isEmpty());
        a.assembler.append(frame.mid(2 * third));
        QCOMPARE(a.replies.size(), 1);
        QCOMPARE(a.reply(0), frame);
    }
    {
        // Glued to the next, and behind noise: one reply after the other.
        Assembly a(rules);
        a.assembler.append(QByteArray("\x01\x02zz") + frame + frame);
        QCOMPARE(a.noise.size(), 1);
        QCOMPARE(a.noise.at(0).at(0).toByteArray(), QByteArray("\x01\x02zz"));
        QCOMPARE(a.replies.size(), 2);
        QCOMPARE(a.reply(0), frame);
        QCOMPARE(a.reply(1), frame);
    }
    {
        // Cut short for good: a failure once the reply wait has passed.
        Assembly a(rules);
        a.assembler.append(frame.left(frame.size() - 1));
        QTRY_COMPARE_WITH_TIMEOUT(a.incomplete.size(), 1, 3000);
        QCOMPARE(a.incomplete.at(0).at(0).toByteArray(), frame.left(frame.size() - 1));
        QVERIFY(a.replies.isEmpty());
        QVERIFY(a.assembler.pending().isEmpty());
    }
}

void TestReplyAssembly::lyingLength_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<FrameRules>("rules");
    QTest::addColumn<int>("lie"); // added to the length field
    for (const Kind &k : Kinds()) {
        if (!k.endMarked || k.frame.at(0) != 0x7B || k.rules.smsAnswer)
            continue;
        QTest::newRow(qPrintable(QStringLiteral("%1, length too large").arg(k.name))) << k.frame << k.rules << 3;
        if (k.frame.size() > 5)
            QTest::newRow(qPrintable(QStringLiteral("%1, length too small").arg(k.name))) << k.frame << k.rules << -2;
    }
    for (const Kind &k : Kinds())
        if (QByteArray(k.name).startsWith("addressed 0x81"))
            QTest::newRow("addressed 0x81, length too large") << k.frame << k.rules << 3;
}

// The device's length is wrong, the line is fine: the frame ends with its end mark
// where the bytes stop. It is handed over whole (after the gap or the reply wait),
// for the decoders to read leniently, never reported as incomplete.
void TestReplyAssembly::lyingLength()
{
    QFETCH(QByteArray, frame);
    QFETCH(FrameRules, rules);
    QFETCH(int, lie);
    const qsizetype at = frame.at(0) == 0x7B ? 2 : 19;
    const int length = (quint8(frame.at(at)) << 8 | quint8(frame.at(at + 1))) + lie;
    frame[at] = char(length >> 8);
    frame[at + 1] = char(length & 0xFF);
    if (frame.at(0) != 0x7B)
        frame[frame.size() - 1] = TCommFun::SumCheckByte(frame.left(frame.size() - 1));

    Assembly a(rules);
    a.assembler.append(frame);
    QVERIFY(a.replies.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(a.replies.size(), 1, 3000);
    QCOMPARE(a.reply(0), frame);
    QVERIFY(a.incomplete.isEmpty());
}

// A head that announces more than any frame holds is refused at once.
void TestReplyAssembly::hugeLengthFails()
{
    Assembly a(FrameRules{});
    a.assembler.append(addressed(0x81, QByteArray("\xFF\xFF", 2)).left(21));
    QCOMPARE(a.incomplete.size(), 1);
    QVERIFY(a.replies.isEmpty());
    QVERIFY(a.assembler.pending().isEmpty());
    a.assembler.append(QByteArray("\x7B\x91\xFF\xFF", 4));
    QCOMPARE(a.incomplete.size(), 2);
    // A large but possible frame is waited for.
    a.assembler.append(QByteArray("\x7B\x91\x40\x00", 4));
    QCOMPARE(a.incomplete.size(), 2);
    QCOMPARE(a.assembler.pending().size(), 4);
}

// [Program] WaitQuietGap=1: a whole frame still waits for the gap; what came
// after it is then the next reply.
void TestReplyAssembly::quietGapKeyHoldsFrames()
{
    Assembly a(FrameRules{});
    a.assembler.setWaitQuietGap(true);
    const QByteArray frame = BuildWriteAnswer(true);
    a.assembler.append(frame + frame + "tail");
    QVERIFY(a.replies.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(a.replies.size(), 3, 3000);
    QCOMPARE(a.reply(0), frame);
    QCOMPARE(a.reply(1), frame);
    QCOMPARE(a.reply(2), QByteArray("tail"));
}

void TestReplyAssembly::rawDataEndsAtTheGap()
{
    Assembly a(FrameRules{});
    a.assembler.append("AT+OK");
    QVERIFY(a.replies.isEmpty());
    QTest::qWait(60);
    a.assembler.append("\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(a.replies.size(), 1, 3000);
    QCOMPARE(a.reply(0), QByteArray("AT+OK\r\n"));
    QVERIFY(a.incomplete.isEmpty());
}

// A line that never goes quiet: what waits for the gap is handed over in pieces
// of the largest reply, never gathered without end, whatever heads it holds.
void TestReplyAssembly::neverQuietLineIsHandedOverInPieces_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::newRow("no head") << QByteArray("noise ").repeated(10000);
    // 7B FF 7B announces 65408 bytes whose last is no end mark: a lying frame.
    QTest::newRow("heads whose length lies") << QByteArray("\x7B\xFF\xFF", 3).repeated(20000);
}
void TestReplyAssembly::neverQuietLineIsHandedOverInPieces()
{
    QFETCH(QByteArray, chunk);
    Assembly a(FrameRules{});
    qsizetype most = 0;
    for (int i = 0; i < 200; ++i) {
        a.assembler.append(chunk);
        most = qMax(most, a.assembler.pending().size());
    }
    QVERIFY2(most < ReplyAssembler::MaxReplyBytes + chunk.size(), qPrintable(QString::number(most)));
    QVERIFY(a.replies.size() >= 10);
    for (const QList<QVariant> &r : a.replies)
        QVERIFY(r.first().toByteArray().size() <= ReplyAssembler::MaxReplyBytes);
}

namespace {
// One tool with its dispatcher, and a device end on a link of the path.
struct PathRig {
    QString path;
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    NetworkSession net{ctx};
    ReplyDispatcher dispatcher{ctx};
    PtyPair pty;
    QTcpServer server;
    QTcpSocket *peer = nullptr;

    explicit PathRig(const QString &p) : path(p)
    {
        session.UiLanguage = QStringLiteral("EN");
        CreateMainWindow(ctx);
        session.CurrentOperation = QStringLiteral("Read");
        dispatcher.listenTo(link);
        dispatcher.listenTo(net);
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] { peer = server.nextPendingConnection(); });
        if (path == QLatin1String("Com")) {
            link.binding().setConfigured({{1, pty.path()}});
            link.open(1, 9);
            return;
        }
        session.ConfigPath = path == QLatin1String("Relay") ? QStringLiteral("Network") : QStringLiteral("WiFi");
        session.ServerIp1 = session.WiFiIp = QStringLiteral("127.0.0.1");
        session.TcpPort = session.WiFiPort = server.serverPort();
        session.NetProtocol = QStringLiteral("TCP");
        net.start();
    }
    bool ready() { return path == QLatin1String("Com") ? link.isOpen() : QTest::qWaitFor([&] { return peer; }, 3000); }
    void send(const QByteArray &bytes)
    {
        if (path == QLatin1String("Com"))
            pty.write(bytes);
        else
            peer->write(bytes), peer->flush();
    }
    QByteArray reply() const { return path == QLatin1String("Com") ? BuildReadReply(Block) : addressedRead(Block); }
};
} // namespace

void TestReplyAssembly::overLinks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shape");
    for (const char *path : {"Com", "WiFi", "Relay"})
        for (const char *shape : {"whole", "split by a pause", "glued", "behind noise", "cut short", "lying length"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(path, shape))) << path << shape;
}

// Over the real links, with the dispatcher: whole replies fill the pages; a reply
// cut short reports the failure and decodes nothing.
void TestReplyAssembly::overLinks()
{
    QFETCH(QString, path);
    QFETCH(QString, shape);
    PathRig rig(path);
    QVERIFY(rig.ready());
    QSignalSpy read(&rig.dispatcher, &ReplyDispatcher::parametersRead);
    QSignalSpy failed(&rig.dispatcher, &ReplyDispatcher::replyFailed);
    const QByteArray reply = rig.reply();
    const qsizetype half = reply.size() / 2;
    int reads = 1;
    if (shape == QLatin1String("whole")) {
        rig.send(reply);
    } else if (shape == QLatin1String("split by a pause")) {
        rig.send(reply.left(half));
        QTest::qWait(250); // longer than the 133 ms gap
        QVERIFY(read.isEmpty() && failed.isEmpty());
        rig.send(reply.mid(half));
    } else if (shape == QLatin1String("glued")) {
        rig.send(reply + reply);
        reads = 2;
    } else if (shape == QLatin1String("behind noise")) {
        rig.send("\x01\x02noise" + reply);
    } else if (shape == QLatin1String("cut short")) {
        rig.send(reply.left(half));
        reads = 0;
    } else { // a length larger than the bytes that follow, the end mark in place
        QByteArray lying = reply;
        const qsizetype at = path == QLatin1String("Com") ? 3 : 20;
        lying[at] = char(lying.at(at) + 4);
        if (path != QLatin1String("Com"))
            lying[lying.size() - 1] = TCommFun::SumCheckByte(lying.left(lying.size() - 1));
        rig.send(lying);
    }
    if (reads == 0) {
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
        QCOMPARE(rig.presenter.status(2), QStringLiteral("Incomplete reply from the device"));
        QCOMPARE(rig.form.text("Edit1"), QString());
        QCOMPARE(rig.form.text("Edit16"), QString());
        QVERIFY(!rig.form.enabled("SpeedButton4"));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), reads, 5000);
    QCOMPARE(rig.form.text("Edit1"), QStringLiteral("05597955001"));
    QCOMPARE(rig.form.text("Edit16"), QStringLiteral("internet"));
    QVERIFY(failed.isEmpty());
}

QTEST_GUILESS_MAIN(TestReplyAssembly)
#include "test_reply_assembly.moc"
