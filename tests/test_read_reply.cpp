// The answers to a read as the dispatcher takes them: the block cut out of a direct
// 0x91 or an addressed 0x81 reply (lying lengths, end and check bytes, cut-off
// replies), the pages filled, the enabling rows, the texts in both languages, the
// device an addressed reply names, and replies that must touch nothing else.
#include "app/enabling_rules.h"
#include "app/reply_dispatcher.h"
#include "pages/form_setup.h"
#include "pages/page_clear.h"
#include "pages/parameter_decoder.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "protocol/read_reply.h"
#include "recording_presenter.h"
#include "watched_form.h"
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {
// Defaults for addressed(), 11 and 4 bytes long; addressedReplyNamesTheDevice expects them back in
// TargetId and TargetZone.
const QByteArray Id = "12345678901";
const QByteArray Zone = "0571";

// 7B 91 length block 7C; length -1: the block's true byte count.
QByteArray direct(const QByteArray &blockHex, int length = -1, bool endByte = true)
{
    const QByteArray block = TCommFun::HexToBytes(blockHex);
    // length < 0 writes the block's real size; any other value is written as it stands, whatever
    // the block holds, to build lying frames.
    QByteArray f = TCommFun::HexToBytes("7B91" + TCommFun::IntToHex(quint64(length < 0 ? block.size() : length), 2));
    f += block;
    // endByte false leaves the frame cut off before its end byte.
    if (endByte)
        f += char(0x7C);
    return f;
}

// A8 81 ID area 81 01 length block check, as a device sends it.
QByteArray addressed(const QByteArray &blockHex, int length = -1, bool checkByte = true,
                     const QByteArray &id = Id, const QByteArray &zone = Zone)
{
    const QByteArray block = TCommFun::HexToBytes(blockHex);
    // With the defaults the header is A8 81, 11 id bytes, 4 zone bytes and 81 01: 2 + 11 + 4 + 2 =
    // 19 bytes before the length.
    QByteArray f = QByteArray("\xA8\x81", 2) + id + zone + QByteArray("\x81\x01", 2);
    f += TCommFun::HexToBytes(TCommFun::IntToHex(quint64(length < 0 ? block.size() : length), 2));
    f += block;
    // Computed over every byte before it, the length as written included, so a frame with a lying
    // length still carries a check byte computed over it.
    if (checkByte)
        f += TCommFun::SumCheckByte(f);
    return f;
}

QStringList allEnablingControls()
{
    // Union of the controls each enabling event turns on, in first-seen order without repeats; the
    // fixture disables all of them so any enabling shows.
    QStringList names;
    for (EnablingEvent e : {EnablingEvent::SearchAnsweredByDtu, EnablingEvent::SearchAnsweredBySmsModem,
                            EnablingEvent::ParametersReadOverSerial, EnablingEvent::ParametersReadOverNetwork,
                            EnablingEvent::ParametersReadFromSmsModem, EnablingEvent::WriteConfirmed,
                            EnablingEvent::WriteConfirmedBySmsModem})
        for (const QString &n : ControlsEnabledBy(e))
            if (!names.contains(n))
                names << n;
    return names;
}

// Every control a decoder table names.
QSet<QString> decodedControls(const QVector<DecodeRow> &table)
{
    // Control slots in a row may be null and are skipped.
    QSet<QString> names;
    for (const DecodeRow &row : table)
        for (const char *c : row.controls)
            if (c)
                names << QLatin1String(c);
    return names;
}

// The tool's window after the read request went out: the pages as designed, the
// DTU pages emptied, every button an answer may enable disabled.
struct Fixture {
    Session session;
    // Records the names of controls written, which the tests compare with what a reply may touch.
    WatchedForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    ReplyDispatcher dispatcher{ctx};

    explicit Fixture(int smsModemMode = 0, const QString &language = QStringLiteral("EN"))
    {
        // Read is the operation a parameter reply is taken for; readReplyWhileSendingSmsIsNoRead
        // overrides it.
        session.CurrentOperation = QStringLiteral("Read");
        session.SmsModemMode = smsModemMode;
        session.UiLanguage = language;
        SetUpPageControls(form, language);
        // The pages emptied as a read request leaves them, then every enabling control disabled so
        // each row an answer enables shows up.
        ClearParameterPages(form);
        for (const QString &name : allEnablingControls())
            form.setEnabled(name, false);
        // Setup writes are forgotten, so written holds only what the dispatcher does.
        form.written.clear();
    }
    QStringList enabled() const
    {
        QStringList out;
        for (const QString &name : allEnablingControls())
            if (form.enabled(name))
                out << name;
        return out;
    }
    // "Name=text" for a box, "Name#index" for a list.
    QString state(const QString &entry) const
    {
        // Splits at the first = or #: for Edit1=123 it returns Edit1= plus the current text, for
        // ComboBox6#-1 it returns ComboBox6# plus the current index, so a test compares it with
        // the entry itself.
        const qsizetype at = entry.indexOf(QRegularExpression(QStringLiteral("[=#]")));
        const QString name = entry.left(at);
        return entry.at(at) == QLatin1Char('=') ? name + '=' + form.text(name)
                                                : name + '#' + QString::number(form.index(name));
    }
};
} // namespace

