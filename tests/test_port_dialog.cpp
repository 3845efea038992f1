// The serial port dialog's logic on pseudo-terminals: lists and defaults, the line
// settings an open gives the port, the status texts and messages of open and
// close, and the one-port-at-a-time rule.
#include "app/port_set_logic.h"
#include "links/serial_link.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include <QSignalSpy>
#include <QTest>

// init() builds a fresh fixture for every test: two pseudo-terminals bound to COM3 and COM5, and a
// session that selects COM3 with English texts.
class TestPortDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void createFillsListsAndOpens();
    void storedBaudIndexOutsideListIsReplaced();
    void createOnNetworkPathDoesNotOpen();
    void lineSettings_data();
    void lineSettings();
    void oneAndAHalfStopBitsFallBack();
    void openingAnotherPortClosesTheFirst();
    void openFailure_data();
    void openFailure();
    void noBaudSelected();
    void closeReportsAndEnablesOpen();
    void closeFailure();
    void deviceThatGoesAway();

private:
    void openWith(const QString &baud, const QString &parity, const QString &dataBits, const QString &stopBits);

    // The path() of each pair is what session->PortPaths binds to COM3 and COM5.
    PtyPair *com3 = nullptr;
    PtyPair *com5 = nullptr;
    Session *session = nullptr;
    MemoryForm *form = nullptr;
    // dialog is the in-memory form whose lists (ComboBox1..ComboBox6) and buttons (SpeedButton1
    // Open, SpeedButton2 Close) PortSetLogic reads and sets.
    MemoryForm *dialog = nullptr;
    RecordingPresenter *presenter = nullptr;
    AppContext *ctx = nullptr;
    SerialLink *link = nullptr;
    PortSetLogic *logic = nullptr;
};

void TestPortDialog::init()
{
    com3 = new PtyPair;
    com5 = new PtyPair;
    // A failed QVERIFY in init() skips the test function, so no test runs without both terminals.
    QVERIFY(com3->isValid() && com5->isValid());
    session = new Session;
    session->ComPort = 3;
    session->UiLanguage = QStringLiteral("EN");
    session->PortPaths = {{3, com3->path()}, {5, com5->path()}};
    form = new MemoryForm;
    dialog = new MemoryForm;
    presenter = new RecordingPresenter;
    // ctx holds references to session, form and presenter, so those must outlive it; cleanup()
    // deletes everything in the reverse order of creation.
    ctx = new AppContext{*session, *form, *presenter};
    link = new SerialLink(*presenter);
    logic = new PortSetLogic(*ctx, *link, *dialog);
}

void TestPortDialog::cleanup()
{
    // logic goes first because it refers to ctx, link and dialog; com3 may already be null after
    // deviceThatGoesAway, and deleting a null pointer does nothing.
    delete logic;
    delete link;
    delete ctx;
    delete presenter;
    delete dialog;
    delete form;
    delete session;
    delete com5;
    delete com3;
}

// Each list is selected by its text; a text that is not in the list gives indexOf -1, which leaves
// that list with no selection. A failed QVERIFY here marks the test failed but returns only from
// this helper.
void TestPortDialog::openWith(const QString &baud, const QString &parity, const QString &dataBits, const QString &stopBits)
{
    auto select = [this](const char *list, const QString &text) {
        dialog->setIndex(QLatin1String(list), int(dialog->items(QLatin1String(list)).indexOf(text)));
    };
    // Baud, parity, data bits and stop bits are set in the order the status text shows them; the
    // port list (ComboBox1) is left as it is.
    select("ComboBox2", baud);
    select("ComboBox3", parity);
    select("ComboBox4", dataBits);
    select("ComboBox6", stopBits);
    QVERIFY(logic->open());
}

