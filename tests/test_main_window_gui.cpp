// The main window's furniture through its Form: per-path setup, variants,
// device type switch and the log rule.
#include "app/main_window_setup.h"
#include "gui/main_window.h"
#include "recording_presenter.h"
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

namespace {
// One window setup for a test; language and variant have defaults, so a row can give only the
// path, as in window(s, {path}) or window(s, {"Com", "EN"}).
struct Case {
    QString path;
    QString language = "CN";
    int variant = 1;
};

// Writes the case into the caller's session before TForm1 is made from it; the caller keeps the
// session, and later checks read it, such as s.CompanyText and s.SmsModemMode.
std::unique_ptr<TForm1> window(Session &s, const Case &c)
{
    s.ConfigPath = c.path;
    s.UiLanguage = c.language;
    s.VariantKey = c.variant;
    return std::make_unique<TForm1>(s);
}
}

class TestMainWindowGui : public QObject {
    Q_OBJECT
private slots:
    // One row per communication path. Only Com shows the search items, and only Network and WiFi
    // enable reading and show the settings menu. The path button text depends on the path.
    void pathSetup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("searchShown");
        QTest::addColumn<bool>("readEnabled");
        QTest::addColumn<bool>("settingsMenu");
        QTest::addColumn<QString>("pathButton");
        QTest::newRow("serial") << "Com" << true << false << false << QString("串口");
        QTest::newRow("internet") << "Network" << false << true << true << QString("远程目标ID");
        QTest::newRow("wifi") << "WiFi" << false << true << true << QString("目标DTU ID");
    }
    // N2's enabled state follows searchShown rather than its own column. N17 and SpeedButton20
    // depend only on whether the path is Network. Status panel 0 holds the company text straight
    // after construction.
    void pathSetup()
    {
        QFETCH(QString, path);
        QFETCH(bool, searchShown);
        QFETCH(bool, readEnabled);
        QFETCH(bool, settingsMenu);
        QFETCH(QString, pathButton);
        Session s;
        auto w = window(s, {path});
        Form &f = w->form();
        QCOMPARE(f.visible("SpeedButton2"), searchShown);
        QCOMPARE(f.visible("N6"), searchShown);
        QCOMPARE(f.enabled("N2"), searchShown);
        QCOMPARE(f.enabled("SpeedButton9"), readEnabled);
        QCOMPARE(f.enabled("N12"), readEnabled);
        QCOMPARE(f.visible("N15"), settingsMenu);
        QCOMPARE(f.visible("N16"), settingsMenu);
        QCOMPARE(f.visible("N17"), path == "Network");
        QCOMPARE(f.enabled("SpeedButton20"), path == "Network");
        QCOMPARE(f.text("SpeedButton24"), pathButton);
        QCOMPARE(w->context().presenter.status(0), s.CompanyText);
    }

    // Variants 0 and 1 both give the normal caption. 7053 gives the caption ending in "-T" and
    // turns on N8, CheckBox6 and SpinButton1. The language picks English or Chinese wording.
    void captionByVariant_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("about");
        QTest::newRow("normal, English") << 1 << "EN" << "Larkway Setting Software V2.72" << false;
        QTest::newRow("normal, Chinese") << 0 << "CN" << "Larkway 配置软件 V2.72" << false;
        QTest::newRow("factory, English") << 7053 << "EN" << "DTU Setting Software V2.72-T" << true;
        QTest::newRow("factory, Chinese") << 7053 << "CN" << "DTU 配置软件 V2.72-T" << true;
    }
    void captionByVariant()
    {
        QFETCH(int, variant);
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(bool, about);
        Session s;
        auto w = window(s, {"Com", language, variant});
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->form().visible("N8"), about);
        QCOMPARE(w->form().checked("CheckBox6"), about);
        QCOMPARE(w->form().visible("SpinButton1"), about);
    }

    // With EN, captions and hints switch to English, but TabSheet9 keeps its Chinese text.
    void englishCaptions()
    {
        Session s;
        auto w = window(s, {"Com", "EN"});
        QCOMPARE(w->form().text("SpeedButton9"), QString("Read Parameter"));
        QCOMPARE(w->form().text("N6"), QString("Star Search"));
        QCOMPARE(w->form().text("TabSheet10"), QString("MQTT Parameters"));
        QCOMPARE(w->form().text("TabSheet9"), QString("定时开关灯参数")); // keeps its Chinese texts
        QCOMPARE(w->form().hint("SpeedButton13"), QString("Clear"));
    }

    // The argument true selects TabSheet4 and hides sheets 1, 2, 3, 7 and 8. false goes back to
    // TabSheet1, shows sheets 1 to 6 and still hides 7 and 8. SmsModemMode is 0 at the end.
    void deviceTypeSwitch()
    {
        Session s;
        auto w = window(s, {"Com"});
        Form &f = w->form();
        SelectDeviceType(w->context(), true);
        QCOMPARE(f.text(PageControlName), QString("TabSheet4"));
        for (const char *hidden : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet7", "TabSheet8"})
            QVERIFY2(!f.visible(hidden), hidden);
        SelectDeviceType(w->context(), false);
        QCOMPARE(f.text(PageControlName), QString("TabSheet1"));
        for (const char *shown : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4", "TabSheet5", "TabSheet6"})
            QVERIFY2(f.visible(shown), shown);
        QVERIFY(!f.visible("TabSheet7"));
        QVERIFY(!f.visible("TabSheet8"));
        QCOMPARE(s.SmsModemMode, 0);
    }

    // The widgets behave as the Form promises: limits and filters act on typing only,
    // a memo's lines travel with CR LF, a list index outside its items selects nothing.
    void widgetsKeepTheFormContract()
    {
        Session s;
        auto w = window(s, {"Com", "CN"});
        Form &f = w->form();
        // The window is shown and exposed first, so that the focus and the key clicks below reach
        // a live widget.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(f.maxLength("Edit1"), 11);
        // setText is not bound by maxLength: a 15-character value is kept whole.
        f.setText("Edit1", "123456789012345");
        QCOMPARE(f.text("Edit1"), QString("123456789012345")); // a device value is shown whole
        f.setText("Edit1", "");
        f.setFocus("Edit1");
        // Typed "12ab345678901234" loses the letters, leaving 14 digits. Only the first 11 fit,
        // giving "12345678901".
        QTest::keyClicks(w->form().widget("Edit1"), "12ab345678901234");
        QCOMPARE(f.text("Edit1"), QString("12345678901")); // letters refused, 11 typed at most
        f.setText("Memo3", "a/b\r\nc/d");
        QCOMPARE(f.text("Memo3"), QString("a/b\r\nc/d"));
        // Index 7 lies outside the combo's items, so nothing is selected and index reads -1. Index
        // 2 then selects "Detail".
        f.setIndex("ComboBox13", 7);
        QCOMPARE(f.index("ComboBox13"), -1);
        f.setIndex("ComboBox13", 2);
        QCOMPARE(f.itemText("ComboBox13"), QString("Detail"));
    }

    // Focusing Edit2 replaces the whole log with that field's one-line hint. QTRY_COMPARE polls
    // the event loop until the count is 1.
    void fieldHintReplacesTheLog()
    {
        Session s;
        auto w = window(s, {"Com", "EN"});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->context().presenter.log("old line");
        w->form().setFocus("Edit2");
        QTRY_COMPARE(w->context().presenter.logLineCount(), 1);
        auto *memo = w->findChild<QPlainTextEdit *>("Memo1");
        QCOMPARE(memo->toPlainText(), QString("SIM Code:DTU SIM Card number, only be used for users record."));
    }

    // At construction status panel 0 shows the company text. Within the 3000 ms timeout it must
    // change to the path text "Setting Type:WiFi".
    void statusPanelShowsThePathAfterASecond()
    {
        Session s;
        s.UiLanguage = "EN";
        auto w = window(s, {"WiFi", "EN"});
        QCOMPARE(w->context().presenter.status(0), s.CompanyText);
        QTRY_COMPARE_WITH_TIMEOUT(w->context().presenter.status(0), QString("Setting Type:WiFi"), 3000);
    }

    // Row names are the protect value as text. Only 5 and 8 are expected to enable the user
    // protocol combo; 0, 1, 4, 9 and 58 keep it disabled.
    void userProtocolLock_data()
    {
        QTest::addColumn<int>("protect");
        QTest::addColumn<bool>("enabled");
        for (int v : {0, 1, 4, 9, 58})
            QTest::newRow(qPrintable(QString::number(v))) << v << false;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("8") << 8 << true;
    }
    void userProtocolLock()
    {
        QFETCH(int, protect);
        QFETCH(bool, enabled);
        Session s;
        s.Protect = protect;
        auto w = window(s, {"Com"});
        QCOMPARE(w->form().enabled("ComboBox7"), enabled);
    }

    // With ShowLightOnOff false, the light switching sheet TabSheet9 is hidden.
    void lightPageFollowsTheSetting()
    {
        Session s;
        s.ShowLightOnOff = false;
        auto w = window(s, {"Com"});
        QVERIFY(!w->form().visible("TabSheet9"));
    }

    // With DTU_SNAPSHOT_DIR set, every tab sheet is saved as a picture to look at.
    void snapshots()
    {
        const QString dir = qEnvironmentVariable("DTU_SNAPSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("DTU_SNAPSHOT_DIR not set");
        for (const QString language : {"CN", "EN"}) {
            Session s;
            // The factory variant 7053 is used so that its extra controls appear in the pictures.
            auto w = window(s, {"Com", language, 7053});
            w->resize(1100, 720);
            auto *tabs = w->findChild<QTabWidget *>(PageControlName);
            for (int i = 0; i < tabs->count(); ++i) {
                // Hidden tabs are made visible first, so every sheet is grabbed. Each file is
                // named dir/language-objectName.png.
                tabs->setTabVisible(i, true);
                tabs->setCurrentIndex(i);
                w->grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, language, tabs->widget(i)->objectName()));
            }
        }
    }

    // TrimLog leaves a log of exactly 1000 lines alone. At 1001 lines it clears the log
    // completely, leaving 0 lines.
    void logRule()
    {
        RecordingPresenter p;
        for (int i = 0; i < 1000; ++i)
            p.log("x");
        TrimLog(p);
        QCOMPARE(p.logLineCount(), 1000);
        p.log("x");
        TrimLog(p);
        QCOMPARE(p.logLineCount(), 0);
    }
};

QTEST_MAIN(TestMainWindowGui)
#include "test_main_window_gui.moc"
