// Read all parameters end to end: the operation on each path, then over a
// pseudo-terminal against dtu-sim as a DTU and as an SMS modem, the sim's factory
// parameters and grouped reads, and hostile blocks loaded into the sim.
#include "app/enabling_rules.h"
#include "app/main_window_setup.h"
#include "app/read_operation.h"
#include "app/reply_dispatcher.h"
#include "links/serial_link.h"
#include "pages/page_clear.h"
#include "pages/page_controls.h"
#include "pages/parameter_decoder.h"
#include "pages/parameter_encoder.h"
#include "pages/parameter_write_table.h"
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "protocol/read_reply.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include "program_run.h"
#include "page_snapshot.h"
#include "sim_process.h"
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

namespace {
// The main window as far as a read goes, its port bound to path.
struct Tool {
    // Members are built in declaration order, so session, form and presenter must stay above ctx,
    // which binds to them, and ctx and link must stay above dispatcher and read, which take them
    // in their initializers.
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    ReplyDispatcher dispatcher{ctx};
    ReadOperation read{ctx, link};
    // Stays false when the path is empty, which request() uses to run the serial path with no open
    // port.
    bool opened = false;

    Tool(const QString &path, bool smsModem, const QString &language = QStringLiteral("EN"),
         const QString &configPath = QStringLiteral("Com"))
    {
        // Set before CreateMainWindow(ctx) runs, so it already finds them in the session; FirstCom
        // is 1 for an SMS modem and 0 for a DTU.
        session.UiLanguage = language;
        session.FirstCom = smsModem ? 1 : 0;
        session.ConfigPath = configPath;
        CreateMainWindow(ctx);
        // Configures port 1 with the given path; the open below uses the same port number 1.
        link.binding().setConfigured({{1, path}});
        // Attached before the port opens, so nothing the link reports after opening bypasses the
        // dispatcher.
        dispatcher.listenTo(link);
        if (!path.isEmpty())
            opened = link.open(1, 9);
    }
};

// Runs dtu-sim once with the given arguments and a limit of 10000, giving back its exit code and
// captured output; the sim that answers reads is SimProcess instead.
ProgramRun simRun(const QStringList &arguments) { return RunProgram(QStringLiteral("dtu-sim"), arguments, 10000); }

// The block the sim holds, from its --print-items.
QByteArray simBlock(const QStringList &arguments = {})
{
    // --print-items goes after the caller's arguments, so options such as --sms-modem or --items
    // shape the block that is printed.
    QByteArray hex = simRun(arguments + QStringList{"--print-items"}).out;
    // The printout is hex pairs split by spaces and newlines: the lines "0C 01 01" and "04 00"
    // become "0C01010400", five bytes after HexToBytes.
    hex.replace(' ', "").replace('\n', "");
    return TCommFun::HexToBytes(hex);
}

// Items of a well-formed block by identifier, in block order.
QList<QPair<int, QByteArray>> itemsOf(const QByteArray &block)
{
    QList<QPair<int, QByteArray>> items;
    // Each item is an identifier byte, a length byte and that many value bytes, so pos advances by
    // 2 plus the length; for 0C 01 01 04 00 it visits 0 and 3 and stops at 5. The pos + 1 test
    // needs a length byte, so a lone last byte is dropped, and mid clips a last item whose length
    // runs past the end.
    for (qsizetype pos = 0; pos + 1 < block.size(); pos += 2 + quint8(block.at(pos + 1)))
        items.append({quint8(block.at(pos)), block.mid(pos, 2 + quint8(block.at(pos + 1)))});
    return items;
}


// Writes text into the caller's temporary file and returns its name, or an empty string if it
// cannot be opened; closing flushes it for the sim, and it stays on disk only while the caller
// keeps the QTemporaryFile.
QString itemsFile(QTemporaryFile &file, const QByteArray &text)
{
    if (!file.open())
        return QString();
    file.write(text);
    file.close();
    return file.fileName();
}

// Reads through the sim and waits for the answer.
bool readAll(Tool &tool)
{
    // The spy exists before start(), so an answer that arrives during start() is still counted.
    QSignalSpy read(&tool.dispatcher, &ReplyDispatcher::parametersRead);
    if (!tool.read.start())
        return false;
    // wait() only reports an emission after it is entered, so size() == 1 accepts an answer that
    // came earlier; no answer within 5000 ms is a failure.
    return read.wait(5000) || read.size() == 1;
}
} // namespace

