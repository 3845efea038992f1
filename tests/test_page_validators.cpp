// The checks run before a page write, and the enabling rules of the pages. Each case
// starts from pages that pass every check and changes what the case names.
#include "pages/form_setup.h"
#include "pages/page_clear.h"
#include "pages/page_rules.h"
#include "pages/page_validators.h"
#include "platform/form.h"
#include "recording_presenter.h"
#include <QtTest>
#include <functional>

namespace {
// "Edit3=abc" sets a text, "ComboBox6=#2" an index, "CheckBox4=+" / "CheckBox4=-"
// ticks or unticks.
void apply(Form &form, const QStringList &changes)
{
    for (const QString &change : changes) {
        // Each change is split at its first '=', so a value may itself hold '='. Without any '=',
        // indexOf gives -1, and both name and value become the whole string.
        const qsizetype eq = change.indexOf(QLatin1Char('='));
        const QString name = change.left(eq);
        const QString value = change.mid(eq + 1);
        // A leading '#' always means an index, whatever the control, so "#-1" leaves a combo box
        // with nothing chosen, which most failing rows use. A text starting with '#' cannot be set
        // through this helper. For a CheckBox name, any value other than "+" unticks it.
        if (value.startsWith(QLatin1Char('#')))
            form.setIndex(name, value.mid(1).toInt());
        else if (name.startsWith(QLatin1String("CheckBox")))
            form.setChecked(name, value == QLatin1String("+"));
        else
            form.setText(name, value);
    }
}

// Sets up the controls, then overwrites only the fields the checks read. Controls not named here,
// such as ComboBox13 or ComboBox1, keep what SetUpPageControls gave them, and the "valid" rows
// prove those values pass. Edit8=120 stays above Edit5=60, so the local check neither warns nor
// asks about the no-answer period.
void fillValidPages(Form &form)
{
    // The setup language only lays out the controls. The language the checks answer in reaches
    // them separately through PageCheckContext in each row.
    SetUpPageControls(form, QStringLiteral("CN"));
    // The failing rows below show how the memos pair with the MQTT groups: Memo3 and Memo6 hold
    // the topics of subscriptions 1 and 3, and Memo4 and Memo7 those of publications 1 and 2.
    apply(form, {
        "Edit1=38600071254", "Edit3=2", "Edit4=5000", "Edit5=60", "Edit6=1024", "Edit7=2", "Edit8=120",
        "Edit10=0000", "Edit16=cmnet", "Edit19=10.0.0.1", "Edit20=9000", "ComboBox6=#1", "ComboBox7=#2",
        "ComboBox8=#5", "ComboBox9=#3",
        "Edit90=broker", "Edit91=1883", "Edit92=client", "Edit93=user", "Edit94=secret", "ComboBox33=#0",
        "ComboBox34=#1", "Memo3=a", "Memo4=b", "Memo5=c", "Memo6=d", "Memo7=e", "Memo8=f", "ComboBox35=#0",
        "ComboBox36=#1", "ComboBox43=#2", "ComboBox44=#0", "ComboBox45=#1", "ComboBox46=#2", "ComboBox37=#1",
        "ComboBox38=#0", "Edit97=will/topic", "Edit98=gone",
        "Edit99=example.org", "Edit100=80", "Edit101=/data", "Edit102=10", "Edit103=30", "ComboBox39=#0",
        "ComboBox40=#0", "ComboBox41=#1", "Edit104=X-Key: 1", "ComboBox42=#0",
    });
}

using Check = std::function<bool(const PageCheckContext &)>;

// Returns the check named by a row. Names starting with "sub" or "pub" are tested before the table
// and become a lambda that passes the number after the three letters. So "sub2" calls
// ValidateMqttSubscription(c, 2), while "sub0" and "sub4" reach it with a number outside 1 to 3.
// Any other unknown name yields an empty std::function, and checks() stops on that with
// QVERIFY(run).
Check validator(const QString &name)
{
    // A function-local static, built on the first call and shared by every later row.
    static const QHash<QString, Check> all = {
        {"local", ValidateLocalPage},
        {"apn", ValidateApnServerPage},
        {"serial", ValidateSerialPage},
        {"gps", ValidateGpsPage},
        {"source", ValidateSourceNumberOutput},
        {"io", ValidateIoAlarmMessages},
        {"mqtt", ValidateMqttServer},
        {"will", ValidateMqttWill},
        {"willTopic", ValidateMqttWillTopic},
        {"willContent", ValidateMqttWillContent},
        {"httpServer", ValidateHttpServer},
        {"httpOther", ValidateHttpOther},
    };
    // toInt gives 0 for text that is not a number, so a name like "subx" would ask for
    // subscription 0.
    if (name.startsWith(QLatin1String("sub")))
        return [n = name.mid(3).toInt()](const PageCheckContext &c) { return ValidateMqttSubscription(c, n); };
    if (name.startsWith(QLatin1String("pub")))
        return [n = name.mid(3).toInt()](const PageCheckContext &c) { return ValidateMqttPublication(c, n); };
    return all.value(name);
}
} // namespace

