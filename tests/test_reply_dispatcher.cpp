// DispatchReply for the search answers: which branch a reply takes, how the 0x90
// answer of a DTU and of an SMS modem is shown in either variant, what it enables,
// the log echo, and replies that must change nothing.
#include "app/reply_dispatcher.h"
#include "protocol/comm_fun.h"
#include "protocol/search_reply.h"
#include "recording_presenter.h"
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {
// Fixture::enabled reports only these names, and the Fixture constructor disables each of them
// first. A DTU answer must enable all seven. An SMS modem answer must enable only the first four,
// so comparing against SmsModemEnables also checks that the last three stay disabled.
const QStringList DtuEnables = {"RadioButton1", "RadioButton2", "SpeedButton9", "N12",
                                "SpeedButton20", "SpeedButton21", "SpeedButton22"};
const QStringList SmsModemEnables = {"RadioButton1", "RadioButton2", "SpeedButton9", "N12"};

// A dispatcher wired to an in-memory form and a recording presenter, so each test reads what one
// DispatchReply changed in the status bar, message boxes, buttons and log.
struct Fixture {
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    ReplyDispatcher dispatcher{ctx};

    Fixture()
    {
        // Search is the default operation; ignoredReplies overrides it per row to check that
        // search answers outside a search change nothing.
        session.CurrentOperation = QStringLiteral("Search");
        for (const QString &name : DtuEnables)
            form.setEnabled(name, false);
        // "Stop" is a marker: a handled search answer retitles SpeedButton2, while ignoredReplies
        // asserts it still reads "Stop".
        form.setText(QStringLiteral("SpeedButton2"), QStringLiteral("Stop"));
    }
    // Lists the enabled names in DtuEnables order, so the result compares directly against
    // DtuEnables or SmsModemEnables, and an empty list means nothing was enabled.
    QStringList enabled() const
    {
        QStringList out;
        for (const QString &name : DtuEnables)
            if (form.enabled(name))
                out << name;
        return out;
    }
};
} // namespace

class TestReplyDispatcher : public QObject {
    Q_OBJECT
private slots:
    void searchAnswer_data();
    void searchAnswer();
    void leadingBytes_data();
    void leadingBytes();
    void ignoredReplies_data();
    void ignoredReplies();
    void logEcho();
    void longReplyEchoedShort_data();
    void longReplyEchoedShort();
    void addressedReplyNamesTheDevice_data();
    void addressedReplyNamesTheDevice();
    void hostileRepliesChangeNothingVisible();
};

void TestReplyDispatcher::searchAnswer_data()
{
    QTest::addColumn<int>("smsModemMode");
    QTest::addColumn<int>("variantKey");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("enables");

    // The text splits at its comma into hardware and software. Rows with VariantKey 1 show only
    // what lies inside the parentheses, e.g. "V1.0(HW2)" gives "HW2". Rows with 7053 show each
    // piece whole.
    const QByteArray v = "V1.0(HW2),V3.1(SW5)";
    QTest::newRow("DTU, normal variant")
        << 0 << 1 << "EN" << v << "Searched DTU Successfully!\r\nHardware:HW2,Software:SW5"
        << "Searched DTU Successfully!\r\nHardware:HW2,Software:SW5" << DtuEnables;
    QTest::newRow("DTU, factory variant")
        << 0 << 7053 << "EN" << v << "Searched DTU Successfully!\r\nHardware:V1.0(HW2),Software:V3.1(SW5)"
        << "Searched DTU Successfully!\r\nHardware:V1.0(HW2),Software:V3.1(SW5)" << DtuEnables;
    QTest::newRow("DTU, Chinese")
        << 0 << 1 << "CN" << v << "成功搜索到DTU！\r\n硬件：HW2,软件：SW5" << "成功搜索到DTU！\r\n硬件：HW2,软件：SW5" << DtuEnables;
    // Without a comma the hardware part is empty and the whole text becomes the software part.
    QTest::newRow("DTU, factory, no comma")
        << 0 << 7053 << "EN" << QByteArray("V9(X)") << "Searched DTU Successfully!\r\nHardware:,Software:V9(X)"
        << "Searched DTU Successfully!\r\nHardware:,Software:V9(X)" << DtuEnables;
    // Device text is placed as it is, so placeholders such as %1 and %2 arriving from the device
    // must not be substituted or reordered.
    QTest::newRow("DTU, texts holding %1 stay as they are")
        << 0 << 7053 << "EN" << QByteArray("%2,%1") << "Searched DTU Successfully!\r\nHardware:%2,Software:%1"
        << "Searched DTU Successfully!\r\nHardware:%2,Software:%1" << DtuEnables;
    // For an SMS modem the status line joins the two sentences with a space, while the message box
    // still breaks the line with \r\n.
    QTest::newRow("SMS modem, normal variant")
        << 1 << 1 << "EN" << v << "Searched SMS Modem Successfully! Hardware:HW2,Software:SW5"
        << "Searched SMS Modem Successfully!\r\nHardware:HW2,Software:SW5" << SmsModemEnables;
    QTest::newRow("SMS modem, factory variant, Chinese")
        << 1 << 7053 << "CN" << v << "成功搜索到SMS Modem！ 硬件：V1.0(HW2),软件：V3.1(SW5)"
        << "成功搜索到SMS Modem！\r\n硬件：V1.0(HW2),软件：V3.1(SW5)" << SmsModemEnables;
    QTest::newRow("DTU, GBK text")
        << 0 << 7053 << "EN" << QByteArray("\xD3\xB2\xBC\xFE,\xC8\xED\xBC\xFE") // 硬件,软件
        << "Searched DTU Successfully!\r\nHardware:硬件,Software:软件"
        << "Searched DTU Successfully!\r\nHardware:硬件,Software:软件" << DtuEnables;
}

