// The mode switch dialog on real widgets: captions in the session's language when
// shown, the switch over the serial line with the dialog left open, cancel closes it.
#include "app/device_operations.h"
#include "gui/change_mode_dialog.h"
#include "links/serial_link.h"
#include "protocol/comm_fun.h"
#include "pty_pair.h"
#include "recording_presenter.h"
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The dialog drives a serial link on one end of a pseudo-terminal pair, so the bytes it sends can
// be read back from the other end.
class TestChangeModeGui : public QObject {
    Q_OBJECT
private slots:
    void switchesAndStaysOpen_data();
    void switchesAndStaysOpen();
};

void TestChangeModeGui::switchesAndStaysOpen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("convertCaption");
    QTest::addColumn<QString>("workItem");
    QTest::newRow("CN") << "CN" << "配置模式与工作模式切换" << "切换" << "工作模式";
    QTest::newRow("EN") << "EN" << "Setting mode and work mode Convert" << "Convert" << "Work mode";
}

void TestChangeModeGui::switchesAndStaysOpen()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, convertCaption);
    QFETCH(QString, workItem);

    PtyPair pty;
    QVERIFY(pty.isValid());
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link(presenter);
    // Port 1 is bound to the pseudo-terminal's path, so opening port 1 reaches it.
    link.binding().setConfigured({{1, pty.path()}});
    QVERIFY(link.open(1, 9));
    DeviceOperations ops(ctx, link);

    TForm_ChangeMode dialog(ctx, ops);
    // The language is set after the dialog is built but before it is shown; the title check proves
    // the captions are taken when it is shown.
    session.UiLanguage = language; // taken when the dialog is shown
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), title);
    auto *convert = qobject_cast<QPushButton *>(dialog.form().widget("Button1"));
    auto *cancel = qobject_cast<QPushButton *>(dialog.form().widget("Button2"));
    auto *modes = qobject_cast<QComboBox *>(dialog.form().widget("ComboBox1"));
    QVERIFY(convert && cancel && modes);
    QCOMPARE(convert->text(), convertCaption);
    QCOMPARE(modes->currentIndex(), 0);

    modes->setCurrentIndex(1);
    QCOMPARE(modes->currentText(), workItem);
    QTest::mouseClick(convert, Qt::LeftButton);
    QByteArray sent;
    // This polls for up to about half a second, in 10 ms steps, until the six-byte frame has
    // arrived.
    for (int i = 0; i < 50 && sent.size() < 6; ++i) {
        QTest::qWait(10);
        sent += pty.readAvailable();
    }
    QCOMPARE(sent, TCommFun::HexToBytes("7B990001017C"));
    QCOMPARE(session.CurrentOperation, QStringLiteral("Set"));
    // The switch leaves the dialog open; only Cancel closes it.
    QVERIFY(dialog.isVisible());

    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestChangeModeGui)
#include "test_change_mode_gui.moc"
