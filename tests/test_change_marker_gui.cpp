// The main window marks the fields that differ from what the last read put there,
// and the SMS-Modem pages write their own values; against dtu-sim on a
// pseudo-terminal. With DTU_SNAPSHOT_DIR set, pictures of both in both languages.
#include "gui/change_marker.h"
#include "serial_session.h"
#include "gui/main_window.h"
#include "gui/widget_form.h"
#include "sim_process.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {
std::unique_ptr<TForm1> windowOn(Session &s, const QString &path, const QString &language)
{
    UseSerialDevice(s, path);
    s.UiLanguage = language;
    auto w = std::make_unique<TForm1>(s);
    w->resize(1100, 720);
    QTest::qWaitFor([&] { return w->portOpened(); }, 5000); // after the first event-loop turn
    return w;
}

void click(TForm1 &w, const char *name)
{
    w.form().setEnabled(QLatin1String(name), true); // as a search would have enabled it
    qobject_cast<QAbstractButton *>(w.form().widget(QLatin1String(name)))->click();
}

// Types into a field as the user does: through the widget.
void type(TForm1 &w, const char *name, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(w.form().widget(QLatin1String(name)));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void snapshot(TForm1 &w, const QString &tab, const QString &name)
{
    const QString dir = qEnvironmentVariable("DTU_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    w.form().setText(QStringLiteral("PageControl1"), tab);
    w.grab().save(QStringLiteral("%1/%2.png").arg(dir, name));
}

// Closes every message box as it opens (OK, or No to a question).
struct BoxCloser {
    QTimer timer;
    BoxCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                QAbstractButton *b = box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Ok);
                if (b)
                    b->click();
            }
        });
        timer.start(30);
    }
};
} // namespace

class TestChangeMarkerGui : public QObject {
    Q_OBJECT
private slots:
    void fieldsChangedSinceTheReadAreMarked_data();
    void fieldsChangedSinceTheReadAreMarked();
    void smsModemPagesWriteTheirOwnValues_data();
    void smsModemPagesWriteTheirOwnValues();
};

void TestChangeMarkerGui::fieldsChangedSinceTheReadAreMarked_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << "CN";
    QTest::newRow("English") << "EN";
}

void TestChangeMarkerGui::fieldsChangedSinceTheReadAreMarked()
{
    QFETCH(QString, language);
    SimProcess sim;
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Session s;
    auto w = windowOn(s, sim.path(), language);
    BoxCloser boxes;
    ChangeMarker &marker = w->changeMarker();
    WidgetForm &f = w->form();

    type(*w, "Edit16", "typed before any read"); // no baseline yet: nothing marked
    QVERIFY(!marker.marked("Edit16"));
    click(*w, "SpeedButton9");
    QTRY_COMPARE_WITH_TIMEOUT(f.text("Edit16"), QString("cmnet"), 10000);
    QVERIFY(!marker.marked("Edit16"));

    type(*w, "Edit16", "internet");
    type(*w, "Edit5", "90");
    qobject_cast<QComboBox *>(f.widget("ComboBox8"))->setCurrentIndex(5);
    QVERIFY(marker.marked("Edit16"));
    QVERIFY(marker.marked("Edit5"));
    QVERIFY(marker.marked("ComboBox8"));
    QVERIFY(!marker.marked("Edit17"));
    QVERIFY(!f.widget("Edit16")->styleSheet().isEmpty()); // a visible change of look
    QVERIFY(f.widget("Edit17")->styleSheet().isEmpty());
    snapshot(*w, "TabSheet1", "marked-" + language + "-TabSheet1");
    snapshot(*w, "TabSheet2", "marked-" + language + "-TabSheet2");
    snapshot(*w, "TabSheet3", "marked-" + language + "-TabSheet3");

    type(*w, "Edit5", "60"); // back to what was read
    QVERIFY(!marker.marked("Edit5"));

    click(*w, "SpeedButton9"); // the next read clears the marks
    QTRY_COMPARE_WITH_TIMEOUT(f.text("Edit16"), QString("cmnet"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!marker.marked("Edit16"), 2000);
    QVERIFY(!marker.marked("ComboBox8"));
    QVERIFY(f.widget("Edit16")->styleSheet().isEmpty());
}

void TestChangeMarkerGui::smsModemPagesWriteTheirOwnValues_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("done");
    QTest::newRow("Chinese") << "CN" << QStringLiteral("参数设置以及重启成功！");
    QTest::newRow("English") << "EN" << QStringLiteral("Set parameters and Restar successfully!");
}

// Read an SMS modem, change its SIM number and press the page's Set button: the
// modem confirms, restarts and the pages keep what was written.
void TestChangeMarkerGui::smsModemPagesWriteTheirOwnValues()
{
    QFETCH(QString, language);
    QFETCH(QString, done);
    SimProcess sim({"--sms-modem", "--verbose"});
    QVERIFY2(!sim.path().isEmpty(), qPrintable(sim.errorText()));
    Session s;
    s.FirstCom = 1;
    auto w = windowOn(s, sim.path(), language);
    BoxCloser boxes;
    WidgetForm &f = w->form();
    click(*w, "SpeedButton9");
    QTRY_COMPARE_WITH_TIMEOUT(f.text("Edit_2"), QString("13800138000"), 10000);
    type(*w, "Edit_2", "13800000001");
    QVERIFY(w->changeMarker().marked("Edit_2"));
    QTRY_VERIFY_WITH_TIMEOUT(f.enabled("SpeedButton11"), 2000);
    click(*w, "SpeedButton11");
    QTRY_COMPARE_WITH_TIMEOUT(w->context().presenter.status(2), done, 10000);
    QVERIFY(sim.log().contains("rx 7B 91 00 5B 01 01 01 02 01 01 03 01 01 04 04 00 01 C2 00")); // the modem's own items
    QCOMPARE(f.text("Edit_2"), QString("13800000001"));
    snapshot(*w, "TabSheet4", "sms-modem-written-" + language + "-TabSheet4");
    snapshot(*w, "TabSheet6", "sms-modem-written-" + language + "-TabSheet6");
}

QTEST_MAIN(TestChangeMarkerGui)
#include "test_change_marker_gui.moc"