void TestReplyDispatcher::searchAnswer()
{
    QFETCH(int, smsModemMode);
    QFETCH(int, variantKey);
    QFETCH(QString, language);
    QFETCH(QByteArray, text);
    Fixture f;
    f.session.SmsModemMode = smsModemMode;
    f.session.VariantKey = variantKey;
    f.session.UiLanguage = language;
    QSignalSpy answered(&f.dispatcher, &ReplyDispatcher::searchAnswered);

    f.dispatcher.DispatchReply(BuildSearchReply(text));

    QTEST(f.presenter.status(2), "status");
    QCOMPARE(f.presenter.messages.size(), 1);
    QCOMPARE(f.presenter.messages.first().first, Presenter::Box::Information);
    QTEST(f.presenter.messages.first().second, "box");
    QTEST(f.enabled(), "enables");
    // A handled search answer puts the search buttons back to their idle labels in the interface
    // language.
    QCOMPARE(f.form.text("SpeedButton2"), language == "EN" ? QStringLiteral("Search") : QStringLiteral("搜索"));
    QCOMPARE(f.form.text("N6"), language == "EN" ? QStringLiteral("Star Search") : QStringLiteral("启动搜索"));
    QCOMPARE(answered.size(), 1);
    // The third argument of searchAnswered tells a DTU answer (false) from an SMS modem answer
    // (true).
    QCOMPARE(answered.first().at(2).toBool(), smsModemMode == 1);
    QVERIFY(f.presenter.logLines.isEmpty()); // show-codes is off
}

// Bytes before the start byte are skipped (a DTU only when the reply also ends);
// the search for the start byte keeps the byte boundaries.
void TestReplyDispatcher::leadingBytes_data()
{
    // prefixHex is hex text turned into bytes by HexToBytes. "07B0" gives the bytes 0x07 and 0xB0,
    // so no 0x7B start byte appears even though the digits read 7B.
    QTest::addColumn<int>("smsModemMode");
    QTest::addColumn<QByteArray>("prefixHex");
    QTest::addColumn<bool>("cutEnd");
    QTest::addColumn<bool>("answered");

    QTest::newRow("DTU: noise before a whole reply") << 0 << QByteArray("0102") << false << true;
    QTest::newRow("DTU: digits 7B across two bytes") << 0 << QByteArray("07B0") << false << true;
    QTest::newRow("DTU: no end byte, noise kept, ignored") << 0 << QByteArray("0102") << true << false;
    QTest::newRow("SMS modem: noise skipped without end byte") << 1 << QByteArray("0102") << true << true;
}

void TestReplyDispatcher::leadingBytes()
{
    QFETCH(int, smsModemMode);
    QFETCH(QByteArray, prefixHex);
    QFETCH(bool, cutEnd);
    QFETCH(bool, answered);
    Fixture f;
    f.session.SmsModemMode = smsModemMode;
    // With this variant the pieces of "H,S" come through unchanged, so the spy arguments are
    // exactly "H" and "S".
    f.session.VariantKey = 7053;
    QByteArray reply = TCommFun::HexToBytes(prefixHex) + BuildSearchReply("H,S");
    // Dropping the last byte removes the end byte. Per the rows, a DTU reply is then ignored,
    // while an SMS modem reply is still answered.
    if (cutEnd)
        reply.chop(1);
    QSignalSpy spy(&f.dispatcher, &ReplyDispatcher::searchAnswered);
    f.dispatcher.DispatchReply(reply);
    QCOMPARE(spy.size(), answered ? 1 : 0);
    if (answered) {
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("H"));
        QCOMPARE(spy.first().at(1).toString(), QStringLiteral("S"));
    }
}

