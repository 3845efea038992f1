// TfrmPortSet on screen: each port's path beside its name, the buttons driving the
// logic, the English captions.
#include "gui/port_dialog.h"
#include "links/serial_link.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestPortDialogGui : public QObject {
    Q_OBJECT
private slots:
    void showsPathsAndOpens();
};

// The session binds COM2 to the terminal and selects it, so the dialog can be checked against a
// real path.
void TestPortDialogGui::showsPathsAndOpens()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    Session session;
    session.UiLanguage = QStringLiteral("EN");
    session.ConfigPath = QStringLiteral("Network"); // nothing opened at create
    session.ComPort = 2;
    session.PortPaths = {{2, pty.path()}};
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link(presenter);
    TfrmPortSet dialog(ctx, link);
    dialog.create();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto *ports = dialog.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    QVERIFY(ports);
    QCOMPARE(ports->count(), 36);
    // Index 1 is COM2, because list indexes start at 0.
    QCOMPARE(ports->currentIndex(), 1);
    // Each item is the port name, three blanks, then the path bound to that number.
    QCOMPARE(ports->itemText(1), QStringLiteral("COM2   ") + pty.path());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("COM port setting"));
    auto *open = dialog.findChild<QPushButton *>(QStringLiteral("SpeedButton1"));
    auto *close = dialog.findChild<QPushButton *>(QStringLiteral("SpeedButton2"));
    QVERIFY(open && close);
    QCOMPARE(open->text(), QStringLiteral("Open"));
    // Nothing was opened at create(), so Open is enabled and Close is not.
    QVERIFY(open->isEnabled());
    QVERIFY(!close->isEnabled());
    QVERIFY(!dialog.findChild<QComboBox *>(QStringLiteral("ComboBox5"))->isEnabled());

    // One click opens COM2 at the default line settings, hides the dialog and leaves it Accepted.
    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(link.ports().isOpen(2));
    QCOMPARE(presenter.status(1), QStringLiteral("COM2,115200,NONE,8,1"));
    QVERIFY(!dialog.isVisible()); // a successful open closes the dialog
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // When shown again, Open is disabled because COM2 is held; clicking Close releases it and
    // enables Open again.
    QVERIFY(!open->isEnabled());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!link.ports().isOpen(2));
    QCOMPARE(presenter.status(1), QStringLiteral("COM2 Closed"));
    QVERIFY(open->isEnabled());
}

// QTEST_MAIN is used here because the widgets need a QApplication and a window that gets exposed.
QTEST_MAIN(TestPortDialogGui)
#include "test_port_dialog_gui.moc"