class TestReadReply : public QObject {
    Q_OBJECT
private slots:
    void blockOfReply_data();
    void blockOfReply();
    void readAnswer_data();
    void readAnswer();
    void addressedReplyNamesTheDevice();
    void lyingReplies_data();
    void lyingReplies();
    void randomRepliesWriteOnlyNamedControls();
    void readReplyWhileSendingSmsIsNoRead();
};

void TestReadReply::blockOfReply_data()
{
    QTest::addColumn<bool>("isAddressed");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("block");

    // An eight-byte block whose last byte is 7B, so a frame-start value inside the data must be
    // kept.
    const QByteArray b = "0C0101040231327B";
    QTest::newRow("direct, true length") << false << direct(b) << b;
    // Lengths beyond the frame are clipped to what arrived, without taking the end byte in.
    QTest::newRow("direct, length too large: the end byte is no data") << false << direct(b, 0xFFFF) << b;
    QTest::newRow("direct, length too large, cut off before the end byte") << false << direct(b, 100, false) << b;
    QTest::newRow("direct, length too small: the rest is left out") << false << direct(b, 3) << QByteArray("0C0101");
    QTest::newRow("direct, zero length") << false << direct(b, 0) << QByteArray();
    QTest::newRow("direct, a block ending in 7C, true length") << false << direct("05017C") << QByteArray("05017C");
    // Frames too short to carry a whole length give an empty block.
    QTest::newRow("direct, header only") << false << TCommFun::HexToBytes("7B91") << QByteArray();
    QTest::newRow("direct, half a length") << false << TCommFun::HexToBytes("7B9100") << QByteArray();
    QTest::newRow("addressed, true length") << true << addressed(b) << b;
    QTest::newRow("addressed, length too large: the check byte is no data") << true << addressed(b, 500) << b;
    QTest::newRow("addressed, length too large, cut off before the check byte")
        << true << addressed(b, 500, false) << b;
    QTest::newRow("addressed, length too small") << true << addressed(b, 2) << QByteArray("0C01");
    // left(20) keeps the 19 header bytes and one more, so no block byte is present.
    QTest::newRow("addressed, no length field") << true << addressed(b).left(20) << QByteArray();
}

void TestReadReply::blockOfReply()
{
    QFETCH(bool, isAddressed);
    QFETCH(QByteArray, reply);
    const QByteArray hex = TCommFun::BytesToHex(reply);
    // Both functions take the reply as hex text and return the block as hex.
    QTEST(isAddressed ? AddressedReplyBlock(hex) : DirectReplyBlock(hex), "block");
}

void TestReadReply::readAnswer_data()
{
    QTest::addColumn<int>("smsModemMode");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("enables");
    QTest::addColumn<QStringList>("log");

    const QString en = "Read parameters Successfully!";
    const QString cn = "参数读取成功！";
    const QStringList serial = ControlsEnabledBy(EnablingEvent::ParametersReadOverSerial);
    const QStringList network = ControlsEnabledBy(EnablingEvent::ParametersReadOverNetwork);
    const QStringList smsModem = ControlsEnabledBy(EnablingEvent::ParametersReadFromSmsModem);
    // Each block is one three-byte text item: the DTU item fills Edit1, the SMS modem item Edit_2.
    const QByteArray dtuBlock = "0403313233";
    const QByteArray smsBlock = "2003313233";
    QTest::newRow("DTU, serial") << 0 << "EN" << direct(dtuBlock) << "Edit1" << en << serial << QStringList();
    QTest::newRow("DTU, serial, Chinese") << 0 << "CN" << direct(dtuBlock) << "Edit1" << cn << serial << QStringList();
    // A DTU answer in DE shows the Chinese text, while ReadOperation's progress text for DE is
    // English.
    QTest::newRow("DTU, other language reads Chinese") << 0 << "DE" << direct(dtuBlock) << "Edit1" << cn << serial
                                                     << QStringList();
    QTest::newRow("DTU, network") << 0 << "EN" << addressed(dtuBlock) << "Edit1" << en << network << QStringList();
    QTest::newRow("DTU, network, Chinese") << 0 << "CN" << addressed(dtuBlock) << "Edit1" << cn << network
                                           << QStringList();
    // Only the SMS modem answer is also written to the log.
    QTest::newRow("SMS modem") << 1 << "EN" << direct(smsBlock) << "Edit_2" << en << smsModem << QStringList{en};
    QTest::newRow("SMS modem, Chinese") << 1 << "CN" << direct(smsBlock) << "Edit_2" << cn << smsModem
                                        << QStringList{cn};
}