void TestReplyDispatcher::ignoredReplies_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("smsModemMode");
    QTest::addColumn<QByteArray>("replyHex");

    // Kept as hex so that every row goes through the same HexToBytes call in ignoredReplies.
    const QByteArray search = TCommFun::BytesToHex(BuildSearchReply("H,S"));
    QTest::newRow("a search answer while sending SMS") << "SMS" << 0 << search;
    QTest::newRow("a search answer with no operation") << "" << 0 << search;
    // A well-formed frame (start, code 0x55, zero length, end byte) whose code is not a search
    // answer.
    QTest::newRow("DTU: unknown code") << "Search" << 0 << QByteArray("7B5500007C");
    QTest::newRow("DTU: other envelope") << "Search" << 0 << QByteArray("55AA90");
    QTest::newRow("DTU: start byte alone") << "Search" << 0 << QByteArray("7B");
    // An A8 81 addressed frame padded with twenty '0' characters; with the SMS modem mode set it
    // must not be taken for a search answer.
    QTest::newRow("SMS modem: addressed frame") << "Search" << 1 << QByteArray("A881") + QByteArray("30").repeated(20);
    QTest::newRow("empty") << "Read" << 0 << QByteArray();
}

void TestReplyDispatcher::ignoredReplies()
{
    QFETCH(QString, operation);
    QFETCH(int, smsModemMode);
    QFETCH(QByteArray, replyHex);
    Fixture f;
    f.session.CurrentOperation = operation;
    f.session.SmsModemMode = smsModemMode;
    f.dispatcher.DispatchReply(TCommFun::HexToBytes(replyHex));
    // Being ignored means no message box, no status text, no button enabled, and SpeedButton2
    // untouched.
    QVERIFY(f.presenter.messages.isEmpty());
    QVERIFY(f.presenter.status(2).isEmpty());
    QVERIFY(f.enabled().isEmpty());
    QCOMPARE(f.form.text("SpeedButton2"), QStringLiteral("Stop"));
}

void TestReplyDispatcher::logEcho()
{
    Fixture f;
    // ShowCodes turns on the receive echo; SMS as the operation shows the echo does not depend on
    // a search branch.
    f.session.ShowCodes = true;
    f.session.CurrentOperation = QStringLiteral("SMS"); // logged whatever the branch
    for (int i = 0; i < 1000; ++i)
        f.presenter.log(QStringLiteral("old"));
    f.dispatcher.DispatchReply(QByteArray("A\x00\n\x7F", 4));
    QCOMPARE(f.presenter.logLineCount(), 1002); // 1000 lines are kept
    // In the ASCII echo each non-printing byte shows as '.', and the HEX echo writes every byte as
    // two uppercase digits followed by a space.
    QCOMPARE(f.presenter.logLines.at(1000), QStringLiteral("Receive(ASCII):A..."));
    QCOMPARE(f.presenter.logLines.at(1001), QStringLiteral("Receive(HEX):41 00 0A 7F "));

    // The log held 1002 lines after the first echo. It is emptied before this echo, whereas at
    // 1000 lines it was kept.
    f.dispatcher.DispatchReply("B"); // 1002 lines: emptied first
    QCOMPARE(f.presenter.logLines, (QStringList{"Receive(ASCII):B", "Receive(HEX):42 "}));
}

// A reply of up to 4096 bytes is echoed whole; a longer one by its first 1024
// bytes and its length, so a device that never goes quiet cannot put megabytes
// into one log line.
void TestReplyDispatcher::longReplyEchoedShort_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("shown");
    QTest::newRow("4096 bytes: whole") << 4096 << 4096;
    QTest::newRow("4097 bytes: shortened") << 4097 << 1024;
    QTest::newRow("1 MiB: shortened") << (1 << 20) << 1024;
}