void TestPortDialog::createFillsListsAndOpens()
{
    QSignalSpy closes(logic, &PortSetLogic::closeDialog);
    logic->create();
    // 36 entries, COM1..COM36, the same range that PortBinding hands out.
    QCOMPARE(dialog->items("ComboBox1").size(), 36);
    QCOMPARE(dialog->items("ComboBox1").first(), QStringLiteral("COM1"));
    QCOMPARE(dialog->items("ComboBox1").last(), QStringLiteral("COM36"));
    QCOMPARE(dialog->items("ComboBox3"), (QStringList{"NONE", "ODD", "EVEN", "Mark", "Space"}));
    QCOMPARE(dialog->items("ComboBox6"), (QStringList{"1", "1.5", "2"}));
    // The selected port comes from session->ComPort (3); the other lists show their defaults.
    QCOMPARE(dialog->itemText("ComboBox1"), QStringLiteral("COM3"));
    QCOMPARE(dialog->itemText("ComboBox2"), QStringLiteral("115200"));
    QCOMPARE(dialog->itemText("ComboBox3"), QStringLiteral("NONE"));
    QCOMPARE(dialog->itemText("ComboBox4"), QStringLiteral("8"));
    QCOMPARE(dialog->itemText("ComboBox6"), QStringLiteral("1"));
    // ComboBox5 stays disabled.
    QVERIFY(!dialog->enabled("ComboBox5"));

    // The stored path is "Com": the port is open before the window shows.
    QVERIFY(logic->portOpen());
    QVERIFY(logic->heldOpen(3));
    // Status slot 1 reads port, baud, parity, data bits and stop bits, separated by commas.
    QCOMPARE(presenter->status(1), QStringLiteral("COM3,115200,NONE,8,1"));
    // While the selected port is held, Open is disabled and Close is enabled.
    QVERIFY(!dialog->enabled("SpeedButton1"));
    QVERIFY(dialog->enabled("SpeedButton2"));
    // The open done inside create() emits closeDialog exactly once.
    QCOMPARE(closes.size(), 1);
    QVERIFY(presenter->messages.isEmpty());
    QCOMPARE(logic->portPath(3), com3->path());

    // Clicking the list: Open only for a port the tool does not hold.
    dialog->setIndex("ComboBox1", 4);
    logic->portListClicked();
    QVERIFY(dialog->enabled("SpeedButton1"));
    QVERIFY(!dialog->enabled("SpeedButton2"));
    dialog->setIndex("ComboBox1", 2);
    logic->portListClicked();
    QVERIFY(!dialog->enabled("SpeedButton1"));
    QVERIFY(dialog->enabled("SpeedButton2"));
}

void TestPortDialog::storedBaudIndexOutsideListIsReplaced()
{
    // Index 11 is outside the list the dialog fills, so create() stores 9 instead and the port
    // opens at 115200.
    session->BaudIndex = 11; // "460800", which only the list beyond the stored range holds
    logic->create();
    QCOMPARE(session->BaudIndex, 9);
    QCOMPARE(dialog->itemText("ComboBox2"), QStringLiteral("115200"));
    QCOMPARE(link->ports().device(3)->baudRate(), 115200);
}

void TestPortDialog::createOnNetworkPathDoesNotOpen()
{
    // With any path other than "Com", create() fills the lists but opens nothing and leaves the
    // status empty.
    session->ConfigPath = QStringLiteral("Network");
    logic->create();
    QVERIFY(!logic->portOpen());
    QVERIFY(!link->ports().isOpen(3));
    QVERIFY(presenter->status(1).isEmpty());
}

// A pseudo-terminal carries only 8 data bits without parity; what it refuses is
// reported as the library's failure, and what it takes the port really gets.
void TestPortDialog::lineSettings_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("parity");
    QTest::addColumn<QString>("dataBits");
    QTest::addColumn<QString>("stopBits");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QSerialPort::StopBits>("expectedStopBits");
    QTest::addColumn<QString>("message");

    QTest::newRow("9600 NONE 8 1") << "9600" << "NONE" << "8" << "1" << 9600 << QSerialPort::OneStop << "";
    QTest::newRow("data bits 9 open as 8") << "300" << "NONE" << "9" << "1" << 300 << QSerialPort::OneStop << "";
    QTest::newRow("921600, 2 stop bits") << "921600" << "NONE" << "8" << "2" << 921600 << QSerialPort::TwoStop << "";
    QTest::newRow("7 data bits refused by the line") << "1200" << "NONE" << "7" << "1" << 1200 << QSerialPort::OneStop
                                                     << "Call Win32 function Fail!";
    QTest::newRow("parity refused by the line") << "57600" << "EVEN" << "8" << "1" << 57600 << QSerialPort::OneStop
                                                << "Call Win32 function Fail!";
}

