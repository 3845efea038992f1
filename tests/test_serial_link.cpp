// The serial link on a pseudo-terminal: the wrappers' results and messages, the
// send echo, the 1025-byte reads and the quiet-gap rule that ends a reply.
#include "links/serial_link.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "protocol/frames.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// Plays a device that sends one chunk after each delay (ms, from the previous chunk).
struct Sender {
    explicit Sender(PtyPair &p) : pty(p) {}
    PtyPair &pty;
    QList<QPair<int, QByteArray>> steps;
    QTimer timer;
    int next = 0;

    void start()
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            pty.write(steps.at(next).second);
            if (++next < steps.size())
                timer.start(steps.at(next).first);
        });
        timer.start(steps.at(0).first);
    }
};
} // namespace

class TestSerialLink : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gapRule_data();
    void gapRule();
    void largeReplyIsReadInChunks();
    void closedPortGivesNothing();
    void sendEchoesWhenShowCodes();
    void wrapperFailures();
    void permissionAdvice();
    void gapNeverBelowHundred();

private:
    PtyPair *pty = nullptr;
    RecordingPresenter *presenter = nullptr;
    SerialLink *link = nullptr;
};

void TestSerialLink::init()
{
    pty = new PtyPair;
    QVERIFY(pty->isValid());
    presenter = new RecordingPresenter;
    link = new SerialLink(*presenter);
    link->binding().setConfigured({{1, pty->path()}});
}

void TestSerialLink::cleanup()
{
    delete link;
    delete presenter;
    delete pty;
}

void TestSerialLink::gapRule_data()
{
    QTest::addColumn<QList<int>>("delays");     // before each chunk
    QTest::addColumn<QList<int>>("replySizes"); // chunk counts of each reply

    // The gap is 133 ms: pauses far below and far above it, so a loaded machine that
    // fires a timer 90 ms late or a reading 250 ms late changes nothing.
    QTest::newRow("every 40 ms: one reply") << QList<int>{0, 40, 40, 40, 40} << QList<int>{5};
    QTest::newRow("a 400 ms pause splits") << QList<int>{0, 40, 400, 40} << QList<int>{2, 2};
    QTest::newRow("two pauses, three replies") << QList<int>{0, 400, 400} << QList<int>{1, 1, 1};
}

void TestSerialLink::gapRule()
{
    QFETCH(QList<int>, delays);
    QFETCH(QList<int>, replySizes);
    QVERIFY(link->open(1, 9));
    QSignalSpy replies(link, &SerialLink::replyReceived);
    Sender sender(*pty);
    for (int i = 0; i < delays.size(); ++i)
        sender.steps.append({delays.at(i), QByteArray(3, char('a' + i))});
    sender.start();

    int total = 0;
    for (int n : replySizes)
        total += n;
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), replySizes.size(), 5000);
    QTest::qWait(250); // nothing more may follow
    QCOMPARE(replies.size(), replySizes.size());
    int chunk = 0;
    for (int r = 0; r < replySizes.size(); ++r) {
        QByteArray expected;
        for (int i = 0; i < replySizes.at(r); ++i, ++chunk)
            expected += QByteArray(3, char('a' + chunk));
        QCOMPARE(replies.at(r).at(0).toByteArray(), expected);
    }
    QCOMPARE(chunk, total);
}

void TestSerialLink::largeReplyIsReadInChunks()
{
    QVERIFY(link->open(1, 9));
    // Raw text without a frame head: it has no size, so the quiet gap ends it.
    QByteArray big(5000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 26);

    // One read takes at most 1025 bytes and leaves the rest queued.
    link->setComPort(2); // nobody drains COM1 while we look at its queue
    QVERIFY(pty->write(big.left(3000)));
    QTRY_COMPARE(link->ports().iqueue(1), 3000);
    QCOMPARE(link->SerialRead(1).size(), SerialLink::ReadChunk);
    QCOMPARE(link->ports().iqueue(1), 3000 - SerialLink::ReadChunk);

    // Read through the link, nothing is lost and the reply stays one.
    QSignalSpy replies(link, &SerialLink::replyReceived);
    link->setComPort(1);
    QVERIFY(pty->write(big.mid(3000)));
    QTRY_COMPARE_WITH_TIMEOUT(replies.size(), 1, 5000);
    QCOMPARE(replies.at(0).at(0).toByteArray(), big.mid(SerialLink::ReadChunk));
}

