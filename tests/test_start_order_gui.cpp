// What waits for the window's first paint: the work itself in each way a window
// may start, and the main window's port and start-up box.
#include "gui/after_first_paint.h"
#include "serial_session.h"
#include "gui/main_window.h"
#include "links/serial_link.h"
#include "pty_pair.h"
#include <QMessageBox>
#include <QtTest>

namespace {
// A window that notes whether it had painted when the work ran.
struct PaintCounter : QWidget {
    int paints = 0;
    void paintEvent(QPaintEvent *) override { ++paints; }
};

enum class Start { Shown, NeverShown, ShownUnpainted };
}

class TestStartOrderGui : public QObject {
    Q_OBJECT
private slots:
    void workRunsOnceAfterTheFirstPaint_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<bool>("paintedFirst");
        QTest::newRow("shown") << Start::Shown << true;
        // Nothing will paint: the work runs on the first turn of the event loop.
        QTest::newRow("never shown") << Start::NeverShown << false;
        // Shown but never painted (as a minimised window): at the latest after LatestMs.
        QTest::newRow("shown, never painted") << Start::ShownUnpainted << false;
    }
    void workRunsOnceAfterTheFirstPaint()
    {
        QFETCH(Start, start);
        QFETCH(bool, paintedFirst);
        PaintCounter window;
        window.resize(200, 100);
        int runs = 0;
        int paintsBefore = -1;
        AfterFirstPaint::run(window, [&] {
            ++runs;
            paintsBefore = window.paints;
        });
        if (start == Start::ShownUnpainted)
            window.setUpdatesEnabled(false);
        if (start != Start::NeverShown)
            window.show();
        QCOMPARE(runs, 0); // never inside the constructor or show()
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 2 * AfterFirstPaint::LatestMs + 1000);
        QCOMPARE(paintsBefore > 0, paintedFirst);
        window.update();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    // The stored port is opened, and the start-up box raised, only once the window
    // is on screen.
    void portAndBoxComeAfterThePaint()
    {
        PtyPair device;
        QVERIFY(device.isValid());
        Session s;
        s.UiLanguage = "EN";
        UseSerialDevice(s, device.path());
        TForm1 w(s);
        w.show();
        QVERIFY(!w.serialLink().isOpen());
        QVERIFY(!w.findChild<QMessageBox *>());
        QTRY_VERIFY(w.portOpened());
        QVERIFY(w.serialLink().isOpen());
        auto *box = w.findChild<QMessageBox *>();
        QVERIFY(box);
        QVERIFY(box->text().startsWith("Please  Power off DTU first"));
        box->accept();
    }
};

QTEST_MAIN(TestStartOrderGui)
#include "test_start_order_gui.moc"