class TestPageValidators : public QObject {
    Q_OBJECT
private slots:
    // Each row names a check, the changes applied on top of fillValidPages, and the language and
    // factory flag passed to the check. It also gives the one message expected and the control
    // that must then hold focus.
    void checks_data()
    {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QString>("message");   // "" = passes without a word
        QTest::addColumn<QString>("focus");

        // An empty change list, so the "valid" rows run each check on the filled pages untouched.
        const QStringList none;
        // Pass rows default to English and the non-factory variant. They carry an empty message
        // and focus, which checks() reads as success.
        auto pass = [](const char *tag, const char *check, const QStringList &changes, const char *lang = "EN",
                       bool factory = false) {
            QTest::newRow(tag) << check << changes << lang << factory << QString() << QString();
        };
        // Fail rows carry the exact message text and the name of the control the failing step must
        // focus.
        auto fail = [](const char *tag, const char *check, const QStringList &changes, const char *message,
                       const char *focus, const char *lang = "EN", bool factory = false) {
            QTest::newRow(tag) << check << changes << lang << factory << message << focus;
        };

        // Every check must pass on the filled pages, including all three subscription and all
        // three publication groups. Each failing row below then differs from this baseline only by
        // its changes, so its message can only come from what it changed.
        for (const char *check : {"local", "apn", "serial", "gps", "source", "io", "mqtt", "sub1", "sub2", "sub3",
                                  "pub1", "pub2", "pub3", "will", "willTopic", "willContent", "httpServer",
                                  "httpOther"})
            pass(qPrintable(QStringLiteral("valid %1").arg(check)), check, none);

        // Local page, in the order of its steps.
        fail("ID of 10 digits", "local", {"Edit1=3860007125"}, "GPRS ID must input 11 bytes!", "Edit1");
        // Clearing Edit1 fails the same eleven-character rule as a short ID. With "CN" the warning
        // comes in Chinese.
        fail("ID in Chinese", "local", {"Edit1="}, "GPRS ID应该输入11位！", "Edit1", "CN");
        // A language other than "EN" gets the Chinese text as well, so only "EN" selects English
        // messages.
        fail("ID, other language is Chinese", "local", {"Edit1="}, "GPRS ID应该输入11位！", "Edit1", "FR");
        // An empty reconnect interval has its own message, checked before the range.
        fail("reconnect empty", "local", {"Edit3="}, "Reconnect interval can not be null!", "Edit3");
        // The accepted range is 1 to 100 inclusive: 0 and 101 fail, while 1 and 100 pass in the
        // rows that follow.
        fail("reconnect 0", "local", {"Edit3=0"}, "Reconnect interval out of scope!", "Edit3");
        fail("reconnect 101", "local", {"Edit3=101"}, "Reconnect interval out of scope!", "Edit3");
        pass("reconnect 1", "local", {"Edit3=1"});
        pass("reconnect 100", "local", {"Edit3=100"});
        // The local port accepts 1 to 65535. Both values just outside fail with the same message.
        fail("port 0", "local", {"Edit4=0"}, "Local port out of Scope:1-65535!", "Edit4");
        fail("port 65536", "local", {"Edit4=65536"}, "Local port out of Scope:1-65535!", "Edit4");
        fail("port in Chinese", "local", {"Edit4=65536"}, "本地端口范围为：1-65535！", "Edit4", "CN");
        pass("port 65535", "local", {"Edit4=65535"});
        // A heartbeat of 0 is allowed, since the range is 0 to 3600.
        pass("heartbeat 0", "local", {"Edit5=0"});
        // Edit8 is raised to 3624 so the no-answer period is not below the heartbeat of 3601.
        // Otherwise the ordering rule would add a warning or a question, and checks() would see
        // more than one message.
        fail("heartbeat 3601", "local", {"Edit5=3601", "Edit8=3624"}, "Hearbeat interval be out of scope(0-3600S)!",
             "Edit5");
        // 511 and 1025 fail, while 512, 800 and the baseline 1024 pass. So the length is checked
        // as the range 512 to 1024, not as the two values the message names.
        fail("package 511", "local", {"Edit6=511"}, "Maxlength of packge is out of scope(512 or 1024)!", "Edit6");
        fail("package 1025", "local", {"Edit6=1025"}, "Maxlength of packge is out of scope(512 or 1024)!", "Edit6");
        pass("package 512", "local", {"Edit6=512"});
        pass("package 800", "local", {"Edit6=800"});
        // An empty length has its own message, separate from the range.
        fail("package empty", "local", {"Edit6="}, "Maxlength of packge can be not null!", "Edit6");
        // The minimum interval accepts 1 to 1000 inclusive.
        fail("min interval 0", "local", {"Edit7=0"}, "Min package interval is out of scope(1-1000S)!", "Edit7");
        pass("min interval 1000", "local", {"Edit7=1000"});
        fail("min interval 1001", "local", {"Edit7=1001"}, "Min package interval is out of scope(1-1000S)!", "Edit7");
        // The no-answer period accepts up to 3624, beyond the heartbeat's limit of 3600. 3625 is
        // the first value refused.
        pass("no-answer 3624", "local", {"Edit8=3624"});
        pass("no-answer 3600", "local", {"Edit8=3600"});
        fail("no-answer 3625", "local", {"Edit8=3625"}, "Reconnect interval is out of scope(0-3624S)!", "Edit8");
        // An empty no-answer period is refused before any comparison with the heartbeat.
        fail("no-answer empty", "local", {"Edit8="}, "无响应重连周期不能为空！", "Edit8", "CN");
        fail("debug none", "local", {"ComboBox13=#-1"}, "Debug information not been chosed!", "ComboBox13");
        fail("heartbeat type none", "local", {"ComboBox1=#-1"}, "Heartbeat Type not been chosed!", "ComboBox1");
        // The zone code needs four characters; the baseline is "0000".
        fail("zone of 3", "local", {"Edit10=123"}, "Zone code must be 4 bytes!", "Edit10");
        fail("zone valid none", "local", {"ComboBox2=#-1"}, "Zone be not chosed!", "ComboBox2");
        // Without the factory flag, the setting-server switch ComboBox31 is not read at all,
        // whether it is on or unchosen.
        pass("ordinary variant skips the setting server", "local", {"ComboBox31=#1"});
        pass("ordinary variant, switch none", "local", {"ComboBox31=#-1"});
        // With the factory flag, the switch must be chosen. Off (index 0) passes with no IP or
        // port.
        fail("factory, switch none", "local", {"ComboBox31=#-1"}, "Setting server Switch not be chosed!", "ComboBox31",
             "EN", true);
        pass("factory, switch off", "local", {"ComboBox31=#0"}, "EN", true);
        // With the switch on and only the port given, focus goes to the IP field Edit88.
        fail("factory, switch on, IP empty", "local", {"ComboBox31=#1", "Edit89=8000"},
             "Setting server IP or Port not input!", "Edit88", "EN", true);
        // With both fields empty the warning is the same, but focus lands on the port field
        // Edit89.
        fail("factory, switch on, both empty", "local", {"ComboBox31=#1"}, "配置服务器IP或端口未输入！", "Edit89", "CN",
             true);
        // With only the IP given, focus goes to the port field.
        fail("factory, switch on, port empty", "local", {"ComboBox31=#1", "Edit88=1.2.3.4"},
             "Setting server IP or Port not input!", "Edit89", "EN", true);
        pass("factory, switch on, both filled", "local", {"ComboBox31=#1", "Edit88=1.2.3.4", "Edit89=8000"}, "EN",
             true);
        // Text that only pasting can bring: the conversion error stops the write.
        fail("pasted letters", "local", {"Edit3=1a"}, "'1a' is not a valid integer value", "Edit3");
        // 99999999999 is beyond the 32-bit maximum of 2147483647, so the conversion fails before
        // the 1 to 65535 range is looked at.
        fail("beyond 32 bits", "local", {"Edit4=99999999999"}, "'99999999999' is not a valid integer value",
             "Edit4");
        // A leading blank is not skipped, matching the "blank before" row of parseCheckedInt.
        fail("pasted blank", "local", {"Edit5= 60"}, "' 60' is not a valid integer value", "Edit5");

        // APN and server page: no trimming, and the hidden password is tested.
        fail("APN empty", "apn", {"Edit16="}, "APN can not be null!", "Edit16");
        // A lone blank passes the APN check, unlike the MQTT fields below, which ignore
        // whitespace.
        pass("APN of blanks", "apn", {"Edit16= "});
        fail("main server empty", "apn", {"Edit19="}, "主服务器不能为空！", "Edit19", "CN");
        fail("main port empty", "apn", {"Edit20="}, "Main Server port can not be null!", "Edit20");
        fail("protocol none", "apn", {"ComboBox6=#-1"}, "Network protocol can not be null!", "ComboBox6");
        fail("user protocol none", "apn", {"ComboBox7=#-1"}, "User protocol can not be null!", "ComboBox7");
        // Five characters fail, because the password needs six.
        fail("password of 5", "apn", {"Edit23=12345"}, "The password  must be 6 bytes!", "Edit23");
        // The multi-server choice ComboBox25 is required only while CheckBox4 is ticked. The next
        // row unticks it, and the same empty choice passes.
        fail("multi-server ticked, none chosen", "apn", {"CheckBox4=+", "ComboBox25=#-1"},
             "multiServer can not be null!", "ComboBox25");
        pass("multi-server unticked, none chosen", "apn", {"CheckBox4=-", "ComboBox25=#-1"});
        fail("VPN none", "apn", {"ComboBox32=#-1"}, "Using APN option NO chose!", "ComboBox32");

        // Serial page.
        fail("baud none", "serial", {"ComboBox8=#-1"}, "Baud rate can not be null!", "ComboBox8");
        fail("data bits none", "serial", {"ComboBox9=#-1"}, "数据位未选择！", "ComboBox9", "CN");
        fail("stop bits none", "serial", {"ComboBox10=#-1"}, "Stop bits can not be null!", "ComboBox10");
        fail("parity none", "serial", {"ComboBox11=#-1"}, "Verify can not be null!", "ComboBox11");
        fail("flow none", "serial", {"ComboBox12=#-1"}, "Follow control can not be null!", "ComboBox12");
        // In the same way, the data mode ComboBox15 is required only while CheckBox5 is ticked.
        fail("data mode ticked, none", "serial", {"CheckBox5=+", "ComboBox15=#-1"}, "Data Mode can not be null!",
             "ComboBox15");
        // No tick is changed here, so this passes only because the filled pages leave CheckBox5
        // unticked.
        pass("data mode unticked, none", "serial", {"ComboBox15=#-1"});

        // Position page.
        fail("interval empty", "gps", {"Edit53="}, "Output interval can not be null!", "Edit53");
        // 65536 is one past 65535, the upper limit the message names.
        fail("interval beyond 16 bits", "gps", {"Edit53=65536"}, "Output interval is out of scope(0-65535S)!",
             "Edit53");
        fail("save none", "gps", {"ComboBox14=#-1"}, "保存经纬度未选择！", "ComboBox14", "CN");

        // SMS-related page: the numbers and messages are free.
        fail("source none", "source", {"ComboBox16=#-1"}, "Ouput with Source number can not be null!", "ComboBox16");
        // The number fields on this page take any text, letters and empties included; only the
        // combo boxes are checked.
        pass("numbers of letters", "source", {"Edit54=abc", "Edit69="});
        fail("first type none", "io", {"ComboBox17=#-1"}, "Data type when Input1 Low  can not be null!", "ComboBox17");
        // With two types unset, the first in control order (ComboBox23) is reported, because the
        // check stops at its first failure.
        fail("output 2 types none", "io", {"ComboBox23=#-1", "ComboBox24=#-1"},
             "Data type when Output2 Low  can not be null!", "ComboBox23");
        fail("last type none", "io", {"ComboBox24=#-1"}, "Output2高时数据类型未选择！", "ComboBox24", "CN");
        // The eight alarm messages may all be empty.
        pass("all messages empty", "io", {"Edit70=", "Edit77="});

        // MQTT: blanks and control characters do not count.
        fail("address of blanks", "mqtt", {"Edit90=   "}, "Server Address can not be null!", "Edit90");
        // A tab counts as whitespace too.
        fail("port of a tab", "mqtt", {"Edit91=\t"}, "Server Port can not be null!", "Edit91");
        fail("client ID empty", "mqtt", {"Edit92="}, "Client ID can not be null!", "Edit92");
        fail("user empty", "mqtt", {"Edit93="}, "User Name can not be null!", "Edit93");
        fail("password empty", "mqtt", {"Edit94="}, "登录密码不能为空！", "Edit94", "CN");
        fail("session none", "mqtt", {"ComboBox33=#-1"}, "Login Clear session can not be null!", "ComboBox33");
        fail("registry none", "mqtt", {"ComboBox34=#-1"}, "Login Registry information can not be null!",
             "ComboBox34");
        // Edit105 may be empty, because the server check never reads it.
        pass("heartbeat not tested", "mqtt", {"Edit105="});
        // The topic memo passes when any line holds non-blank text after trimming; here the middle
        // line does.
        pass("topic with one filled line", "sub1", {"Memo3=\r\n  x \r\n"});
        // A memo made only of a blank line and a tab line counts as empty.
        fail("topic of blank lines", "sub1", {"Memo3= \r\n\t\r\n"}, "Subscribe Messages Topic can not be null!",
             "Memo3");
        fail("subscription 2 QoS", "sub2", {"ComboBox43=#-1"}, "Subscribe QoS can not be null!", "ComboBox43");
        fail("subscription 3 topic", "sub3", {"Memo6="}, "订阅消息主题不能为空！", "Memo6", "CN");
        // Group numbers outside 1 to 3 check nothing, and pass even with every topic memo emptied.
        pass("subscription 4 tests nothing", "sub4", {"Memo3=", "Memo5=", "Memo6="});
        pass("subscription 0 tests nothing", "sub0", {"Memo3="});
        fail("publication 1 topic", "pub1", {"Memo4="}, "Publish Messages Topic can not be null!", "Memo4");
        fail("publication 2 topic", "pub2", {"Memo7="}, "Publish Messages Topic can not be null!", "Memo7");
        fail("publication 3 QoS", "pub3", {"ComboBox46=#-1"}, "Publish QoS can not be null!", "ComboBox46");
        // Each group reads only its own controls, so publication 2 passes with publication 1's
        // topic Memo4 empty.
        pass("publication 2 ignores group 1", "pub2", {"Memo4="});
        fail("will none", "will", {"ComboBox37=#-1"}, "Will Option can not be null!", "ComboBox37");
        fail("will QoS none", "will", {"ComboBox38=#-1"}, "遗嘱QoS未选择！", "ComboBox38", "CN");
        // A lone blank fails here, because the will topic is trimmed, unlike the APN.
        fail("will topic blank", "willTopic", {"Edit97= "}, "Will Messages Topic can not be null!", "Edit97");
        fail("will content empty", "willContent", {"Edit98="}, "Will Messages Content can not be null!", "Edit98");

        // HTTP.
        fail("HTTP address empty", "httpServer", {"Edit99="}, "Server Address can not be null!", "Edit99");
        fail("HTTP port blank", "httpServer", {"Edit100=  "}, "Server Port can not be null!", "Edit100");
        fail("URL empty", "httpServer", {"Edit101="}, "URL can not be null!", "Edit101");
        fail("timeout empty", "httpServer", {"Edit102="}, "Timeout can not be null!", "Edit102");
        fail("heartbeat empty", "httpServer", {"Edit103="}, "Heartbeat Interval can not be null!", "Edit103");
        fail("method none", "httpServer", {"ComboBox39=#-1"}, "Request method can not be null!", "ComboBox39");
        fail("method none in Chinese", "httpServer", {"ComboBox39=#-1"}, "请求方法未选择！", "ComboBox39", "CN");
        fail("HTTP registry none", "httpServer", {"ComboBox40=#-1"}, "登录注册信息发送未选择！", "ComboBox40", "CN");
        fail("header choice none", "httpOther", {"ComboBox41=#-1"}, "Customize the header can not be null!",
             "ComboBox41");
        // Choosing index 0 of ComboBox41 does not exempt the header content Edit104; it is
        // required either way.
        fail("no custom header still needs content", "httpOther", {"ComboBox41=#0", "Edit104="},
             "Header Content can not be null!", "Edit104");
        fail("filtering none", "httpOther", {"ComboBox42=#-1"}, "Return data filtering can not be null!", "ComboBox42");
    }
    void checks()
    {
        QFETCH(QString, check);
        QFETCH(QStringList, changes);
        QFETCH(QString, language);
        QFETCH(bool, factory);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Each row gets a fresh form and presenter, so no message, focus or queued answer leaks
        // between rows.
        MemoryForm form;
        RecordingPresenter presenter;
        fillValidPages(form);
        apply(form, changes);
        // A name no control has. On a pass, focus must still be here, which proves the check moved
        // focus only on failure.
        form.setFocus(QStringLiteral("nowhere"));
        const Check run = validator(check);
        QVERIFY(run);
        // The context takes the form, the presenter that receives messages, the message language
        // and the factory flag, in that order.
        const bool ok = run(PageCheckContext{form, presenter, language, factory});
        // The check returns true exactly when no message is expected.
        QCOMPARE(ok, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(presenter.messages.isEmpty());
            QCOMPARE(form.focused(), QStringLiteral("nowhere"));
            return;
        }
        // A failing check shows exactly one message, because it stops at its first failing step.
        QCOMPARE(presenter.messages.size(), 1);
        // Only conversion errors end in "integer value". They appear in an Error box; every other
        // refusal appears in a Warning.
        const bool conversion = message.endsWith(QLatin1String("integer value"));
        QCOMPARE(presenter.messages.first().first, conversion ? Presenter::Box::Error : Presenter::Box::Warning);
        QCOMPARE(presenter.messages.first().second, message);
        QCOMPARE(form.focused(), focus);
        // No row here asks a question, because the baseline keeps the no-answer period above the
        // heartbeat.
        QVERIFY(presenter.questions.isEmpty());
    }