void TestSerialLink::closedPortGivesNothing()
{
    QSignalSpy replies(link, &SerialLink::replyReceived);
    QVERIFY(pty->write("\x7B\x90\x00\x00\x7C"));
    QTest::qWait(300);
    QVERIFY(replies.isEmpty());
    QVERIFY(presenter->messages.isEmpty());
    QVERIFY(link->SerialRead(1).isEmpty());
    QVERIFY(presenter->messages.isEmpty());
}

void TestSerialLink::sendEchoesWhenShowCodes()
{
    QVERIFY(link->open(1, 9));
    const QByteArray request = BuildSearchRequest(false);
    QVERIFY(link->send(request));
    QVERIFY(presenter->logLines.isEmpty());
    QByteArray got;
    QTRY_VERIFY((got += pty->readAvailable()) == request);

    link->setShowCodes(true);
    QVERIFY(link->send(BuildSearchRequest(true)));
    QCOMPARE(presenter->logLines, QStringList{QStringLiteral("Send:BB BB BB BB BB BB BB BB BB BB ")});
    got.clear();
    QTRY_VERIFY((got += pty->readAvailable()) == BuildSearchRequest(true));
}

void TestSerialLink::wrapperFailures()
{
    using Box = Presenter::Box;
    struct Case {
        const char *what;
        std::function<bool()> call;
        Box box;
        QString message;
    };
    const QList<Case> cases = {
        {"send on a closed port", [&] { return link->send("x"); }, Box::Warning, "The COM Port NOT opened!"},
        {"close a closed port", [&] { return link->SerialClose(1); }, Box::Warning,
         "Close the COM port Fail or The COM Port Not exist!"},
        {"open an unbound port", [&] { return link->SerialOpen(7); }, Box::Warning,
         "Open the COM port fail or the COM port be used or not exist!"},
        {"open a path that does not exist", [&] {
             link->binding().setConfigured({{1, pty->path()}, {2, QStringLiteral("/dev/no-such-tty")}});
             return link->SerialOpen(2);
         }, Box::Warning, "Open the COM port fail or the COM port be used or not exist!"},
        {"send an empty frame", [&] { return link->open(1, 9) && link->send(QByteArray()); }, Box::Error,
         "The Parameters error!"},
    };
    for (const Case &c : cases) {
        presenter->messages.clear();
        QVERIFY2(!c.call(), c.what);
        QCOMPARE(presenter->messages.size(), 1);
        QCOMPARE(presenter->messages.first().first, c.box);
        QCOMPARE(presenter->messages.first().second, c.message);
    }
    presenter->messages.clear();
    link->SerialIoctl(9, 16, 0, 0, 3);
    QCOMPARE(presenter->lastMessage(), QStringLiteral("The COM Port not be opened!"));
}

// A device the system refuses: the message says how to get access on Linux.
void TestSerialLink::permissionAdvice()
{
    // A read-only kernel file is refused even to root, as a tty is to a user outside dialout.
    QString refused;
    for (const char *candidate : {"/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "/sys/kernel/uevent_seqnum",
                                  "/sys/kernel/address_bits", "/sys/kernel/fscaps"}) {
        const QString path = QString::fromLatin1(candidate);
        if (!QFileInfo::exists(path))
            continue;
        link->binding().setConfigured({{3, path}});
        if (!link->SerialOpen(3) && link->ports().lastOpenError(3) == QSerialPort::PermissionError) {
            refused = path;
            break;
        }
        link->SerialClose(3);
    }
    if (refused.isEmpty())
        QSKIP("no device file here that the system refuses for lack of permission");
    const QString m = presenter->lastMessage();
    QVERIFY(m.startsWith(QStringLiteral("Open the COM port fail or the COM port be used or not exist!\n")));
    QVERIFY(m.contains(refused));
    QVERIFY(m.contains(QStringLiteral("dialout")));
    QVERIFY(m.contains(QStringLiteral("log in again")));
    link->setUiLanguage(QStringLiteral("CN"));
    QVERIFY(!link->SerialOpen(3));
    QVERIFY(presenter->lastMessage().contains(QStringLiteral("重新登录")));
}

void TestSerialLink::gapNeverBelowHundred()
{
    link->setRxGapMs(20);
    QCOMPARE(link->rxGapMs(), 100);
    link->setRxGapMs(133);
    QCOMPARE(link->rxGapMs(), 133);
}

QTEST_GUILESS_MAIN(TestSerialLink)
#include "test_serial_link.moc"
