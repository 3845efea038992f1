/*
 * Runs the parameter pages' pre-write checks as tables of Step rows. runSteps walks a page's list
 * in order, and runStep picks a test by its kind and reads the control's text or list index
 * through the Form. On a failure it moves the focus and shows one message through the Presenter. A
 * row can depend on a check box or on the factory variant, and two rules that a table row cannot
 * express run as Special functions. The MQTT topic checks reuse one template pair of steps, filled
 * in with the control names of the requested group.
 */
#include "pages/page_validators.h"
#include <QList>

namespace {
// The test a Step applies. Only Length, MinLength and Range read low and high. Special ignores the
// message texts because its function shows its own.
enum class Test {
    Length,      // exactly low characters
    MinLength,   // at least low characters
    NotEmpty,    // length above 0, blanks count
    NotBlank,    // something left after trimming blanks and control characters
    Range,       // a decimal integer from low to high
    Chosen,      // a list item selected
    Special,     // a named rule beside the table
};

// Always runs the step, Ticked runs it only while the check box named by tick is ticked, and
// Factory runs it only when the context has factoryVariant set.
enum class When { Always, Ticked, Factory };

using SpecialRule = bool (*)(const PageCheckContext &);

// One table row: the control by name, the test with its bounds, the English and Chinese warning,
// and the condition under which the row runs.
struct Step {
    const char *control;
    Test test;
    qint64 low;
    qint64 high;
    const char *english;
    const char *chinese;
    When when = When::Always;
    const char *tick = nullptr;      // the check box of When::Ticked
    SpecialRule special = nullptr;
};

// Picks the English text only when the language is exactly "EN"; any other value gives the Chinese
// text.
QString say(const PageCheckContext &c, const char *english, const char *chinese)
{
    return QString::fromUtf8(c.uiLanguage == QLatin1String("EN") ? english : chinese);
}

// Always returns false, so a test can be written as pass || refuse(...). The focus moves first,
// then the warning box is shown.
bool refuse(const PageCheckContext &c, const QString &control, const char *english, const char *chinese)
{
    c.form.setFocus(control);
    c.presenter.warning(say(c, english, chinese));
    return false;
}

// Used when a Range field does not parse. Its message is the same English text in both languages,
// and it goes through the error box rather than the warning box.
void conversionError(const PageCheckContext &c, const QString &control, const QString &text)
{
    c.form.setFocus(control);
    c.presenter.error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Every character at or below the space code counts as blank, so " " and "\t\r\n" are blank while
// " a " is not.
bool blank(const QString &text)
{
    for (QChar ch : text)
        if (ch.unicode() > u' ')
            return false;
    return true;
}

// Ticked reads the check box at the moment of the check, so the outcome follows the current tick.
bool applies(const PageCheckContext &c, const Step &s)
{
    switch (s.when) {
    case When::Always:
        return true;
    case When::Ticked:
        return c.form.checked(QString::fromLatin1(s.tick));
    case When::Factory:
        return c.factoryVariant;
    }
    return false;
}

// One step: true when it passes (or does not apply) and the check goes on.
bool runStep(const PageCheckContext &c, const Step &s)
{
    // A step that does not apply counts as passed, so the walk goes on.
    if (!applies(c, s))
        return true;
    const QString control = QString::fromLatin1(s.control);
    const QString text = c.form.text(control);
    switch (s.test) {
    case Test::Length:
        // size() counts UTF-16 units: an 11-character ID passes the first local step, while 10 or
        // 12 characters fail.
        return text.size() == s.low || refuse(c, control, s.english, s.chinese);
    case Test::MinLength:
        return text.size() >= s.low || refuse(c, control, s.english, s.chinese);
    case Test::NotEmpty:
        return !text.isEmpty() || refuse(c, control, s.english, s.chinese);
    case Test::NotBlank:
        return !blank(text) || refuse(c, control, s.english, s.chinese);
    // Range needs a parsable integer. An empty text would reach ParseCheckedInt and raise the
    // conversion error box, so the tables put a NotEmpty step before each Range step to catch it
    // with its own warning.
    case Test::Range: {
        int value = 0;
        if (!ParseCheckedInt(text, &value)) {
            conversionError(c, control, text);
            return false;
        }
        // The int is compared with the 64-bit bounds. For example, a local port of 65536 fails the
        // 1..65535 step while 65535 passes.
        return (value >= s.low && value <= s.high) || refuse(c, control, s.english, s.chinese);
    }
    case Test::Chosen:
        return c.form.index(control) >= 0 || refuse(c, control, s.english, s.chinese);
    case Test::Special:
        // A special rule does its own focus and message and decides alone whether the walk goes
        // on.
        return s.special(c);
    }
    return false;
}

bool runSteps(const PageCheckContext &c, const QList<Step> &steps)
{
    // The walk stops at the first failing step, so one call shows at most one box.
    for (const Step &s : steps)
        if (!runStep(c, s))
            return false;
    return true;
}

// The no-answer reconnect period below the heartbeat period: English warns and goes
// on, Chinese asks and goes on only on Yes.
bool reconnectNotBelowHeartbeat(const PageCheckContext &c)
{
    int reconnect = 0;
    int heartbeat = 0;
    // The rule has nothing to warn about if either text does not parse or reconnect is at least
    // heartbeat. For example, reconnect 120 with heartbeat 60 passes, while reconnect 30 with
    // heartbeat 60 goes on to the message.
    if (!ParseCheckedInt(c.form.text(QStringLiteral("Edit8")), &reconnect)
        || !ParseCheckedInt(c.form.text(QStringLiteral("Edit5")), &heartbeat) || reconnect >= heartbeat)
        return true;
    c.form.setFocus(QStringLiteral("Edit8"));
    if (c.uiLanguage == QLatin1String("EN")) {
        // The English branch shows an acknowledgement box and still lets the page be written.
        c.presenter.acknowledge(Presenter::Box::Warning,
                                QStringLiteral("Reconnect interval Must over Hearbeat interval!"));
        return true;
    }
    return c.presenter.ask(QStringLiteral("无响应重连周期必须大于心跳周期，你确认无响应重连周期小于心跳周期吗？"));
}

// With the setting server switched on, its address and port must both be filled.
// One message; the focus ends on the last empty one.
bool settingServerFilled(const PageCheckContext &c)
{
    const QString ip = QStringLiteral("Edit88");
    const QString port = QStringLiteral("Edit89");
    // Only index 1 of ComboBox31 turns the rule on; any other index, including none, passes.
    if (c.form.index(QStringLiteral("ComboBox31")) != 1)
        return true;
    const bool ipEmpty = c.form.text(ip).isEmpty();
    const bool portEmpty = c.form.text(port).isEmpty();
    if (!ipEmpty && !portEmpty)
        return true;
    c.presenter.warning(say(c, "Setting server IP or Port not input!", "配置服务器IP或端口未输入！"));
    if (ipEmpty)
        c.form.setFocus(ip);
    if (portEmpty)
        c.form.setFocus(port);
    return false;
}

// Order matters here. Edit5 and Edit8 pass their own NotEmpty and Range steps before the Special
// step compares them. The two Factory steps run last, and only for the factory variant.
const QList<Step> LocalSteps = {
    {"Edit1", Test::Length, 11, 0, "GPRS ID must input 11 bytes!", "GPRS ID应该输入11位！"},
    {"Edit3", Test::NotEmpty, 0, 0, "Reconnect interval can not be null!", "重连间隔不能为空！"},
    {"Edit3", Test::Range, 1, 100, "Reconnect interval out of scope!", "重连间隔超出范围！"},
    {"Edit4", Test::NotEmpty, 0, 0, "Local port can not be null!", "本地端口不能为空！"},
    {"Edit4", Test::Range, 1, 65535, "Local port out of Scope:1-65535!", "本地端口范围为：1-65535！"},
    {"Edit5", Test::NotEmpty, 0, 0, "Hearbeat interval can not be null!", "心跳周期不能为空！"},
    {"Edit5", Test::Range, 0, 3600, "Hearbeat interval be out of scope(0-3600S)!", "心跳周期超出范围（0-3600S）！"},
    {"Edit6", Test::NotEmpty, 0, 0, "Maxlength of packge can be not null!", "最大包长不能为空！"},
    {"Edit6", Test::Range, 512, 1024, "Maxlength of packge is out of scope(512 or 1024)!",
     "最大包长超出范围（512或1024）！"},
    {"Edit7", Test::NotEmpty, 0, 0, "Min package interval can be not null!", "最小包间隔不能为空！"},
    {"Edit7", Test::Range, 1, 1000, "Min package interval is out of scope(1-1000S)!", "最小包间隔超出范围（1-1000S）！"},
    {"Edit8", Test::NotEmpty, 0, 0, "Reconnect interval can be not null!", "无响应重连周期不能为空！"},
    {"Edit8", Test::Range, 0, 3624, "Reconnect interval is out of scope(0-3624S)!",
     "无响应重连周期超出范围（0-3624S）！"},
    {"Edit8", Test::Special, 0, 0, "", "", When::Always, nullptr, reconnectNotBelowHeartbeat},
    {"ComboBox13", Test::Chosen, 0, 0, "Debug information not been chosed!", "调试输出信息未选择！"},
    {"ComboBox1", Test::Chosen, 0, 0, "Heartbeat Type not been chosed!", "心跳类型未选择！"},
    {"Edit10", Test::MinLength, 4, 0, "Zone code must be 4 bytes!", "区号应该为4位！"},
    {"ComboBox2", Test::Chosen, 0, 0, "Zone be not chosed!", "区号有效未选择！"},
    {"ComboBox31", Test::Chosen, 0, 0, "Setting server Switch not be chosed!", "配置服务器开关未选择！", When::Factory},
    {"Edit88", Test::Special, 0, 0, "", "", When::Factory, nullptr, settingServerFilled},
};

// ComboBox25 is required only while CheckBox4 is ticked, the same tick that enables it.
const QList<Step> ApnServerSteps = {
    {"Edit16", Test::NotEmpty, 0, 0, "APN can not be null!", "APN不能为空！"},
    {"Edit19", Test::NotEmpty, 0, 0, "Main Server IP can not be null!", "主服务器不能为空！"},
    {"Edit20", Test::NotEmpty, 0, 0, "Main Server port can not be null!", "主服务器端口不能为空！"},
    {"ComboBox6", Test::Chosen, 0, 0, "Network protocol can not be null!", "网络协议未选择！"},
    {"ComboBox7", Test::Chosen, 0, 0, "User protocol can not be null!", "用户协议未选择！"},
    {"Edit23", Test::Length, 6, 0, "The password  must be 6 bytes!", "登录密码必须为6位！"},
    {"ComboBox25", Test::Chosen, 0, 0, "multiServer can not be null!", "启用多服务器未作选择！", When::Ticked,
     "CheckBox4"},
    {"ComboBox32", Test::Chosen, 0, 0, "Using APN option NO chose!", "是否使用APN网络未作选择！"},
};

// ComboBox15 is likewise tested only while CheckBox5, which enables it, is ticked.
const QList<Step> SerialSteps = {
    {"ComboBox8", Test::Chosen, 0, 0, "Baud rate can not be null!", "波特率未选择！"},
    {"ComboBox9", Test::Chosen, 0, 0, "Data Bits can not be null!", "数据位未选择！"},
    {"ComboBox10", Test::Chosen, 0, 0, "Stop bits can not be null!", "停止位未选择！"},
    {"ComboBox11", Test::Chosen, 0, 0, "Verify can not be null!", "校验未选择！"},
    {"ComboBox12", Test::Chosen, 0, 0, "Follow control can not be null!", "流控未选择！"},
    {"ComboBox15", Test::Chosen, 0, 0, "Data Mode can not be null!", "数据模式未选择！", When::Ticked, "CheckBox5"},
};

// The Range step accepts 0 as an interval.
const QList<Step> GpsSteps = {
    {"Edit53", Test::NotEmpty, 0, 0, "Output interval can not be null!", "输出时间间隔不能为空！"},
    {"Edit53", Test::Range, 0, 65535, "Output interval is out of scope(0-65535S)!", "输出时间间隔超出范围（0-65535S）！"},
    {"ComboBox14", Test::Chosen, 0, 0, "Save Value not been chosed!", "保存经纬度未选择！"},
};

const QList<Step> SourceNumberSteps = {
    {"ComboBox16", Test::Chosen, 0, 0, "Ouput with Source number can not be null!", "串口输出来源号码未选择！"},
};

const QList<Step> IoAlarmSteps = {
    {"ComboBox17", Test::Chosen, 0, 0, "Data type when Input1 Low  can not be null!", "Input1低时数据类型未选择！"},
    {"ComboBox18", Test::Chosen, 0, 0, "Data type when Input1 High  can not be null!", "Input1高时数据类型未选择！"},
    {"ComboBox19", Test::Chosen, 0, 0, "Data type when Input2 Low  can not be null!", "Input2低时数据类型未选择！"},
    {"ComboBox20", Test::Chosen, 0, 0, "Data type when Input2 High  can not be null!", "Input2高时数据类型未选择！"},
    {"ComboBox21", Test::Chosen, 0, 0, "Data type when Output1 Low  can not be null!", "Output1低时数据类型未选择！"},
    {"ComboBox22", Test::Chosen, 0, 0, "Data type when Output1 High  can not be null!", "Output1高时数据类型未选择！"},
    {"ComboBox23", Test::Chosen, 0, 0, "Data type when Output2 Low  can not be null!", "Output2低时数据类型未选择！"},
    {"ComboBox24", Test::Chosen, 0, 0, "Data type when Output2 High  can not be null!", "Output2高时数据类型未选择！"},
};

// These use NotBlank rather than NotEmpty, so a field holding only spaces fails. Numeric fields
// such as the port get no range check here.
const QList<Step> MqttServerSteps = {
    {"Edit90", Test::NotBlank, 0, 0, "Server Address can not be null!", "服务器地址不能为空！"},
    {"Edit91", Test::NotBlank, 0, 0, "Server Port can not be null!", "服务器端口不能为空！"},
    {"Edit92", Test::NotBlank, 0, 0, "Client ID can not be null!", "客户端ID不能为空！"},
    {"Edit93", Test::NotBlank, 0, 0, "User Name can not be null!", "登录用户名不能为空！"},
    {"Edit94", Test::NotBlank, 0, 0, "User Password can not be null!", "登录密码不能为空！"},
    {"ComboBox33", Test::Chosen, 0, 0, "Login Clear session can not be null!", "登录清除会话未选择！"},
    {"ComboBox34", Test::Chosen, 0, 0, "Login Registry information can not be null!", "登录注册信息发送未选择！"},
};

// Topic memo and QoS list of groups 1, 2, 3.
struct TopicControls {
    const char *memo;
    const char *qos;
};
// Group g uses entry g-1 of these arrays.
const TopicControls Subscriptions[] = {{"Memo3", "ComboBox35"}, {"Memo5", "ComboBox43"}, {"Memo6", "ComboBox44"}};
const TopicControls Publications[] = {{"Memo4", "ComboBox36"}, {"Memo7", "ComboBox45"}, {"Memo8", "ComboBox46"}};

const QList<Step> MqttWillSteps = {
    {"ComboBox37", Test::Chosen, 0, 0, "Will Option can not be null!", "设置遗嘱未选择！"},
    {"ComboBox38", Test::Chosen, 0, 0, "Will QoS can not be null!", "遗嘱QoS未选择！"},
};

const QList<Step> MqttWillTopicSteps = {
    {"Edit97", Test::NotBlank, 0, 0, "Will Messages Topic can not be null!", "遗嘱消息主题不能为空！"},
};

const QList<Step> MqttWillContentSteps = {
    {"Edit98", Test::NotBlank, 0, 0, "Will Messages Content can not be null!", "遗嘱内容不能为空！"},
};

const QList<Step> HttpServerSteps = {
    {"Edit99", Test::NotBlank, 0, 0, "Server Address can not be null!", "服务器地址不能为空！"},
    {"Edit100", Test::NotBlank, 0, 0, "Server Port can not be null!", "服务器端口不能为空！"},
    {"Edit101", Test::NotBlank, 0, 0, "URL can not be null!", "URL不能为空！"},
    {"Edit102", Test::NotBlank, 0, 0, "Timeout can not be null!", "等待超时不能为空！"},
    {"Edit103", Test::NotBlank, 0, 0, "Heartbeat Interval can not be null!", "心跳周期不能为空！"},
    {"ComboBox39", Test::Chosen, 0, 0, "Request method can not be null!", "请求方法未选择！"},
    {"ComboBox40", Test::Chosen, 0, 0, "Login Registry information can not be null!", "登录注册信息发送未选择！"},
};

// The header content is required whatever the custom-header choice holds.
const QList<Step> HttpOtherSteps = {
    {"ComboBox41", Test::Chosen, 0, 0, "Customize the header can not be null!", "是否自定义头部未选择！"},
    {"Edit104", Test::NotBlank, 0, 0, "Header Content can not be null!", "自定义头部内容不能为空！"},
    {"ComboBox42", Test::Chosen, 0, 0, "Return data filtering can not be null!", "返回数据是否过滤未选择！"},
};

// Copies the template steps and puts the group's control names into them. For example,
// subscription group 2 checks Memo5 for a non-blank topic, then ComboBox43 for a chosen QoS.
bool topicGroup(const PageCheckContext &c, const TopicControls (&groups)[3], int group, const Step &topic,
                const Step &qos)
{
    if (group < 1 || group > 3)
        return true;
    Step t = topic;
    Step q = qos;
    t.control = groups[group - 1].memo;
    q.control = groups[group - 1].qos;
    return runSteps(c, {t, q});
}
} // namespace

// Works digit by digit in 64 bits and gives up as soon as the magnitude passes 2147483648, so a
// long digit string cannot overflow. That bound lets "-2147483648" through, while "2147483648"
// fails the final test. "", "+", " 5" and "5 " all fail.
bool ParseCheckedInt(const QString &text, int *value)
{
    if (text.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    if (text.at(0) == u'+' || text.at(0) == u'-') {
        negative = text.at(0) == u'-';
        i = 1;
    }
    // A sign with no digits after it is not a number.
    if (i >= text.size())
        return false;
    qint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            return false;
        v = v * 10 + (ch - u'0');
        if (v > qint64(2147483648LL))
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    *value = int(v);
    return true;
}

// Each page check is one walk of its own table with the shared context.
bool ValidateLocalPage(const PageCheckContext &c) { return runSteps(c, LocalSteps); }
bool ValidateApnServerPage(const PageCheckContext &c) { return runSteps(c, ApnServerSteps); }
bool ValidateSerialPage(const PageCheckContext &c) { return runSteps(c, SerialSteps); }
bool ValidateGpsPage(const PageCheckContext &c) { return runSteps(c, GpsSteps); }
bool ValidateSourceNumberOutput(const PageCheckContext &c) { return runSteps(c, SourceNumberSteps); }
bool ValidateIoAlarmMessages(const PageCheckContext &c) { return runSteps(c, IoAlarmSteps); }
bool ValidateMqttServer(const PageCheckContext &c) { return runSteps(c, MqttServerSteps); }

// The template steps carry an empty control name, which topicGroup fills from Subscriptions.
bool ValidateMqttSubscription(const PageCheckContext &c, int group)
{
    return topicGroup(c, Subscriptions, group,
                      {"", Test::NotBlank, 0, 0, "Subscribe Messages Topic can not be null!", "订阅消息主题不能为空！"},
                      {"", Test::Chosen, 0, 0, "Subscribe QoS can not be null!", "订阅QoS未选择！"});
}

bool ValidateMqttPublication(const PageCheckContext &c, int group)
{
    return topicGroup(c, Publications, group,
                      {"", Test::NotBlank, 0, 0, "Publish Messages Topic can not be null!", "发布消息主题不能为空！"},
                      {"", Test::Chosen, 0, 0, "Publish QoS can not be null!", "发布QoS未选择！"});
}

// The will options, will topic and will content are three separate walks, so each can be checked
// on its own.
bool ValidateMqttWill(const PageCheckContext &c) { return runSteps(c, MqttWillSteps); }
bool ValidateMqttWillTopic(const PageCheckContext &c) { return runSteps(c, MqttWillTopicSteps); }
bool ValidateMqttWillContent(const PageCheckContext &c) { return runSteps(c, MqttWillContentSteps); }
bool ValidateHttpServer(const PageCheckContext &c) { return runSteps(c, HttpServerSteps); }
bool ValidateHttpOther(const PageCheckContext &c) { return runSteps(c, HttpOtherSteps); }