    // No-answer reconnect period below the heartbeat: English warns and goes on,
    // Chinese asks and goes on only on Yes.
    void reconnectBelowHeartbeat_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("questions");
        // In English the warning does not stop the check; with nothing else wrong, it still
        // returns true.
        QTest::newRow("English warns, write goes on")
            << "EN" << QStringList() << false << true
            << QStringList{"Reconnect interval Must over Hearbeat interval!"} << 0;
        // After the warning the later steps still run, so an unset debug combo adds its own
        // warning and the result is false.
        QTest::newRow("English warns, later step still runs")
            << "EN" << QStringList{"ComboBox13=#-1"} << false << false
            << QStringList{"Reconnect interval Must over Hearbeat interval!", "Debug information not been chosed!"}
            << 0;
        // In Chinese the same case becomes a question instead of a warning, and the queued answer
        // decides it: Yes passes, No fails. No message box is shown either way.
        QTest::newRow("Chinese yes") << "CN" << QStringList() << true << true << QStringList() << 1;
        QTest::newRow("Chinese no") << "CN" << QStringList() << false << false << QStringList() << 1;
        // Equal periods of 60 and 60 are not below each other, so neither a warning nor a question
        // appears.
        QTest::newRow("equal periods pass quietly")
            << "EN" << QStringList{"Edit8=60"} << false << true << QStringList() << 0;
    }
    void reconnectBelowHeartbeat()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, extra);
        QFETCH(bool, answer);
        QFETCH(bool, ok);
        QFETCH(QStringList, messages);
        QFETCH(int, questions);
        MemoryForm form;
        RecordingPresenter presenter;
        // One answer is queued for every row; the English rows never take it.
        presenter.answers.enqueue(answer);
        fillValidPages(form);
        // The extra changes are applied after these, so "Edit8=60" replaces the 10. The case under
        // test is 10 against a heartbeat of 60.
        apply(form, QStringList{"Edit8=10", "Edit5=60"} + extra);
        QCOMPARE(ValidateLocalPage(PageCheckContext{form, presenter, language, false}), ok);
        QStringList shown;
        for (const auto &m : presenter.messages)
            shown << m.second;
        QCOMPARE(shown, messages);
        QCOMPARE(presenter.questions.size(), questions);
        if (questions)
            QCOMPARE(presenter.questions.first(),
                     QStringLiteral("无响应重连周期必须大于心跳周期，你确认无响应重连周期小于心跳周期吗？"));
        // After the question or a lone warning, focus is on Edit8. With two warnings the later
        // step may move it, so that row leaves focus unchecked.
        if (questions || messages.size() == 1)
            QCOMPARE(form.focused(), QStringLiteral("Edit8"));
    }

    // A fresh window (design, then cleared) is not writable until something fills it.
    void freshWindow()
    {
        MemoryForm form;
        RecordingPresenter presenter;
        // Set up and then cleared, as a fresh window is.
        SetUpPageControls(form, QStringLiteral("EN"));
        ClearParameterPages(form);
        const PageCheckContext c{form, presenter, QStringLiteral("EN"), false};
        // The four checks share one context, and each stops at its first failure, so the presenter
        // collects one message per page in call order.
        QVERIFY(!ValidateLocalPage(c));
        QVERIFY(!ValidateApnServerPage(c));
        QVERIFY(!ValidateSerialPage(c));
        QVERIFY(!ValidateGpsPage(c));
        QStringList shown;
        for (const auto &m : presenter.messages)
            shown << m.second;
        QCOMPARE(shown, QStringList({"GPRS ID must input 11 bytes!", "APN can not be null!",
                                     "Baud rate can not be null!", "Output interval can not be null!"}));
    }

    void parseCheckedInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        // Decimal digits are accepted with an optional sign and leading zeros, within the 32-bit
        // int range. Everything in the rows below that is not of this form is refused.
        QTest::newRow("plain") << "60" << true << 60;
        QTest::newRow("leading zeros") << "0007" << true << 7;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("minus") << "-3" << true << -3;
        QTest::newRow("max") << "2147483647" << true << 2147483647;
        // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
        // an int, so negating it would not give the int minimum.
        QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
        // One past the maximum already fails.
        QTest::newRow("above max") << "2147483648" << false << 0;
        QTest::newRow("far above") << "123456789012345678901234567890" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("blank before") << " 1" << false << 0;
        QTest::newRow("blank after") << "1 " << false << 0;
        // A "0x" prefix is not read as hexadecimal.
        QTest::newRow("hex") << "0x10" << false << 0;
        // A full-width digit is a Unicode digit but not an ASCII one, and it is refused.
        QTest::newRow("full-width digit") << "\uFF11" << false << 0;
    }
    void parseCheckedInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // On failure, the value left in parsed is not examined; only the ok rows compare it.
        int parsed = 0;
        QCOMPARE(ParseCheckedInt(text, &parsed), ok);
        if (ok)
            QCOMPARE(parsed, value);
    }

    void networkProtocolClick_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("mqtt");
        QTest::addColumn<bool>("http");
        // Indexes 0 and 1 hide both extra tabs. Index 2 shows only the MQTT tab TabSheet10, and
        // index 3 shows only the HTTP tab TabSheet11.
        QTest::newRow("UDP") << 0 << false << false;
        QTest::newRow("TCP") << 1 << false << false;
        QTest::newRow("MQTT") << 2 << true << false;
        QTest::newRow("HTTP") << 3 << false << true;
        // With nothing chosen the click leaves both tabs as the setup made them, which this row
        // shows to be visible.
        QTest::newRow("none changes nothing") << -1 << true << true;
    }
    void networkProtocolClick()
    {
        QFETCH(int, index);
        QFETCH(bool, mqtt);
        QFETCH(bool, http);
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("CN"));
        form.setIndex("ComboBox6", index);
        ComboBox6Click(form);
        QCOMPARE(form.visible("TabSheet10"), mqtt);
        QCOMPARE(form.visible("TabSheet11"), http);
    }

    void userProtocolClick()
    {
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("CN"));
        // Index 2 hides GroupBox1.
        form.setIndex("ComboBox7", 2);
        ComboBox7Click(form);
        QVERIFY(!form.visible("GroupBox1"));
        // The list has three items, so a fourth cannot be chosen; with one it shows.
        form.setItems("ComboBox7", form.items("ComboBox7") << QStringLiteral("ZJDL"));
        form.setIndex("ComboBox7", 3);
        ComboBox7Click(form);
        // Index 3 shows the group, and going back to 0 hides it again.
        QVERIFY(form.visible("GroupBox1"));
        form.setIndex("ComboBox7", 0);
        ComboBox7Click(form);
        QVERIFY(!form.visible("GroupBox1"));
    }

    void tickRules_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("followers");
        // Each row lists the controls whose enabled state must follow the box.
        QTest::newRow("multi-server") << "CheckBox4"
                                      << QStringList{"ComboBox25", "Edit78", "Edit79", "Edit80", "Edit81", "Label132",
                                                     "Label133", "Label134", "Label135", "Label136"};
        QTest::newRow("data mode") << "CheckBox5" << QStringList{"ComboBox15", "Label98"};
    }
    void tickRules()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, followers);
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("CN"));
        // Both handlers have the same signature, so the conditional yields one plain function
        // pointer.
        const auto click = box == QLatin1String("CheckBox4") ? CheckBox4Click : CheckBox5Click;
        // The box is ticked first and unticked second, so both directions are checked starting
        // from the setup state.
        for (bool tick : {true, false}) {
            form.setChecked(box, tick);
            click(form);
            for (const QString &name : followers)
                QVERIFY2(form.enabled(name) == tick, qPrintable(name));
            // Edit11 stays disabled under both boxes, in both states.
            QVERIFY(!form.enabled("Edit11"));
        }
    }

    void useDtuIdClick()
    {
        MemoryForm form;
        RecordingPresenter presenter;
        fillValidPages(form);
        // The ID is emptied first, so ticking copies an empty text into the client ID.
        form.setText("Edit1", "");
        form.setChecked("CheckBox7", true);
        // Ticking copies Edit1 into Edit92 and disables Edit92. An empty copy then fails the MQTT
        // server check with the client ID message.
        CheckBox7Click(form);
        QCOMPARE(form.text("Edit92"), QString());
        QVERIFY(!form.enabled("Edit92"));
        QVERIFY(!ValidateMqttServer(PageCheckContext{form, presenter, QStringLiteral("EN"), false}));
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Client ID can not be null!"));

        form.setText("Edit1", "38600071254");
        // A second click while still ticked copies the current ID again.
        CheckBox7Click(form);
        QCOMPARE(form.text("Edit92"), QStringLiteral("38600071254"));
        // The copy happens only on the click, so changing Edit1 afterwards leaves Edit92 as it
        // was.
        form.setText("Edit1", "11111111111");
        QCOMPARE(form.text("Edit92"), QStringLiteral("38600071254"));
        form.setChecked("CheckBox7", false);
        // Unticking enables Edit92 again and keeps the copied text.
        CheckBox7Click(form);
        QVERIFY(form.enabled("Edit92"));
        QCOMPARE(form.text("Edit92"), QStringLiteral("38600071254"));
    }

    // When the output interval field is left, an empty text becomes "0" and a filled one is kept.
    // A bare form without setup is enough for this.
    void outputIntervalExit()
    {
        MemoryForm form;
        form.setText("Edit53", "");
        Edit53Exit(form);
        QCOMPARE(form.text("Edit53"), QStringLiteral("0"));
        form.setText("Edit53", "15");
        Edit53Exit(form);
        QCOMPARE(form.text("Edit53"), QStringLiteral("15"));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The .moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestPageValidators)
#include "test_page_validators.moc"