class TestReadOperation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void request_data();
    void request();
    void serialRequestOnTheLine();
    void readsTheSimsParameters_data();
    void readsTheSimsParameters();
    void dtuReadGivesBackWhatTheSimHolds();
    void factoryStoreCoversEveryIdentifier();
    void groupedReadsAnswerOnlyWhatIsAsked_data();
    void groupedReadsAnswerOnlyWhatIsAsked();
    void hostileItemsTouchNothingElse();
    void simRefusesBadItemsFiles_data();
    void simRefusesBadItemsFiles();
};

void TestReadOperation::initTestCase()
{
    // Most tests below need dtu-sim, so a missing program stops the run here instead of failing
    // each test.
    QVERIFY2(!SimProcess::Program("dtu-sim").isEmpty(), "DTU_BIN_DIR is not set");
}

void TestReadOperation::request_data()
{
    QTest::addColumn<QString>("configPath");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withSender");
    QTest::addColumn<QByteArray>("frameHex");
    QTest::addColumn<QString>("status");

    // The network and WiFi request addressed to the TargetId and TargetZone that request() sets:
    // eleven bytes 31 for the 11-character id and four bytes 30 for the 4-character zone, the
    // ASCII codes of '1' and '0'.
    const QByteArray addressedRead = "A881" + QByteArray("31").repeated(11) + QByteArray("30").repeated(4) + "800185";
    QTest::newRow("network") << "Network" << "EN" << true << addressedRead << "Reading parameters by network......";
    QTest::newRow("network, Chinese") << "Network" << "CN" << true << addressedRead << "正在通过网络读取所有参数......";
    QTest::newRow("WiFi") << "WiFi" << "EN" << true << addressedRead << "Reading local parameters by WiFi......";
    QTest::newRow("WiFi, Chinese") << "WiFi" << "CN" << true << addressedRead << "正在通过WiFi读取所有参数......";
    // No sender is installed, so start() must fail and nothing is recorded.
    QTest::newRow("network, no link yet") << "Network" << "EN" << false << addressedRead
                                          << "Reading parameters by network......";
    // The serial rows still get their frame from request() although the closed port refuses the
    // write.
    QTest::newRow("serial, port closed: the write fails") << "Com" << "EN" << false << QByteArray("7B9400007C")
                                                           << "Reading parameters......";
    QTest::newRow("serial, Chinese, port closed") << "Com" << "CN" << false << QByteArray("7B9400007C")
                                                  << "正在读取所有参数......";
    // DE, neither EN nor CN, gets the English progress text.
    QTest::newRow("other language: the progress text is English") << "Network" << "DE" << true << addressedRead
                                                                   << "Reading parameters by network......";
}