void TestPortDialog::lineSettings()
{
    QFETCH(QString, baud);
    QFETCH(QString, parity);
    QFETCH(QString, dataBits);
    QFETCH(QString, stopBits);
    QFETCH(QString, message);
    // The "Network" path keeps create() from opening, so the open inside openWith is the only one.
    session->ConfigPath = QStringLiteral("Network");
    logic->create();
    openWith(baud, parity, dataBits, stopBits);
    const QSerialPort *port = link->ports().device(3);
    QVERIFY(port);
    QTEST(port->baudRate(), "rate");
    // Whatever was asked for, the pseudo-terminal ends up with 8 data bits and no parity.
    QCOMPARE(port->dataBits(), QSerialPort::Data8);
    QCOMPARE(port->parity(), QSerialPort::NoParity);
    QTEST(port->stopBits(), "expectedStopBits");
    // The status echoes the texts as selected, even where the line refused them.
    QCOMPARE(presenter->status(1), QStringLiteral("COM3,%1,%2,%3,%4").arg(baud, parity, dataBits, stopBits));
    // The stored baud index is the position of the chosen text in ComboBox2.
    QCOMPARE(session->BaudIndex, int(dialog->items("ComboBox2").indexOf(baud)));
    // Rows the line accepts expect an empty last message.
    QCOMPARE(presenter->lastMessage(), message);
}

// This line cannot run one and a half stop bits: it keeps the previous stop bits
// and says so.
void TestPortDialog::oneAndAHalfStopBitsFallBack()
{
    session->ConfigPath = QStringLiteral("Network");
    logic->create();
    // The first open asks for 1.5: the port keeps OneStop, the status still says 1.5, and a single
    // log line names 1.5 and the terminal's path.
    openWith("115200", "NONE", "8", "1.5");
    QCOMPARE(link->ports().device(3)->stopBits(), QSerialPort::OneStop);
    QCOMPARE(presenter->status(1), QStringLiteral("COM3,115200,NONE,8,1.5"));
    QCOMPARE(presenter->logLines.size(), 1);
    QVERIFY(presenter->logLines.last().contains(QStringLiteral("1.5")));
    QVERIFY(presenter->logLines.last().contains(com3->path()));

    // After an open with 2 stop bits, asking for 1.5 again leaves TwoStop, and the log names "2
    // stop bit"; none of this raises a message.
    openWith("115200", "NONE", "8", "2");
    openWith("115200", "NONE", "8", "1.5");
    QCOMPARE(link->ports().device(3)->stopBits(), QSerialPort::TwoStop);
    QVERIFY(presenter->logLines.last().contains(QStringLiteral("2 stop bit")));
    QVERIFY(presenter->messages.isEmpty());
}

void TestPortDialog::openingAnotherPortClosesTheFirst()
{
    logic->create();
    QVERIFY(logic->heldOpen(3));
    dialog->setIndex("ComboBox1", 4);
    // Opening COM5 while COM3 is held releases COM3, stores 5 in session->ComPort and moves the
    // link to COM5.
    QVERIFY(logic->open());
    QCOMPARE(session->ComPort, 5);
    QVERIFY(logic->heldOpen(5));
    QVERIFY(!logic->heldOpen(3));
    QVERIFY(!link->ports().isOpen(3));
    QVERIFY(link->ports().isOpen(5));
    QCOMPARE(presenter->status(1), QStringLiteral("COM5,115200,NONE,8,1"));
    QCOMPARE(link->comPort(), 5);
}

void TestPortDialog::openFailure_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<QString>("searchStatus");
    // The texts are compared as they are, including the full-width exclamation mark in the English
    // row.
    QTest::newRow("EN") << "EN" << "Open COM7 Fail！" << "Search DTU Fail!";
    QTest::newRow("CN") << "CN" << "打开COM7失败！" << "搜索DTU失败（串口打开失败）！";
}