void TestReadReply::readAnswer()
{
    QFETCH(int, smsModemMode);
    QFETCH(QString, language);
    QFETCH(QByteArray, reply);
    QFETCH(QString, filled);
    QFETCH(QStringList, enables);
    Fixture f(smsModemMode, language);
    // parametersRead must fire once, carrying true only in SMS modem mode.
    QSignalSpy read(&f.dispatcher, &ReplyDispatcher::parametersRead);

    f.dispatcher.DispatchReply(reply);

    QCOMPARE(f.form.text(filled), QStringLiteral("123"));
    QTEST(f.presenter.status(2), "text");
    QCOMPARE(f.presenter.messages.size(), 1);
    QCOMPARE(f.presenter.messages.first().first, Presenter::Box::Information);
    QTEST(f.presenter.messages.first().second, "text");
    QStringList enabled = f.enabled();
    enabled.sort();
    enables.sort();
    // Both lists sorted, so only which controls are enabled counts, not their order.
    QCOMPARE(enabled, enables);
    QTEST(f.presenter.logLines, "log");
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().at(0).toBool(), smsModemMode == 1);
    // Nothing may be written beyond the filled control and the enabling row, per WatchedForm's
    // record.
    QSet<QString> allowed(enables.begin(), enables.end());
    allowed << filled;
    QCOMPARE(f.form.written, allowed);
}

// The values of an addressed reply may hold the bytes 7B and 7C (a heartbeat of
// 123 s, a port 124); the reply stays addressed and names the device it came from.
void TestReadReply::addressedReplyNamesTheDevice()
{
    Fixture f;
    // 08 02 00 7B and 07 02 00 7C carry two-byte values 0x007B = 123 and 0x007C = 124, the frame's
    // start and end values inside the data; 04 0B carries an 11-character id as text.
    const QByteArray block = "0802007B" "0702007C" "040B" + TCommFun::BytesToHex("98765432101");
    f.dispatcher.DispatchReply(addressed(block));
    QCOMPARE(f.session.TargetId, QStringLiteral("12345678901"));
    QCOMPARE(f.session.TargetZone, QStringLiteral("0571"));
    QCOMPARE(f.form.text("Edit5"), QStringLiteral("123"));
    QCOMPARE(f.form.text("Edit4"), QStringLiteral("124"));
    QCOMPARE(f.form.text("Edit1"), QStringLiteral("98765432101"));
    QCOMPARE(f.presenter.lastMessage(), QStringLiteral("Read parameters Successfully!"));

    // A second reply from another id and zone replaces both in the session and sets Edit5 to 0x3C
    // = 60.
    f.dispatcher.DispatchReply(addressed("0802003C", -1, true, "55555555555", "0010"));
    QCOMPARE(f.session.TargetId, QStringLiteral("55555555555"));
    QCOMPARE(f.session.TargetZone, QStringLiteral("0010"));
    QCOMPARE(f.form.text("Edit5"), QStringLiteral("60"));
}

// Each reply changes only the controls its block names, to what the block says.
void TestReadReply::lyingReplies_data()
{
    QTest::addColumn<int>("smsModemMode");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("length too large: the end byte stays out of the text")
        << 0 << direct("0403313233", 0xFFFF) << QStringList{"Edit1=123"};
    QTest::newRow("length too small: later items are left out")
        << 0 << direct("0403313233" "05023435", 5) << QStringList{"Edit1=123"};
    QTest::newRow("cut off inside a value") << 0 << direct("040B3132", 0x0D, false) << QStringList{"Edit1=12"};
    QTest::newRow("cut off inside an item header: the fragment selects the first item")
        << 0 << direct("0C", 3, false) << QStringList{"ComboBox13#0"};
    QTest::newRow("index beyond the items") << 0 << direct("220109") << QStringList{"ComboBox6#-1"};
    QTest::newRow("noise before the frame") << 0 << TCommFun::HexToBytes("00FF") + direct("0802003C")
                                            << QStringList{"Edit5=60"};
    QTest::newRow("unknown identifiers are skipped") << 0 << direct("1702AAAA" "FF00" "040139")
                                                     << QStringList{"Edit1=9"};
    QTest::newRow("a reply of nothing but the header") << 0 << TCommFun::HexToBytes("7B91") << QStringList();
    QTest::newRow("addressed, length too large") << 0 << addressed("0403313233", 0x200) << QStringList{"Edit1=123"};
    QTest::newRow("addressed, cut off") << 0 << addressed("040B31323334", 0x0D, false).left(45)
                                        << QStringList{"Edit1=1234"};
    QTest::newRow("SMS modem: length too large") << 1 << direct("2003313233", 0x1000) << QStringList{"Edit_2=123"};
    QTest::newRow("SMS modem: an unknown identifier ends the block")
        << 1 << direct("010100" "090101" "030100") << QStringList{"ComboBox_1#0"};
}

