// The main window against dtu-sim on a pseudo-terminal: the port opens at start,
// the search button finds the device and the window shows its versions.
#include "app/search_operation.h"
#include "serial_session.h"
#include "gui/main_window.h"
#include "page_snapshot.h"
#include "protocol/read_reply.h"
#include "protocol/search_reply.h"
#include "pty_pair.h"
#include "sim_process.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// Points the session at the device path before the window exists, because the window opens the
// port as it starts. The qWaitFor result is not checked. If the port never opens, the window is
// still returned and the later checks fail instead.
std::unique_ptr<TForm1> windowOn(Session &s, const QString &path)
{
    UseSerialDevice(s, path);
    auto w = std::make_unique<TForm1>(s);
    QTest::qWaitFor([&] { return w->portOpened(); }, 5000); // after the first event-loop turn
    return w;
}

// Looks the widget up by its form name and clicks it as a button, so the window's own click
// handler runs as it would for a user.
void click(TForm1 &w, const char *name)
{
    qobject_cast<QAbstractButton *>(w.form().widget(QLatin1String(name)))->click();
}
}

class TestSearchGui : public QObject {
    Q_OBJECT
private slots:
    void searchFindsTheDevice_data()
    {
        QTest::addColumn<bool>("smsModem");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("expected");
        QTest::newRow("DTU") << false << 1 << "HW2";
        QTest::newRow("DTU, factory variant") << false << 7053 << "V1.0(HW2)";
        QTest::newRow("SMS modem") << true << 1 << "SW5";
    }
    // Runs each row against its own simulator process. The window is built after the session has
    // its variant and FirstCom, so it starts with them.
    void searchFindsTheDevice()
    {
        QFETCH(bool, smsModem);
        QFETCH(int, variant);
        QFETCH(QString, expected);
        QStringList args{"--hardware", "V1.0(HW2)", "--software", "V3.1(SW5)"};
        // --sms-modem makes the simulator answer only the SMS modem search, so FirstCom is set to
        // match (1 here, 0 for the DTU rows).
        if (smsModem)
            args << "--sms-modem";
        SimProcess sim(args);
        QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
        Session s;
        s.VariantKey = variant;
        s.FirstCom = smsModem ? 1 : 0;
        auto w = windowOn(s, sim.path());
        Form &f = w->form();
        // The Read button starts disabled, so its enabling at the end can only come from a
        // successful search.
        QVERIFY(!f.enabled("SpeedButton9"));
        click(*w, "SpeedButton2");
        // CurrentOperation turns to "Search" only once the search really begins, after its opening
        // delay, hence the retry.
        QTRY_COMPARE_WITH_TIMEOUT(s.CurrentOperation, QString("Search"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w->context().presenter.status(2).contains(expected), 10000);
        // The button is back on its idle label, so the search ended with the answer and is not
        // still repeating.
        QCOMPARE(f.text("SpeedButton2"), QString("搜索"));
        QVERIFY(f.enabled("SpeedButton9"));
        QVERIFY(f.enabled("N12"));
        QVERIFY(f.enabled("RadioButton1"));
        // Only for the plain DTU row, this proves the short form really cut away the text outside
        // the parentheses.
        if (!smsModem && variant != 7053)
            QVERIFY(!w->context().presenter.status(2).contains("V1.0"));
        // Screenshots are saved only when DTU_SNAPSHOT_DIR is set. The data tag becomes part of
        // the name with spaces turned to underscores, e.g. search-DTU,_factory_variant.png.
        const QString dir = qEnvironmentVariable("DTU_SNAPSHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(QStringLiteral("%1/search-%2.png").arg(dir, QTest::currentDataTag()).replace(' ', '_'));
    }

    void readFillsThePages()
    {
        SimProcess sim;
        QVERIFY(!sim.path().isEmpty());
        Session s;
        auto w = windowOn(s, sim.path());
        Form &f = w->form();
        click(*w, "SpeedButton2");
        // A read needs a found device, so the search has to finish first; the Read button's
        // enabling marks that point.
        QTRY_VERIFY_WITH_TIMEOUT(f.enabled("SpeedButton9"), 10000);
        // A Set button stays disabled until a read has filled the pages.
        QVERIFY(!f.enabled("SpeedButton4"));
        click(*w, "SpeedButton9");
        // Checked at once, with no retry: the click itself sets the operation before any reply
        // arrives.
        QCOMPARE(s.CurrentOperation, QString("Read"));
        QTRY_COMPARE_WITH_TIMEOUT(w->context().presenter.status(2), QString("参数读取成功！"), 10000);
        // Both values are the simulator's defaults; they appear only if the read reply was decoded
        // into the pages.
        QCOMPARE(f.text("Edit1"), QString("05597955001"));
        QCOMPARE(f.text("Edit16"), QString("cmnet"));
        QVERIFY(f.index("ComboBox8") >= 0);
        for (const char *write : {"SpeedButton4", "SpeedButton6", "SpeedButton7", "SpeedButton16"})
            QVERIFY2(f.enabled(write), write);
        const QString dir = qEnvironmentVariable("DTU_SNAPSHOT_DIR");
        if (!dir.isEmpty()) {
            w->resize(1100, 720);
            for (const char *tab : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet10"}) {
                // Setting PageControl1's text to a tab name switches the visible page, so each tab
                // is grabbed in turn.
                f.setText("PageControl1", tab);
                w->grab().save(QStringLiteral("%1/read-%2.png").arg(dir, tab));
            }
        }
    }

    // Read, edit the APN, press the page's Set button: the device confirms, the
    // restart question is answered No, and a new read shows the new value.
    void writeThenReadBack()
    {
        SimProcess sim;
        QVERIFY(!sim.path().isEmpty());
        Session s;
        auto w = windowOn(s, sim.path());
        Form &f = w->form();
        click(*w, "SpeedButton2");
        QTRY_VERIFY_WITH_TIMEOUT(f.enabled("SpeedButton9"), 10000);
        click(*w, "SpeedButton9");
        QTRY_COMPARE_WITH_TIMEOUT(f.text("Edit16"), QString("cmnet"), 10000);
        f.setText("Edit16", "internet");
        QString question;
        QTimer answerNo; // the restart question is a modal box: answer it No
        // A message box runs its own event loop, so this 50 ms timer still fires while the box is
        // open. It clicks No on the question and records its text. It clicks Ok on any plain
        // notice shown before it.
        connect(&answerNo, &QTimer::timeout, [&question] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->button(QMessageBox::No)) {
                question = box->text();
                box->button(QMessageBox::No)->click();
            } else if (box && box->button(QMessageBox::Ok)) {
                box->button(QMessageBox::Ok)->click(); // the boxes before the question come first
            }
        });
        answerNo.start(50);
        click(*w, "SpeedButton6");
        // A non-empty question proves the restart question was actually shown, not just that the
        // write ended.
        QTRY_VERIFY_WITH_TIMEOUT(!question.isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(w->context().presenter.status(2), QString("设置成功！"), 5000);
        QVERIFY(f.enabled("SpeedButton8")); // its restart button, after a confirmed write
        // Emptying the field first means the value seen after the next read can only have come
        // from the device.
        f.setText("Edit16", "");
        click(*w, "SpeedButton9");
        QTRY_COMPARE_WITH_TIMEOUT(f.text("Edit16"), QString("internet"), 10000);
    }

    // A read reply that stops half-way decodes nothing: the pages and the Set
    // buttons stay as they were, the status says the reply was incomplete.
    void cutReadLeavesThePages()
    {
        // Here the test plays the device itself, so it can send replies that stop short.
        PtyPair device;
        QVERIFY(device.isValid());
        Session s;
        auto w = windowOn(s, device.path());
        Form &f = w->form();
        click(*w, "SpeedButton2");
        QByteArray sent;
        // Collects what the tool sends until the ten 0xAA bytes of the DTU search request appear.
        // On failure the bytes seen so far are printed as hex.
        QTRY_VERIFY2_WITH_TIMEOUT((sent += device.readAvailable()).contains(QByteArray(10, char(0xAA))),
                                  sent.toHex().constData(), 5000);
        // Answering the search enables Read, which the rest of the test needs.
        device.write(BuildSearchReply("V1.0(HW2),V3.1(SW5)"));
        QTRY_VERIFY_WITH_TIMEOUT(f.enabled("SpeedButton9"), 5000);

        // Each escape sits in its own literal because the text after it starts with hex digits
        // ('0', 'c'), which an escape would otherwise swallow. The explicit sizes are 2+11+2+5 =
        // 20 and 2+11+2+8 = 23.
        const QByteArray first = BuildReadReply(QByteArray("\x04\x0B" "05597955001" "\x01\x05" "cmnet", 20));
        const QByteArray second = BuildReadReply(QByteArray("\x04\x0B" "11111111111" "\x01\x08" "internet", 23));
        const QString incomplete = QStringLiteral("设备回复不完整");
        click(*w, "SpeedButton9");
        // Each reply is written only after Read is clicked, so the tool is already waiting. Half a
        // reply leaves Edit1 empty and Set disabled: nothing was decoded.
        device.write(second.left(second.size() / 2));
        QTRY_COMPARE_WITH_TIMEOUT(w->context().presenter.status(2), incomplete, 5000);
        QCOMPARE(f.text("Edit1"), QString());
        QVERIFY(!f.enabled("SpeedButton4"));

        click(*w, "SpeedButton9");
        device.write(first);
        QTRY_COMPARE_WITH_TIMEOUT(f.text("Edit16"), QString("cmnet"), 5000);
        // The pages after the good first read; a reply cut by only one byte must leave them
        // exactly so.
        const QStringList before = PageSnapshot(f);
        click(*w, "SpeedButton9");
        device.write(second.left(second.size() - 1));
        QTRY_COMPARE_WITH_TIMEOUT(w->context().presenter.status(2), incomplete, 5000);
        QCOMPARE(PageSnapshot(f), before);
        // Set stays enabled because the earlier complete read still holds.
        QVERIFY(f.enabled("SpeedButton4"));
        const QString dir = qEnvironmentVariable("DTU_SNAPSHOT_DIR");
        if (!dir.isEmpty()) {
            w->resize(1100, 720);
            f.setText("PageControl1", "TabSheet2");
            w->grab().save(QStringLiteral("%1/cut-read.png").arg(dir));
        }
    }

    void stoppingTheSearchRestoresTheButton()
    {
        // With no answer, the search keeps repeating, so there is time to press the button a
        // second time.
        SimProcess sim({"--sms-modem"}); // a DTU search gets no answer from an SMS modem
        QVERIFY(!sim.path().isEmpty());
        Session s;
        auto w = windowOn(s, sim.path());
        click(*w, "SpeedButton2");
        // The first click only arms the opening delay; the stop is tested once the repeating timer
        // runs.
        QTRY_VERIFY_WITH_TIMEOUT(w->search().timerRunning(), 5000);
        click(*w, "SpeedButton2");
        // The stop takes effect within the click itself, so these checks need no retry.
        QVERIFY(!w->search().searching());
        QCOMPARE(w->form().text("SpeedButton2"), QString("搜索"));
        QVERIFY(w->form().enabled("RadioButton1"));
    }
};

// QTEST_MAIN builds a QApplication, which the real window widgets need.
QTEST_MAIN(TestSearchGui)
#include "test_search_gui.moc"