void TestPortDialog::openFailure()
{
    QFETCH(QString, language);
    session->UiLanguage = language;
    logic->create();
    dialog->setIndex("ComboBox1", 6); // COM7: nothing behind it
    // The spy is created after create(), so only the failed open counts toward closes.
    QSignalSpy closes(logic, &PortSetLogic::closeDialog);
    QVERIFY(!logic->open());
    QVERIFY(!logic->portOpen());
    // The chosen number is stored even though its open failed.
    QCOMPARE(session->ComPort, 7);
    QCOMPARE(closes.size(), 0);
    // Two messages: first a fixed English one, then the language-specific text, which status slot
    // 1 repeats; slot 2 gets the search-failure text.
    QCOMPARE(presenter->messages.size(), 2);
    QCOMPARE(presenter->messages.at(0).second,
             QStringLiteral("Open the COM port fail or the COM port be used or not exist!"));
    QTEST(presenter->messages.at(1).second, "failed");
    QTEST(presenter->status(1), "failed");
    QTEST(presenter->status(2), "searchStatus");
    QVERIFY(logic->heldOpen(3)); // the port that was open stays open
}

void TestPortDialog::noBaudSelected()
{
    logic->create();
    // The status is cleared first, so the test can show that the refused open leaves it untouched.
    presenter->setStatus(1, QString());
    // Index -1 means that no baud rate is selected.
    dialog->setIndex("ComboBox2", -1);
    QVERIFY(!logic->open());
    QCOMPARE(presenter->lastMessage(), QStringLiteral("The baud rate out of range！"));
    QVERIFY(presenter->status(1).isEmpty());
}

void TestPortDialog::closeReportsAndEnablesOpen()
{
    logic->create();
    QVERIFY(logic->close());
    // A good close reports "COM<n> Closed", enables Open, disables Close and raises no message.
    QCOMPARE(presenter->status(1), QStringLiteral("COM3 Closed"));
    QVERIFY(dialog->enabled("SpeedButton1"));
    QVERIFY(!dialog->enabled("SpeedButton2"));
    QVERIFY(!logic->heldOpen(3));
    QVERIFY(!link->ports().isOpen(3));
    QVERIFY(logic->portOpen()); // the result of the last open attempt stays
    QVERIFY(presenter->messages.isEmpty());
}

void TestPortDialog::closeFailure()
{
    // Under "Network" nothing was opened, so the close fails with two messages; "Close COM3Fail!"
    // has no blank before "Fail" and is matched literally.
    session->ConfigPath = QStringLiteral("Network");
    logic->create();
    QVERIFY(!logic->close());
    QCOMPARE(presenter->messages.size(), 2);
    QCOMPARE(presenter->messages.at(0).second, QStringLiteral("Close the COM port Fail or The COM Port Not exist!"));
    QCOMPARE(presenter->messages.at(1).second, QStringLiteral("Close COM3Fail!"));
    QCOMPARE(presenter->status(1), QStringLiteral("Close COM3Fail!"));
}

// The far end disappears (an adapter pulled out): the port is closed and says so.
void TestPortDialog::deviceThatGoesAway()
{
    logic->create();
    QVERIFY(logic->heldOpen(3));
    // Deleting the pair removes the far end; the pointer is nulled so that cleanup() does not
    // delete it again.
    delete com3;
    com3 = nullptr;
    // The loss is noticed through events, so QTRY_VERIFY keeps processing events and retries until
    // the condition holds or its timeout runs out.
    QTRY_VERIFY(!logic->heldOpen(3));
    QVERIFY(!link->ports().isOpen(3));
    QCOMPARE(presenter->status(1), QStringLiteral("COM3 Closed (the device went away)"));
    QVERIFY(dialog->enabled("SpeedButton1"));
    // Once the port is gone, sending fails.
    QVERIFY(!link->send("x"));
}

QTEST_GUILESS_MAIN(TestPortDialog)
#include "test_port_dialog.moc"