// The request of each path and its progress text; a path whose link is missing or
// closed sends nothing and says so by its result. The pages are emptied when the
// whole reply is there, not before: a reply that never comes leaves them.
void TestReadOperation::request()
{
    QFETCH(QString, configPath);
    QFETCH(QString, language);
    QFETCH(bool, withSender);
    // An empty path leaves the serial port closed, so the Com rows reach only the failing write.
    Tool tool(QString(), false, language, configPath);
    tool.session.TargetId = QStringLiteral("11111111111");
    tool.session.TargetZone = QStringLiteral("0000");
    tool.session.TargetZoneValid = true;
    QList<QByteArray> sent;
    if (withSender) {
        // Each sender records its frame under the path's name, so the final check can tell which
        // sender the operation used.
        tool.read.setNetworkSend([&](const QByteArray &f) { sent << "network:" + TCommFun::BytesToHex(f); return true; });
        tool.read.setWiFiSend([&](const QByteArray &f) { sent << "wifi:" + TCommFun::BytesToHex(f); return true; });
    }
    // Set before start(): Edit1 must survive start() and be emptied only by the reply, ComboBox6
    // must end emptied too, and CurrentOperation must be replaced by Read.
    tool.form.setText("Edit1", "05597955001");
    tool.form.setIndex("ComboBox6", 1);
    tool.form.setText("Edit85", "600"); // kept by the emptying
    tool.session.CurrentOperation = QStringLiteral("Search");

    const bool ok = tool.read.start();
    // Counted before the reply is dispatched, so it holds only what start() produced and not the
    // success message.
    const qsizetype messages = tool.presenter.messages.size();

    QCOMPARE(ok, withSender);
    QCOMPARE(tool.session.CurrentOperation, QStringLiteral("Read"));
    QTEST(tool.presenter.status(2), "status");
    QCOMPARE(tool.form.text("Edit1"), QStringLiteral("05597955001"));
    // request() returns the frame built for the path even when nothing went out, so the Com rows
    // can check it with a closed port.
    QTEST(TCommFun::BytesToHex(tool.read.request()), "frameHex");
    // Two literals, so the hex escape ends at 05 instead of taking in the following c; the size 7
    // is the identifier, the length 5 and the five letters.
    const QByteArray apnOnly("\x01\x05" "cmnet", 7);
    // Com answers with the serial read reply; Network and WiFi with a hand-built addressed reply
    // naming the same id and zone, length 0007, the block and a zero byte after it.
    tool.dispatcher.DispatchReply(configPath == "Com" ? BuildReadReply(apnOnly)
                                                      : TCommFun::HexToBytes("A881" "3131313131313131313131" "30303030" "8101" "0007")
                                                            + apnOnly + char(0));
    QCOMPARE(tool.form.text("Edit16"), QStringLiteral("cmnet"));
    // With the whole reply in, the pages are emptied and refilled: Edit1 and ComboBox6, absent
    // from the block, end empty while Edit85 keeps its value.
    QCOMPARE(tool.form.text("Edit1"), QString());
    QCOMPARE(tool.form.index("ComboBox6"), -1);
    QCOMPARE(tool.form.text("Edit85"), QStringLiteral("600"));
    QFETCH(QByteArray, frameHex);
    const QByteArray prefix = configPath == "WiFi" ? "wifi:" : "network:";
    // Exactly one frame, through the sender matching the path, or none when no sender was
    // installed.
    QCOMPARE(sent, withSender ? QList<QByteArray>{prefix + frameHex} : QList<QByteArray>{});
    // Only the serial path produces a message before the reply, from the failed write; it must be
    // the only one.
    if (configPath == "Com") // the serial library's message
        QCOMPARE(messages, 1);
}

void TestReadOperation::serialRequestOnTheLine()
{
    // The tool writes to the pair's path and the test reads what arrives at the other end.
    PtyPair device;
    QVERIFY(device.isValid());
    Tool tool(device.path(), false);
    QVERIFY(tool.opened);
    // With codes shown, each sent frame is logged as spaced hex, which the logLines check below
    // relies on.
    tool.link.setShowCodes(true);
    QVERIFY(tool.read.start());
    QByteArray line;
    // The frame may arrive in pieces, so reads accumulate until the five request bytes are there
    // or 2000 ms pass.
    QTRY_VERIFY_WITH_TIMEOUT((line += device.readAvailable()).size() >= 5, 2000);
    QCOMPARE(TCommFun::BytesToHex(line), QByteArray("7B9400007C"));
    QCOMPARE(tool.presenter.logLines, QStringList{"Send:7B 94 00 00 7C "});
    QCOMPARE(tool.presenter.status(2), QStringLiteral("Reading parameters......"));
}

void TestReadOperation::readsTheSimsParameters_data()
{
    QTest::addColumn<bool>("smsModem");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("done");
    QTest::newRow("DTU") << false << "EN" << "Read parameters Successfully!";
    QTest::newRow("DTU, Chinese") << false << "CN" << "参数读取成功！";
    QTest::newRow("SMS modem") << true << "EN" << "Read parameters Successfully!";
}