void TestReplyDispatcher::longReplyEchoedShort()
{
    QFETCH(int, size);
    QFETCH(int, shown);
    Fixture f;
    f.session.ShowCodes = true;
    f.session.CurrentOperation = QStringLiteral("Read");
    f.dispatcher.DispatchReply(QByteArray(size, 'x'));
    QCOMPARE(f.presenter.logLines.size(), 2);
    // A shortened echo carries the total length, e.g. 4097 bytes show 1024 'x' then "... (4097
    // bytes)". The ASCII line needs a separating space before it; the HEX line already ends with
    // one.
    const QString tail = shown < size ? QStringLiteral("... (%1 bytes)").arg(size) : QString();
    QCOMPARE(f.presenter.logLines.at(0),
             "Receive(ASCII):" + QString(shown, 'x') + (tail.isEmpty() ? QString() : " " + tail));
    QCOMPARE(f.presenter.logLines.at(1), "Receive(HEX):" + QString("78 ").repeated(shown) + tail);
}

// The ID and area code are kept in Config.ini: one that would break its lines
// leaves the device named before.
void TestReplyDispatcher::addressedReplyNamesTheDevice_data()
{
    // After A8 81 the first 11 bytes are the ID and the next 4 the area code, matching the first
    // reply in addressedReplyNamesTheDevice.
    QTest::addColumn<QByteArray>("idAndZone"); // raw bytes 3 to 17 and beyond
    QTest::addColumn<bool>("named");

    QTest::newRow("another device") << QByteArray("98765432109" "0572" "\x55\x01") << true;
    QTest::newRow("too short to name a device") << QByteArray("98765") << false;
    // These 11 bytes hold line breaks and the zone holds more, so saving them would add lines to
    // the settings file.
    QTest::newRow("a line break in the ID") << QByteArray("\n[Ver]\nCEO=" "EN\n\n" "\x55\x01") << false;
    // The explicit length keeps the embedded zero byte; without it the array would end at the
    // zero.
    QTest::newRow("a zero byte in the area code") << QByteArray("98765432109" "05\x00" "2" "\x55\x01", 17) << false;
}

void TestReplyDispatcher::addressedReplyNamesTheDevice()
{
    QFETCH(QByteArray, idAndZone);
    QFETCH(bool, named);
    Fixture f;
    // Splitting the literals stops the \x81 escape from absorbing the digits that follow. This
    // first reply names the device the later checks fall back to.
    QByteArray reply = "\xA8\x81" "12345678901" "0571";
    reply += QByteArray("\x55\x01", 2); // a code of no interest here
    f.dispatcher.DispatchReply(reply);
    QCOMPARE(f.session.TargetId, QStringLiteral("12345678901"));
    QCOMPARE(f.session.TargetZone, QStringLiteral("0571"));

    f.dispatcher.DispatchReply("\xA8\x81" + idAndZone);
    QCOMPARE(f.session.TargetId, named ? QStringLiteral("98765432109") : QStringLiteral("12345678901"));
    QCOMPARE(f.session.TargetZone, named ? QStringLiteral("0572") : QStringLiteral("0571"));
    // Naming a device, or refusing a name, never opens a message box.
    QVERIFY(f.presenter.messages.isEmpty());
}

// Random replies, and search answers whose length field lies, never crash; a lying
// length only shortens the text.
void TestReplyDispatcher::hostileRepliesChangeNothingVisible()
{
    Fixture f;
    f.session.VariantKey = 7053;
    // A fixed seed makes the 2000 random replies, of 0 to 63 bytes each with a random mode, the
    // same on every run, so a crash repeats.
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        QByteArray reply(int(random.bounded(64)), '\0');
        for (char &c : reply)
            c = char(random.bounded(256));
        f.session.SmsModemMode = int(random.bounded(2));
        f.dispatcher.DispatchReply(reply);
    }
    // Created after the random loop, so spy.last() is the answer to the reply just sent.
    QSignalSpy spy(&f.dispatcher, &ReplyDispatcher::searchAnswered);
    f.session.SmsModemMode = 0;
    // Only "A,B" follows the length and no end byte is present, so the text is taken from the
    // bytes that are there.
    f.dispatcher.DispatchReply(TCommFun::HexToBytes("7B90FFFF412C42")); // claims 65535 bytes
    QCOMPARE(spy.last().at(0).toString(), QStringLiteral("A"));
    QCOMPARE(spy.last().at(1).toString(), QStringLiteral("B"));
    // Length 1 reads only "A". With no comma, that gives an empty hardware part and "A" as
    // software, as in the no-comma row of searchAnswer.
    f.dispatcher.DispatchReply(TCommFun::HexToBytes("7B900001412C427C")); // claims 1 byte
    QCOMPARE(spy.last().at(0).toString(), QString());
    QCOMPARE(spy.last().at(1).toString(), QStringLiteral("A"));
}

QTEST_GUILESS_MAIN(TestReplyDispatcher)
#include "test_reply_dispatcher.moc"
