// The network dialogs as widgets: their controls are bound to the logic's names,
// and a few clicks reach the logic (the logic itself is tested without widgets).
#include "app/network_session.h"
#include "gui/network_dialogs.h"
#include "recording_presenter.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Unlike the widgetless test, there is no separate dialog form here, because each widget dialog
// carries its own form.
struct Tool {
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    NetworkSession net{ctx};
    Tool() { session.UiLanguage = QStringLiteral("EN"); }
};
} // namespace

class TestNetworkDialogsGui : public QObject {
    Q_OBJECT
private slots:
    void optionsZoneOfThreeDigits();
    void optionsOkChecksInItsOrder();
    void commWindowProtocolChoice();
    void pathDialogRadioButtons();
};

void TestNetworkDialogsGui::optionsZoneOfThreeDigits()
{
    Tool tool;
    TForm_options dialog(tool.ctx);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    auto *edit7 = static_cast<QLineEdit *>(dialog.form().widget("Edit7"));
    edit7->clear();
    // Typing "057x" keeps only the digits, "057". editingFinished is emitted by hand so the leave
    // check runs. It shows the zone message, keeps the focus on Edit7 and leaves the dialog open.
    QTest::keyClicks(edit7, "057x");
    QCOMPARE(edit7->text(), QStringLiteral("057")); // digits only
    emit edit7->editingFinished();
    QCOMPARE(tool.presenter.lastMessage(), QStringLiteral("Zone Must be 4 bytes!"));
    QCOMPARE(dialog.form().focused(), QStringLiteral("Edit7"));
    QVERIFY(dialog.isVisible());
}

// Clicking OK while a wrong Edit7 has the focus: OK's own order names Edit5 first,
// with one message, not the message of the edit being left.
void TestNetworkDialogsGui::optionsOkChecksInItsOrder()
{
    Tool tool;
    TForm_options dialog(tool.ctx);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The dialog is made active and Edit7 is given the focus first, so clicking OK also takes the
    // focus away from the wrong Edit7.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *edit5 = static_cast<QLineEdit *>(dialog.form().widget("Edit5"));
    auto *edit7 = static_cast<QLineEdit *>(dialog.form().widget("Edit7"));
    edit7->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return edit7->hasFocus(); }, 2000));
    edit5->setText(QStringLiteral("0559795500"));
    edit7->setText(QStringLiteral("057"));
    // setText alone raises no message; only the leave check and OK do.
    QVERIFY(tool.presenter.messages.isEmpty());
    QTest::mouseClick(dialog.form().widget("SpeedButton1"), Qt::LeftButton);
    // Exactly one message appears: OK's own first failure, Edit5. No second message comes from
    // Edit7 losing the focus.
    QCOMPARE(tool.presenter.messages.size(), 1);
    QCOMPARE(tool.presenter.lastMessage(), QStringLiteral("GPRS ID Must be 11 bytes!"));
    QCOMPARE(dialog.form().focused(), QStringLiteral("Edit5"));
    QVERIFY(dialog.isVisible());
}

void TestNetworkDialogsGui::commWindowProtocolChoice()
{
    Tool tool;
    TForm5 window(tool.ctx, tool.net);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Communication Setting"));
    auto *protocol = static_cast<QComboBox *>(window.form().widget("ComboBox1"));
    auto *connectButton = window.form().widget("SpeedButton2");
    QVERIFY(connectButton->isEnabled());
    // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand to reach the
    // logic. Index 0 then disables Connect.
    protocol->setCurrentIndex(0);
    emit protocol->activated(0);
    QVERIFY(!connectButton->isEnabled());
    QCOMPARE(window.form().text("Shape1"), QStringLiteral("#000000"));
}

void TestNetworkDialogsGui::pathDialogRadioButtons()
{
    Tool tool;
    // A Network path opens with RadioButton2 checked and only the internet host edit enabled.
    // Clicking RadioButton3 swaps which host edit is enabled.
    tool.session.ConfigPath = QStringLiteral("Network");
    QTemporaryDir dir;
    TFormSettingType dialog(tool.ctx, &tool.net, dir.path());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Setting Type"));
    QVERIFY(static_cast<QRadioButton *>(dialog.form().widget("RadioButton2"))->isChecked());
    QVERIFY(dialog.form().widget("Edit1")->isEnabled());
    QVERIFY(!dialog.form().widget("Edit3")->isEnabled());
    static_cast<QRadioButton *>(dialog.form().widget("RadioButton3"))->click();
    QVERIFY(dialog.form().widget("Edit3")->isEnabled());
    QVERIFY(!dialog.form().widget("Edit1")->isEnabled());
    // Unchanged path on OK: saved, the dialog stays.
    static_cast<QRadioButton *>(dialog.form().widget("RadioButton2"))->click();
    static_cast<QPushButton *>(dialog.form().widget("SpeedButton1"))->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(QFile::exists(dir.filePath("Config.ini")));
}

QTEST_MAIN(TestNetworkDialogsGui)
#include "test_network_dialogs_gui.moc"