// The Form ends as the sim's block applied to the emptied pages: every item
// arrived, and the answer is announced and enables its row.
void TestReadOperation::readsTheSimsParameters()
{
    QFETCH(bool, smsModem);
    QFETCH(QString, language);
    const QStringList simArguments = smsModem ? QStringList{"--sms-modem"} : QStringList{};
    // The expected block comes from a separate sim run with the same arguments, before the
    // answering sim starts; the size check catches an empty or failed printout.
    const QByteArray held = simBlock(simArguments);
    QVERIFY(held.size() > 100);
    SimProcess sim(simArguments);
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path(), smsModem, language);
    QVERIFY(tool.opened);
    // A copy of the form before the read, emptied as the read empties the pages, so applying the
    // held block to it must give exactly the read form.
    MemoryForm expected = tool.form;
    ClearParameterPages(expected);

    QVERIFY(readAll(tool));

    const QByteArray hex = TCommFun::BytesToHex(held);
    // The copy is filled from the held block as hex by the decoder for the device kind.
    smsModem ? ApplySmsModemParameterBlock(hex, expected) : ApplyParameterBlock(hex, expected);
    EnableFor(expected, smsModem ? EnablingEvent::ParametersReadFromSmsModem : EnablingEvent::ParametersReadOverSerial);
    QCOMPARE(PageSnapshot(tool.form), PageSnapshot(expected));
    QTEST(tool.presenter.status(2), "done");
    // The success text appears once as a message and also in status field 2.
    QCOMPARE(tool.presenter.messages.size(), 1);
    QTEST(tool.presenter.lastMessage(), "done");
    if (smsModem) {
        // Spot checks on top of the snapshot, so a decoding fault that shows in both forms alike
        // is still caught.
        QCOMPARE(tool.form.text("Edit42"), QStringLiteral("输入2低")); // a UCS-2 message
        QCOMPARE(tool.form.itemText("ComboBox_8"), QStringLiteral("115200"));
        QCOMPARE(tool.form.text("Edit_13"), QStringLiteral("13900000002"));
        QCOMPARE(tool.form.index("ComboBox_5"), tool.form.index("ComboBox_2"));
        QVERIFY(tool.form.enabled("SpeedButton11"));
    } else {
        QCOMPARE(tool.form.text("Edit1"), QStringLiteral("05597955001"));
        QCOMPARE(tool.form.text("Edit16"), QStringLiteral("cmnet"));
        QCOMPARE(tool.form.itemText("ComboBox8"), QStringLiteral("115200"));
        QCOMPARE(tool.form.text("Edit23"), QStringLiteral("580417"));
        QVERIFY(tool.form.enabled("SpeedButton4"));
        // A full read never fills these; they end emptied.
        QCOMPARE(tool.form.index("ComboBox26"), -1);
        QCOMPARE(tool.form.text("Edit54"), QString());
    }
}

// Each page write the read fills completely builds, from the Form, exactly the
// items the sim holds; so does the local page apart from the items a read skips.
void TestReadOperation::dtuReadGivesBackWhatTheSimHolds()
{
    // Keyed by identifier; an identifier held twice would keep its later item.
    QMap<int, QByteArray> held;
    for (const auto &item : itemsOf(simBlock()))
        held[item.first] = item.second;
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path(), false);
    QVERIFY(readAll(tool));
    // Conditions of the write, not parameters: ticked so every item travels.
    tool.form.setChecked("CheckBox4", true);
    tool.form.setChecked("CheckBox5", true);
    tool.form.setIndex("ComboBox26", 0); // 0x81, which a read leaves empty

    // Items page 1 builds that a read leaves untouched, so they cannot match the sim; 0x81 is the
    // ComboBox26 item set above.
    const QSet<int> readSkips = {0x81, 0x70, 0xC3, 0xC4};
    // Pages 4 to 7 are not checked here.
    for (int page : {1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        const BlockBuild built = BuildParameterBlock(page, tool.form);
        // A refused build names the control that stopped it.
        QVERIFY2(built.ok(), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(built.refusal.control)));
        for (const auto &item : itemsOf(built.block.bytes)) {
            if (page == 1 && readSkips.contains(item.first))
                continue;
            // Whole items are compared, identifier and length bytes included; an identifier the
            // sim lacks gives an empty held value and fails.
            QVERIFY2(item.second == held.value(item.first),
                     qPrintable(QStringLiteral("page %1 item %2: %3, the sim holds %4")
                                    .arg(page).arg(item.first, 2, 16)
                                    .arg(QString::fromLatin1(TCommFun::BytesToHex(item.second, true)),
                                         QString::fromLatin1(TCommFun::BytesToHex(held.value(item.first), true)))));
        }
    }
}

