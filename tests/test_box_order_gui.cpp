// Message boxes on screen: one at a time, in the order raised; a check's warning is
// acknowledged before the write goes out.
#include "gui/main_window.h"
#include "serial_session.h"
#include "pty_pair.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {
// Plays the user: every few milliseconds OKs the box on top, noting its text, how
// many boxes were visible at once and what the device had received by then.
struct BoxCloser {
    struct Seen {
        QString text;
        int visibleBoxes;
        QByteArray sentBefore;
    };
    QList<Seen> seen;
    QByteArray sent;
    PtyPair *device = nullptr;
    QTimer timer;

    BoxCloser()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start();
    }
    void tick()
    {
        if (device)
            sent += device->readAvailable();
        int visible = 0;
        QMessageBox *top = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                ++visible;
                top = box;
            }
        if (!top || top->button(QMessageBox::Yes))
            return; // questions are answered elsewhere
        seen.append({top->text(), visible, sent});
        top->button(QMessageBox::Ok) ? top->button(QMessageBox::Ok)->click() : top->reject();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Seen &s : seen)
            out << s.text;
        return out;
    }
};
} // namespace

class TestBoxOrderGui : public QObject {
    Q_OBJECT
private slots:
    void boxesComeOneAtATimeInOrder()
    {
        Session s;
        s.ConfigPath = "Network";
        TForm1 w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BoxCloser user;
        Presenter &p = w.context().presenter;
        p.information("first");
        p.warning("second");
        p.error("third");
        QTRY_COMPARE(user.seen.size(), 3);
        QCOMPARE(user.texts(), QStringList({"first", "second", "third"}));
        for (const auto &seen : user.seen)
            QCOMPARE(seen.visibleBoxes, 1);
    }

    // A question raised while a box is open comes after it; its answer still counts.
    void questionWaitsForTheBoxBeforeIt()
    {
        Session s;
        s.ConfigPath = "Network";
        TForm1 w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BoxCloser user; // answers a question with its first button (Yes)
        Presenter &p = w.context().presenter;
        p.warning("before the question");
        QTimer::singleShot(0, [&] {
            auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(q && q->text() == "before the question");
        });
        QTimer yes;
        yes.setInterval(20);
        QObject::connect(&yes, &QTimer::timeout, [&] {
            auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (q && q->button(QMessageBox::Yes))
                q->button(QMessageBox::Yes)->click();
        });
        yes.start();
        QVERIFY(p.ask("go on?"));
        QCOMPARE(user.texts(), QStringList({"before the question"}));
    }

    // English: the reconnect period below the heartbeat warns and goes on. The
    // warning is on screen (after the start-up box) before any write frame is sent.
    void englishWarningPrecedesTheSend()
    {
        PtyPair device;
        QVERIFY(device.isValid());
        Session s;
        s.UiLanguage = "EN";
        UseSerialDevice(s, device.path());
        TForm1 w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The start-up box and the port come right after the first paint.
        QTRY_VERIFY(w.portOpened());
        WidgetForm &f = w.form();
        const QList<QPair<const char *, const char *>> fields = {
            {"Edit1", "13912345678"}, {"Edit3", "30"}, {"Edit4", "5000"}, {"Edit5", "60"},
            {"Edit6", "1024"},        {"Edit7", "1"},  {"Edit8", "30"},   {"Edit10", "0000"},
            {"Edit15", "3"},          {"Edit87", "600"}, {"Edit86", "0"}};
        for (const auto &[name, value] : fields)
            f.setText(name, value);
        for (const char *list : {"ComboBox13", "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox30", "ComboBox31", "ComboBox32"})
            f.setIndex(list, 0);
        f.setEnabled("SpeedButton4", true);

        BoxCloser user;
        user.device = &device;
        qobject_cast<QAbstractButton *>(f.widget("SpeedButton4"))->click();
        QTRY_VERIFY2_WITH_TIMEOUT(user.sent.contains("\x7B\x91"), qPrintable(user.texts().join(" | ") + " " + user.sent.toHex()), 5000);
        const QStringList texts = user.texts();
        const int warning = int(texts.indexOf("Reconnect interval Must over Hearbeat interval!"));
        QVERIFY2(warning >= 0, qPrintable(texts.join(" | ")));
        QVERIFY(texts.first().startsWith("Please  Power off DTU first")); // the start-up box came first
        QVERIFY(!user.seen.at(warning).sentBefore.contains("\x7B\x91"));
        for (const auto &seen : user.seen)
            QCOMPARE(seen.visibleBoxes, 1);
    }
};

QTEST_MAIN(TestBoxOrderGui)
#include "test_box_order_gui.moc"