void TestReadReply::lyingReplies()
{
    QFETCH(int, smsModemMode);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, changes);
    Fixture f(smsModemMode);
    // Each named control is first set to another value, so one the reply leaves alone fails the
    // state check.
    for (const QString &c : changes) // a value the reply must overwrite
        c.contains('=') ? f.form.setText(c.section('=', 0, 0), QStringLiteral("old"))
                        : f.form.setIndex(c.section('#', 0, 0), 1);
    f.form.written.clear();

    f.dispatcher.DispatchReply(reply);

    QSet<QString> written = f.form.written;
    for (const QString &c : changes) {
        // The control must hold exactly what the entry says; its name is then struck from written.
        QCOMPARE(f.state(c), c);
        written.remove(c.section(QRegularExpression(QStringLiteral("[=#]")), 0, 0));
    }
    // The enabling row the reply may write: SMS modem mode, else an A8 first byte for the network,
    // else serial.
    const QStringList row = ControlsEnabledBy(smsModemMode ? EnablingEvent::ParametersReadFromSmsModem
                                              : reply.startsWith('\xA8') ? EnablingEvent::ParametersReadOverNetwork
                                                                         : EnablingEvent::ParametersReadOverSerial);
    for (const QString &name : row)
        written.remove(name);
    // Any name left is a control the reply changed without naming it.
    QVERIFY2(written.isEmpty(), qPrintable(QStringList(written.values()).join(' ')));
}

// Random frames with random blocks and length fields: nothing crashes, and only
// controls a decoder table names, or the read's enabling row, are ever written.
void TestReadReply::randomRepliesWriteOnlyNamedControls()
{
    // A fixed seed, so a failing sequence repeats on every run.
    QRandomGenerator random(91);
    for (int mode = 0; mode < 2; ++mode) {
        // One fixture per mode takes all 3000 replies, so written accumulates every write of the
        // run.
        Fixture f(mode);
        QSet<QString> allowed = decodedControls(mode ? SmsModemDecodeTable() : DtuDecodeTable());
        for (EnablingEvent e : {EnablingEvent::ParametersReadOverSerial, EnablingEvent::ParametersReadOverNetwork,
                                EnablingEvent::ParametersReadFromSmsModem})
            for (const QString &n : ControlsEnabledBy(e))
                allowed << n;
        for (int i = 0; i < 3000; ++i) {
            // Blocks of 0 to 39 random bytes.
            QByteArray block(int(random.bounded(40)), '\0');
            for (char &c : block)
                c = char(random.bounded(256));
            // One frame in three carries a random length up to 0xFFFF, the rest the true length;
            // one in four is cut off before its end or check byte.
            const int length = random.bounded(3) == 0 ? int(random.bounded(0x10000)) : -1;
            const bool whole = random.bounded(4) != 0;
            const QByteArray hex = TCommFun::BytesToHex(block);
            // An SMS modem takes direct frames only (and would read a 7B 90 inside an
            // addressed one as a search answer).
            const bool asAddressed = mode == 0 && random.bounded(2);
            f.dispatcher.DispatchReply(asAddressed ? addressed(hex, length, whole) : direct(hex, length, whole));
        }
        // Any written control outside the decoder table and the three read rows fails, listed in
        // the message.
        const QSet<QString> outside = f.form.written - allowed;
        QVERIFY2(outside.isEmpty(), qPrintable(QStringList(outside.values()).join(' ')));
    }
}

// While an SMS is being sent every reply is an SMS answer, a parameter block too.
void TestReadReply::readReplyWhileSendingSmsIsNoRead()
{
    // An SMS send and an empty operation alike must ignore a parameter block: no writes, no
    // message, no parametersRead.
    for (const char *operation : {"SMS", ""}) {
        Fixture f;
        f.session.CurrentOperation = QLatin1String(operation);
        QSignalSpy read(&f.dispatcher, &ReplyDispatcher::parametersRead);
        f.dispatcher.DispatchReply(direct("0403313233"));
        QVERIFY(f.form.written.isEmpty());
        QVERIFY(f.presenter.messages.isEmpty());
        QCOMPARE(read.size(), 0);
    }
}

QTEST_GUILESS_MAIN(TestReadReply)
#include "test_read_reply.moc"