// The factory DTU holds every identifier of the page writes once, an SMS modem
// every identifier of its pages; both blocks are well formed to the last byte.
void TestReadOperation::factoryStoreCoversEveryIdentifier()
{
    // Once against the DTU factory block and once against the SMS modem one.
    for (bool smsModem : {false, true}) {
        const QByteArray block = simBlock(smsModem ? QStringList{"--sms-modem"} : QStringList{});
        QList<int> ids;
        qsizetype end = 0;
        for (const auto &item : itemsOf(block)) {
            ids << item.first;
            end += item.second.size();
        }
        // Equal only when itemsOf consumed every byte; a lone trailing byte, which has no length,
        // would be left out and make the sum smaller.
        QCOMPARE(end, block.size());
        QSet<int> wanted;
        if (smsModem) {
            // For the SMS modem the wanted identifiers are those of its decoder table; for the
            // DTU, those of every write page 1 to 19.
            for (const DecodeRow &row : SmsModemDecodeTable())
                wanted << row.identifier;
        } else {
            for (int page = 1; page <= 19; ++page)
                for (const WriteItem &item : WriteItemsOf(page))
                    wanted << item.identifier;
        }
        // Equal sets prove the same identifiers; equal sizes as well prove none is held twice,
        // since wanted has no repeats.
        QCOMPARE(QSet<int>(ids.begin(), ids.end()), wanted);
        QCOMPARE(ids.size(), wanted.size());
    }
}

void TestReadOperation::groupedReadsAnswerOnlyWhatIsAsked_data()
{
    QTest::addColumn<bool>("smsModem");
    QTest::addColumn<int>("selector");
    QTest::addColumn<QString>("itemsText"); // "" = the factory block
    QTest::newRow("DTU, SMS group") << false << int(Cmd::ReadSmsGroup) << QString();
    QTest::newRow("DTU, IO-alarm group") << false << int(Cmd::ReadIoAlarmGroup) << QString();
    QTest::newRow("SMS modem, SMS group") << true << int(Cmd::ReadSmsGroup) << QString();
    QTest::newRow("SMS modem, IO-alarm group") << true << int(Cmd::ReadIoAlarmGroup) << QString();
    // Held twice, held out of order, not held at all, and cut short at the end.
    QTest::newRow("loaded items") << false << int(Cmd::ReadSmsGroup)
                                  << "51 01 AA  01 00  83 01 01  50 02 31 32  51 01 BB  04 01 39  5F 05 41";
}

void TestReadOperation::groupedReadsAnswerOnlyWhatIsAsked()
{
    QFETCH(bool, smsModem);
    QFETCH(int, selector);
    QFETCH(QString, itemsText);
    QTemporaryFile file;
    // The factory rows run the sim without --items; the loaded row writes itemsText to the
    // temporary file, which must outlive every sim run below.
    QStringList arguments = smsModem ? QStringList{"--sms-modem"} : QStringList{};
    if (!itemsText.isEmpty())
        arguments << "--items" << itemsFile(file, itemsText.toLatin1());
    // Whatever the sim holds, factory or loaded, is printed back, so the expected answer is
    // derived from it rather than written out.
    const QByteArray held = simBlock(arguments);
    QByteArray expected;
    // Collected per identifier in the group's order and, within one identifier, in block order, so
    // duplicates are all kept; the inner guard lets a last byte without a length end the scan.
    for (const char id : GroupedReadIdentifiers(quint8(selector)))
        for (qsizetype pos = 0; pos < held.size(); pos += 2 + (pos + 1 < held.size() ? quint8(held.at(pos + 1)) : 0))
            if (held.at(pos) == id)
                expected += held.mid(pos, 2 + (pos + 1 < held.size() ? quint8(held.at(pos + 1)) : 0));
    // For the loaded row the expectation is also pinned: 83, 50, both 51 items in block order, and
    // the cut-short 5F item as its three bytes; 01 and 04 are not collected.
    if (!itemsText.isEmpty())
        QCOMPARE(TCommFun::BytesToHex(expected), QByteArray("830101" "50023132" "5101AA" "5101BB" "5F0541"));

    SimProcess sim(arguments);
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path(), smsModem);
    QSignalSpy replies(&tool.link, &SerialLink::replyReceived);
    // The group read goes out as a raw frame, bypassing ReadOperation, and the spy takes the reply
    // as the link delivers it.
    QVERIFY(tool.link.send(BuildFrame("Com", quint8(selector), 0)));
    QVERIFY(replies.wait(5000));
    // The sim's answer must be the read reply built from exactly those items, compared as hex so a
    // failure shows readable bytes.
    QCOMPARE(TCommFun::BytesToHex(replies.first().at(0).toByteArray()), TCommFun::BytesToHex(BuildReadReply(expected)));
}

// A block loaded from a file, malformed items included, fills only what it names.
void TestReadOperation::hostileItemsTouchNothingElse()
{
    // One item per line, with # comments and free spacing, which the sim accepts as the refusal
    // tests below show.
    const QByteArray items =
        "# hostile, item by item\n"
        "0C 01 09          # an index beyond the list\n"
        "06 04 FF FF FF FF # a number that wraps\n"
        "17 02 AA AA       # unknown, skipped\n"
        "81 01 01          # not filled by a read\n"
        "50 00             # MQTT server emptied\n"
        "10 03 FF 00 0A    # bytes that are no text\n"
        "30 04 00 00 00 07 # a baud rate not in the list\n"
        "0D 01 03          # shows the URL rows\n"
        "05 FF 31 32       # promises 255 bytes, brings 2\n";
    QTemporaryFile file;
    const QString path = itemsFile(file, items);
    SimProcess sim({"--items", path});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Tool tool(sim.path(), false);
    // Edit90 is named by the 50 00 item and must empty, Edit99 by no item and must keep its text,
    // and Edit1 is emptied by the clearing.
    tool.form.setText("Edit90", "old.example.com");
    tool.form.setText("Edit99", "kept.example.com");
    tool.form.setText("Edit1", "05597955001");
    MemoryForm expected = tool.form;
    ClearParameterPages(expected);

    QVERIFY(readAll(tool));

    // Only these changes are expected on the emptied pages; every other item, unknown, out of
    // range or not read, must leave its control as clearing left it.
    expected.setText("Edit3", "-1");
    expected.setText("Edit90", "");
    // Expected through the same TextCodec, so the test does not fix how bytes that are no text are
    // shown.
    expected.setText("Edit11", TextCodec::decode(QByteArray("\xFF\x00\x0A", 3)));
    expected.setText("Edit2", "12");
    // The 0D 01 03 item makes these four controls visible.
    for (const char *shown : {"Label90", "Edit48", "Label91", "Edit49"})
        expected.setVisible(QLatin1String(shown), true);
    EnableFor(expected, EnablingEvent::ParametersReadOverSerial);
    QCOMPARE(PageSnapshot(tool.form), PageSnapshot(expected));
    QCOMPARE(tool.form.text("Edit99"), QStringLiteral("kept.example.com"));
    // The index 9 beyond the list and the 81 item leave their lists at -1.
    QCOMPARE(tool.form.index("ComboBox13"), -1);
    QCOMPARE(tool.form.index("ComboBox26"), -1);
}

void TestReadOperation::simRefusesBadItemsFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("says");
    // Errors exit with 3 and name the line and the offending digit or byte on stderr.
    QTest::newRow("not a hex digit") << QByteArray("0C 01 01\n0C 01 0G\n") << 3 << QByteArray("line 2: \"G\" is not a hex digit");
    QTest::newRow("a control byte") << QByteArray("0C\x01") << 3 << QByteArray("line 1: byte 0x01 is not a hex digit");
    QTest::newRow("odd digits") << QByteArray("0C 01 0") << 3 << QByteArray("odd number of hex digits (5)");
    // Accepted files print normalised: comments, blank lines and CR dropped, digits uppercased and
    // regrouped as spaced pairs, one line per item line.
    QTest::newRow("comments and blanks") << QByteArray("# none\n\n  0c0101 # debug\r\n04 00\n") << 0
                                         << QByteArray("0C 01 01\n04 00\n");
    // An empty file is valid and prints nothing.
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
}

void TestReadOperation::simRefusesBadItemsFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, says);
    QTemporaryFile file;
    const ProgramRun r = simRun({"--items", itemsFile(file, text), "--print-items"});
    QCOMPARE(r.exitCode, exitCode);
    // On success stdout must match exactly; on failure stderr need only contain the message, and
    // is shown in full when it does not.
    if (exitCode == 0)
        QCOMPARE(r.out, says);
    else
        QVERIFY2(r.err.contains(says), r.err.constData());

    // Checked in every row: a file that cannot be read also exits with 3.
    const ProgramRun missing = simRun({"--items", "/no/such/items.hex"});
    QCOMPARE(missing.exitCode, 3);
    QVERIFY(missing.err.contains("cannot read /no/such/items.hex"));
}

QTEST_GUILESS_MAIN(TestReadOperation)
#include "test_read_operation.moc"
