/*
 * Holds the static tables of every parameter page: for each tab sheet its name, captions, start
 * visibility and an ordered list of control rows. Each row carries kind, captions, items, design
 * values, limits, key filter, state, group and label link. Rows are made through a small chaining
 * builder and helpers that generate numbered runs. All pages are assembled once into an index that
 * also maps each control name to its page and row position. Lookups, a row's per-language
 * accessors and the language test all read that one index.
 */
#include "pages/page_controls.h"
#include <QHash>

namespace {
using K = ControlKind;
using F = KeyFilter;

// Builds one row; each setter reads like a column of the page tables.
class Row {
public:
    // Every other column keeps ControlRow's member defaults. Each setter overwrites only its own
    // columns and returns the builder, so calls chain in any order.
    Row(const char *name, ControlKind kind) { r_.name = QString::fromUtf8(name); r_.kind = kind; }
    // An English caption left empty makes caption(true) fall back to the Chinese text, as on the
    // timed-light page.
    Row &caption(const char *cn, const char *en = "")
    {
        r_.captionCn = QString::fromUtf8(cn);
        r_.captionEn = QString::fromUtf8(en);
        return *this;
    }
    // An empty English list likewise means the Chinese items serve both languages; the baud rate
    // lists work this way.
    Row &items(const QStringList &cn, const QStringList &en = {})
    {
        r_.itemsCn = cn;
        r_.itemsEn = en;
        return *this;
    }
    Row &pick(int index) { r_.designIndex = index; return *this; }
    Row &text(const char *design) { r_.design = QString::fromUtf8(design); return *this; }
    Row &ticked() { r_.designChecked = true; return *this; }
    // A charsEn of 0 means the English UI uses the same limit, because maxLength(true) takes
    // limitEn only when it is above 0. For example, Edit2 gets 11 characters in Chinese and 20 in
    // English.
    Row &limit(int chars, int charsEn = 0) { r_.limit = chars; r_.limitEn = charsEn; return *this; }
    Row &keys(KeyFilter filter) { r_.filter = filter; return *this; }
    Row &disabled() { r_.enabled = false; return *this; }
    Row &hidden() { r_.visible = false; return *this; }
    Row &readOnly() { r_.readOnly = true; return *this; }
    // Column 1 places a row in the right-hand column of its page.
    Row &right() { r_.column = 1; return *this; }
    // Names the row whose caption is shown beside this field; FieldCaption follows this link.
    Row &beside(const char *label) { r_.label = QString::fromUtf8(label); return *this; }
    // Converts by copying the built row, so a chained Row can sit directly in a brace list of
    // ControlRow.
    operator ControlRow() const { return r_; }

private:
    ControlRow r_;
};

// The caption helpers (Lbl, Btn, Grp, Chk) carry their own text. The field helpers (Ed, Mm, Cb)
// only point at a label row and have no caption of their own.
Row Lbl(const char *name, const char *cn, const char *en = "") { return Row(name, K::Label).caption(cn, en); }
Row Btn(const char *name, const char *cn, const char *en = "") { return Row(name, K::Button).caption(cn, en); }
Row Grp(const char *name, const char *cn, const char *en = "") { return Row(name, K::Group).caption(cn, en); }
Row Chk(const char *name, const char *cn, const char *en = "") { return Row(name, K::Check).caption(cn, en); }
Row Ed(const char *name, const char *label) { return Row(name, K::Edit).beside(label); }
Row Mm(const char *name, const char *label) { return Row(name, K::Memo).beside(label); }
Row Cb(const char *name, const char *label) { return Row(name, K::Combo).beside(label); }

// Rows that sit inside one group box.
QList<ControlRow> In(const char *group, QList<ControlRow> rows)
{
    // Overwrites any group already set on these rows. The list is taken by value and returned, so
    // the result can be joined to other lists with +.
    for (ControlRow &r : rows)
        r.group = QString::fromUtf8(group);
    return rows;
}

// Shared item lists. Where a Cn list is given without an En partner, it alone serves both
// languages.
const QStringList OffOnCn{"禁用", "启用"};
const QStringList AlarmLevelCn{"低电平报警", "高电平报警", "电平跳变报警"};
const QStringList AlarmLevelEn{"Alarm when Low", "Alarm when High", "Alarm when Switch"};
const QStringList FlowCn{"无流控", "硬件流控", "软件流控"};
const QStringList FlowEn{"None", "Hardware", "Software"};
const QStringList QosCn{"最多1次", "最少1次", "1次"};
const QStringList QosEn{"At Most 1 Time", "At Least 1 Time", "1 Time"};
const QStringList SendCn{"不发送", "发送"};
const QStringList SendEn{"Not Send", "Send"};
// Given without an English twin, so both languages show the same three alarm data types.
const QStringList AlarmDataTypes{"HEX", "ASCII", "USC2"};

// For example, numbered("Label", 100) gives "Label100".
QString numbered(const char *prefix, int n) { return QString::fromUtf8(prefix) + QString::number(n); }

// The sixteen backup SMS control numbers: label n beside edit n, no limit, no filter.
QList<ControlRow> BackupNumbers(int firstLabel, int firstEdit)
{
    QList<ControlRow> rows;
    // Each label comes just before its edit. For example, BackupNumbers(100, 54) yields
    // Label100/Edit54 up to Label115/Edit69; that edit run is the one ClearBackupNumbers empties.
    for (int i = 0; i < 16; ++i) {
        // Rows are created with empty names and then renamed, since the names here are computed.
        // The captions count from 1, independent of the label numbers.
        ControlRow label = Lbl("", "", "");
        label.name = numbered("Label", firstLabel + i);
        label.captionCn = numbered("备用号码", i + 1);
        label.captionEn = numbered("Number ", i + 1);
        ControlRow edit = Row("", K::Edit);
        edit.name = numbered("Edit", firstEdit + i);
        edit.label = label.name;
        rows << label << edit;
    }
    return rows;
}

// The IO alarm group: four input type lists, four input messages, four output type
// lists, four output messages. Each half numbers its labels as the four type labels
// followed by the four message labels.
QList<ControlRow> IoAlarmGroup(const char *comboPrefix, int firstCombo, int firstLabel, int firstEdit,
                               int messageLimit)
{
    struct Text { const char *cn; const char *en; };
    static const Text types[] = {
        {"Input1低类型", "I1 Low Data Type"}, {"Input1高类型", "I1 High Data Type"},
        {"Input2低类型", "I2 Low Data Type"}, {"Input2高类型", "I2 High Data Type"},
        {"Output1低类型", "O1 Low Data Type"}, {"Output1高类型", "O1 High Data Type"},
        {"Output2低类型", "O2 Low Data Type"}, {"Output2高类型", "O2 High Data Type"},
    };
    static const Text messages[] = {
        {"Input1低时信息", "I1 Low Message"}, {"Input1高时信息", "I1 High Message"},
        {"Input2低时信息", "I2 Low Message"}, {"Input2高时信息", "I2 High Message"},
        {"Output1低时信息", "O1 Low Message"}, {"Output1高时信息", "O1 High Message"},
        {"Output2低时信息", "O2 Low Message"}, {"Output2高时信息", "O2 High Message"},
    };
    QList<ControlRow> rows;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 4; ++i) {
            // n indexes the text tables: half 0 takes the four Input texts and half 1 the four
            // Output texts.
            const int n = half * 4 + i;
            ControlRow label = Lbl("", types[n].cn, types[n].en);
            // Labels are numbered in blocks of eight per half. With firstLabel 116, half 0 uses
            // Label116..119 for types and Label120..123 for messages; half 1 uses Label124..127
            // and Label128..131.
            label.name = numbered("Label", firstLabel + half * 8 + i);
            // Every type list starts on item 1 of the three data types.
            ControlRow combo = Row("", K::Combo).items(AlarmDataTypes).pick(1);
            // Lists and edits are numbered straight through n. With firstCombo 17 and firstEdit 70
            // they are ComboBox17..24 and Edit70..77, matching what ClearIoAlarmFields empties.
            combo.name = numbered(comboPrefix, firstCombo + n);
            combo.label = label.name;
            rows << label << combo;
        }
        for (int i = 0; i < 4; ++i) {
            const int n = half * 4 + i;
            ControlRow label = Lbl("", messages[n].cn, messages[n].en);
            label.name = numbered("Label", firstLabel + half * 8 + 4 + i);
            // The message limit comes from the caller: 140 on the SMS-related page and 100 on the
            // extended page.
            ControlRow edit = Row("", K::Edit).limit(messageLimit);
            edit.name = numbered("Edit", firstEdit + n);
            edit.label = label.name;
            rows << label << edit;
        }
    }
    return rows;
}

// "本地参数": left column, right column, the hidden fields, then the batch controls
// and the buttons.
PageTable LocalPage()
{
    // The braces give, in order: the tab name, the Chinese and English captions, whether the tab
    // shows at creation, and an empty row list that is filled below.
    PageTable p{"TabSheet1", "本地参数", "Local Parameters", true, {}};
    // SetUpPageControls applies rows in this order, and the index records each row's position in
    // it. Edit1's limit of 11 digits matches BatchId::Digits. SpinButton1 and CheckBox6 start
    // hidden here, and SetUpBatchControls later sets their visibility by variant. Edit85, Edit86
    // and Edit87 are on the kept list of ClearParameterPages, so their design texts survive a full
    // clear.
    p.rows = {
        Lbl("Label1", "设备 ID", "DTU ID"),
        Ed("Edit1", "Label1").limit(11).keys(F::Digits),
        Row("SpinButton1", K::SpinButton).hidden(),
        Lbl("Label2", "SIM卡号码", "SIM Code"),
        Ed("Edit2", "Label2").limit(11, 20).keys(F::Digits),
        Lbl("Label3", "重连间隔(S)", "Dis_Recon Interval(S)"),
        Ed("Edit3", "Label3").keys(F::Digits),
        Lbl("Label4", "本地端口", "Local Port"),
        Ed("Edit4", "Label4").limit(5).keys(F::Digits),
        Lbl("Label5", "心跳周期(S)", "Heartbeat Interval(S)"),
        Ed("Edit5", "Label5").limit(5).keys(F::Digits),
        Lbl("Label6", "最大包长(Bytes)", "Max Package(Bytes)"),
        Ed("Edit6", "Label6").keys(F::Digits),
        Lbl("Label7", "最小包间隔(100ms)", "Data MinInterval(100ms)"),
        Ed("Edit7", "Label7").keys(F::Digits),
        Lbl("Label8", "无响应重连周期(S)", "Recon. Interval(S)"),
        Ed("Edit8", "Label8").keys(F::Digits),
        Lbl("Label9", "调试输出信息", "Debug Information"),
        Cb("ComboBox13", "Label9").items({"None", "Normal", "Detail"}).pick(1),
        Lbl("Label10", "心跳类型", "Heartbeat Type"),
        Cb("ComboBox1", "Label10").items({"常规(Single)", "经纬度定位"}, {"Single", "Location"}).pick(0),
        Lbl("Label150", "配置服务器开关", "Setting Server Switch"),
        Cb("ComboBox31", "Label150").items({"关闭", "开启"}, {"Off", "On"}).pick(0),
        Lbl("Label151", "配置服务器IP", "Setting Server IP"),
        Ed("Edit88", "Label151"),
        Lbl("Label152", "配置服务器端口", "Setting Server Port"),
        Ed("Edit89", "Label152").keys(F::Digits),

        Lbl("Label11", "区号", "Zone").right(),
        Ed("Edit10", "Label11").limit(4).keys(F::Digits).right(),
        Lbl("Label12", "区号有效", "Zone Enabled").right(),
        Cb("ComboBox2", "Label12").items({"False", "True"}).pick(1).right(),
        Lbl("Label13", "中心报警号码", "Control Number").right(),
        Ed("Edit11", "Label13").limit(11, 20).keys(F::DigitsPlus).disabled().right(),
        Lbl("Label14", "短信控制号码1", "SMS Control Number1").right(),
        Ed("Edit12", "Label14").limit(11, 20).keys(F::DigitsPlus).disabled().right(),
        Lbl("Label19", "短信控制号码2", "SMS Control Number2").right(),
        Ed("Edit13", "Label19").limit(11, 20).keys(F::DigitsPlus).disabled().right(),
        Lbl("Label20", "短信控制号码3", "SMS Control Number3").right(),
        Ed("Edit14", "Label20").limit(11, 20).keys(F::DigitsPlus).disabled().right(),
        Lbl("Label15", "IO自动报警", "IO Auto alarm").right(),
        Cb("ComboBox3", "Label15").items(OffOnCn, {"Disable", "Enable"}).pick(0).disabled().right(),
        Lbl("Label140", "IO报警模式", "IO alarm type").right(),
        Cb("ComboBox26", "Label140").items({"GPRS", "SMS"}).pick(0).disabled().right(),
        Lbl("Label16", "IOA阀值(6脚)", "IOA threshold(6pin)").right(),
        Cb("ComboBox4", "Label16").items(AlarmLevelCn, AlarmLevelEn).pick(0).disabled().right(),
        Lbl("Label17", "IOB阀值(10脚)", "IOB threshold(10pin)").right(),
        Cb("ComboBox5", "Label17").items(AlarmLevelCn, AlarmLevelEn).pick(0).disabled().right(),
        Lbl("Label18", "最多重连次数", "Max Reconnect times").right(),
        Ed("Edit15", "Label18").keys(F::Digits).disabled().right(),
        Lbl("Label148", "无数据重启开关", "No data Reboot Switch").right(),
        Cb("ComboBox30", "Label148").items(OffOnCn, {"Off", "On"}).pick(0).disabled().right(),
        Lbl("Label149", "无数据重启周期(S)", "No data Reboot Interval").right(),
        Ed("Edit87", "Label149").text("300").keys(F::Digits).disabled().right(),

        // Hidden: they carry values for the block, the decoder and the parameter files.
        Lbl("Label90", "URL").hidden(),
        Ed("Edit48", "Label90").hidden(),
        Lbl("Label91", "Memo(NT)").hidden(),
        Ed("Edit49", "Label91").hidden(),
        Lbl("Label137", "短信唤醒内容", "SMS Wake content").hidden(),
        Ed("Edit82", "Label137").limit(30).hidden(),
        Lbl("Label138", "SIM卡系列号", "SIM Serial No.").hidden().right(),
        Ed("Edit83", "Label138").limit(16).hidden().right(),
        Lbl("Label139", "RF信号强度", "RF sign power").hidden().right(),
        Ed("Edit84", "Label139").readOnly().hidden().right(),
        Lbl("Label141", "复位周期(秒)", "Reboot Interval(S)").hidden(),
        Ed("Edit85", "Label141").text("0").keys(F::Digits).hidden(),
        Row("Edit86", K::Edit).caption("串口启用延时(秒)").text("0").keys(F::Digits).hidden(),

        // Shown and ticked only in the factory variant.
        Chk("CheckBox6", "设置成功自动加1", "Add 1 after set succussfully!").hidden(),
        Btn("SpeedButton4", "设置", "Set").disabled(),
        Btn("SpeedButton3", "重启生效", "Save && Restar").disabled(),
    };
    return p;
}

PageTable ApnServerPage()
{
    // The row list is joined from pieces so that the two hidden GroupBox1 fields can receive their
    // group through In. Edit9 and Edit23 are both kept by ClearParameterPages.
    PageTable p{"TabSheet2", "APN与服务器参数", "APN Server Parameters", true, {}};
    p.rows = QList<ControlRow>{
        Lbl("Label153", "使用VPN网络", "Use VPN"),
        Cb("ComboBox32", "Label153").items({"不使用", "使用"}, {"Disable", "Enable"}).pick(0),
        Lbl("Label21", "APN/VPN"),
        Ed("Edit16", "Label21").limit(255),
        Lbl("Label22", "用户名", "User Name"),
        Ed("Edit17", "Label22").limit(255),
        Lbl("Label23", "密码", "Password"),
        Ed("Edit18", "Label23").limit(255),
        Lbl("Label24", "主服务器IP/域名", "Main Server IP/DNS"),
        Ed("Edit19", "Label24"),
        Lbl("Label25", "主服务器端口", "Main Server Port"),
        Ed("Edit20", "Label25").keys(F::Digits),
        Lbl("Label26", "网络协议", "Network Protocol"),
        Cb("ComboBox6", "Label26").items({"UDP", "TCP", "MQTT", "HTTP"}),
        Lbl("Label27", "用户协议", "User Protocol"),
        Cb("ComboBox7", "Label27")
            .items({"兼容(Normal)", "透明(Transparent)", "常规(Single)"}, {"Normal", "Transparent", "Single"})
            .disabled(),
        Lbl("Label28", "备用服务器IP1/域名", "Backup Server1 IP/DNS"),
        Ed("Edit21", "Label28"),
        Lbl("Label29", "备用服务器端口1", "Backup Server1 Port"),
        Ed("Edit22", "Label29").keys(F::Digits),
        // The multi-server fields and their labels follow the tick of CheckBox4.
        Chk("CheckBox4", "设置时上述参数有效", "Above Enable when setting").disabled(),
        Lbl("Label132", "启用多服务器", "MultiServer").disabled(),
        Cb("ComboBox25", "Label132").items({"关闭", "启用"}, {"Disable", "Enable"}).pick(0).disabled(),
        Lbl("Label133", "备用服务器IP2/域名", "Backup Server2 IP/DNS").disabled(),
        Ed("Edit78", "Label133").disabled(),
        Lbl("Label134", "备用服务器端口2", "Backup Server2 Port").disabled(),
        Ed("Edit79", "Label134").disabled(),
        Lbl("Label135", "备用服务器IP3/域名", "Backup Server3 IP/DNS").disabled(),
        Ed("Edit80", "Label135").disabled(),
        Lbl("Label136", "备用服务器端口3", "Backup Server3 Port").disabled(),
        Ed("Edit81", "Label136").disabled(),
        Grp("GroupBox1", "设备名称").hidden(),
    } + In("GroupBox1", {
        Row("Edit9", K::Edit).text("05597955").limit(30),
        Row("Edit23", K::Edit).caption("登录密码").text("580417").limit(6).keys(F::Digits),
    }) + QList<ControlRow>{
        Btn("SpeedButton6", "设置", "Set").disabled(),
        Btn("SpeedButton8", "重启生效", "Save && Restar").disabled(),
    };
    return p;
}

PageTable SerialPage()
{
    PageTable p{"TabSheet3", "串口参数", "COM Parameters", true, {}};
    // Unlike the other lists on this page, ComboBox8 and ComboBox9 get no pick, so their design
    // index stays at the row default.
    p.rows = {
        Lbl("Label30", "波特率", "Baud Rate"),
        Cb("ComboBox8", "Label30").items({"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400",
                                          "57600", "115200", "230400", "460800", "921600"}),
        Lbl("Label31", "数据位", "Data Bits"),
        Cb("ComboBox9", "Label31").items({"5", "6", "7", "8", "9"}),
        Lbl("Label32", "停止位", "Stop Bits"),
        Cb("ComboBox10", "Label32").items({"1", "2", "1.5"}).pick(0),
        Lbl("Label33", "校验", "Verify"),
        Cb("ComboBox11", "Label33")
            .items({"无校验", "奇校验", "偶校验", "Mark校验", "Space校验"}, {"None", "ODD", "EVEN", "Mark", "Space"})
            .pick(0),
        Lbl("Label34", "流控", "Flow Control"),
        Cb("ComboBox12", "Label34").items(FlowCn, FlowEn).pick(0),
        // The data-mode list and its label follow the tick of CheckBox5.
        Lbl("Label98", "数据模式", "Data Mode").disabled().hidden(),
        Chk("CheckBox5", "启用", "Enable").hidden(),
        Cb("ComboBox15", "Label98").items({"小数据模式", "大数据模式"}, {"Little", "Large"}).pick(0).disabled().hidden(),
        Btn("SpeedButton7", "设置", "Set").disabled(),
        Btn("SpeedButton10", "重启生效", "Save && Restar").disabled(),
    };
    return p;
}

// "短信有关参数": the DTU-mode twin of the SMS extended page, hidden from the start.
PageTable SmsRelatedPage()
{
    // false: TabSheet8 is hidden when SetUpPageControls runs.
    PageTable p{"TabSheet8", "短信有关参数", "SMS Parameters", false, {}};
    // Its numbered runs are exactly those that ClearBackupNumbers and ClearIoAlarmFields empty:
    // BackupNumbers(100, 54) and IoAlarmGroup from ComboBox17, Label116 and Edit70.
    p.rows = QList<ControlRow>{
        Grp("GroupBox14", "串口输出来源号码", "Output Source Number"),
    } + In("GroupBox14", {
        Lbl("Label99", "是否输出", "Output"),
        Cb("ComboBox16", "Label99").items({"不输出", "输出"}, {"Disable", "Enable"}).pick(0),
    }) + QList<ControlRow>{
        Grp("GroupBox15", "备用短信控制号码", "Backup SMS Control Number"),
    } + In("GroupBox15", BackupNumbers(100, 54)) + QList<ControlRow>{
        Btn("SpeedButton18", "设置", "Set").disabled(),
        Btn("SpeedButton20", "读取", "Read").disabled(),
        Grp("GroupBox16", "IO报警数据类型与信息", "IO Alarm Data Type and message"),
    } + In("GroupBox16", IoAlarmGroup("ComboBox", 17, 116, 70, 140)) + QList<ControlRow>{
        Btn("SpeedButton19", "设置", "Set").disabled(),
        Btn("SpeedButton21", "读取", "Read").disabled(),
    };
    return p;
}

// "扩展参数": SMS-Modem mode only.
PageTable SmsExtendedPage()
{
    PageTable p{"TabSheet6", "扩展参数", "SMS extend Parameters", false, {}};
    // Same layout as the SMS-related page, but with underscored list names. IoAlarmGroup gives
    // ComboBox_15..ComboBox_22, Label74..89 and Edit40..47. BackupNumbers gives Label58..73 with
    // Edit24..39. Its buttons are not disabled.
    p.rows = QList<ControlRow>{
        Grp("GroupBox7", "串口输出来源号码", "Output Source Number"),
    } + In("GroupBox7", {
        Lbl("Label57", "是否输出", "Output"),
        Cb("ComboBox_14", "Label57").items({"不输出", "输出"}, {"Disable", "Enable"}).pick(0),
    }) + QList<ControlRow>{
        Grp("GroupBox8", "备用短信控制号码", "Backup SMS Control Number"),
    } + In("GroupBox8", BackupNumbers(58, 24)) + QList<ControlRow>{
        Btn("SpeedButton14", "设置", "Set"),
        Grp("GroupBox9", "IO报警数据类型与信息", "IO Alarm Data Type and message"),
    } + In("GroupBox9", IoAlarmGroup("ComboBox_", 15, 74, 40, 100)) + QList<ControlRow>{
        Btn("SpeedButton15", "设置", "Set"),
    };
    return p;
}

// "SMS参数设置": SMS-Modem mode only.
PageTable SmsModemPage()
{
    // Names on this page carry an underscore (Edit_1, ComboBox_1), so they stay distinct in the
    // name index from the DTU-page controls with the same numbers.
    PageTable p{"TabSheet4", "SMS参数设置", "SMS Parameters", false, {}};
    p.rows = QList<ControlRow>{
        Grp("GroupBox2", "类型与协议", "Type and procotol"),
    } + In("GroupBox2", {
        Lbl("Label37", "设备类型", "Device type"),
        Cb("ComboBox_1", "Label37").items({"Modem", "SMS Modem"}).pick(1),
        Lbl("Label38", "数据类型", "Data type"),
        Cb("ComboBox_2", "Label38").items({"HEX", "ASCII", "UCS2", "GB2313"}).pick(0),
        Lbl("Label39", "用户协议", "User Protocol"),
        Cb("ComboBox_3", "Label39").items({"B型", "A型"}, {"Type B", "Type A"}).pick(1),
    }) + QList<ControlRow>{
        Grp("GroupBox4", "短信中心与终端记录", "Service Center and terminal"),
    } + In("GroupBox4", {
        Lbl("Label40", "SIM卡号码", "SIM Number"),
        Ed("Edit_2", "Label40").limit(20).keys(F::Digits),
        Lbl("Label41", "国家区号", "Country Code"),
        Ed("Edit_1", "Label41").limit(20),
        Lbl("Label42", "SMS修改参数密码", "SMS Manage Password"),
        Ed("Edit_3", "Label42").text("580417").limit(64),
    }) + QList<ControlRow>{
        Grp("GroupBox3", "串口参数", "COM parameters"),
    } + In("GroupBox3", {
        Lbl("Label43", "波特率", "Baud Rate"),
        Cb("ComboBox_8", "Label43")
            .items({"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"})
            .pick(9),
        Lbl("Label44", "数据位", "Data bits"),
        Cb("ComboBox_9", "Label44").items({"5", "6", "7", "8", "9"}).pick(3),
        Lbl("Label45", "停止位", "Stop bits"),
        Cb("ComboBox_10", "Label45").items({"1", "1.5", "2"}).pick(0),
        Lbl("Label46", "校验", "Verify"),
        Cb("ComboBox_11", "Label46").items({"NONE", "ODD", "EVEN", "Mark", "Space"}).pick(0),
        Lbl("Label47", "流控", "Flow Control"),
        Cb("ComboBox_12", "Label47").items(FlowCn, FlowEn).pick(0),
    }) + QList<ControlRow>{
        Grp("GroupBox5", "短信控制号码", "Control Number"),
    } + In("GroupBox5", {
        Lbl("Label48", "中心控制号码", "Control Center Number"),
        Ed("Edit_11", "Label48").limit(20).keys(F::DigitsPlus),
        Lbl("Label49", "短信控制号码1", "SMS Control Number1"),
        Ed("Edit_12", "Label49").limit(20).keys(F::DigitsPlus),
        Lbl("Label50", "短信控制号码2", "SMS Control Number2"),
        Ed("Edit_13", "Label50").limit(20).keys(F::DigitsPlus),
        Lbl("Label51", "短信控制号码3", "SMS Control Number3"),
        Ed("Edit_14", "Label51").limit(20).keys(F::DigitsPlus),
    }) + QList<ControlRow>{
        Btn("SpeedButton11", "设置", "Set").disabled(),
        Btn("SpeedButton12", "重启生效", "Restar").disabled(),
    };
    return p;
}

// "SMS信息发送": SMS-Modem mode only.
PageTable SmsSendingPage()
{
    PageTable p{"TabSheet5", "SMS信息发送", "SMS Message Sending", false, {}};
    // SpinEdit1 is a Spin row, so its design text "5" becomes its start value. ProgressBar1
    // receives only its enabled and visible state. CheckBox3 is the only check box that starts
    // ticked.
    p.rows = {
        Lbl("Label52", "SMS协议类型", "User Protocol"),
        Cb("ComboBox_7", "Label52").items({"B型", "A型"}, {"Type B", "Type A"}).pick(1),
        Lbl("Label53", "数据类型", "Data Type"),
        Cb("ComboBox_5", "Label53").items({"HEX", "ASCII", "UCS2"}).pick(1),
        Chk("CheckBox3", "新版本", "New Version").ticked(),
        Lbl("Label54", "目标手机号码", "Targe Number"),
        Row("ComboBox_4", K::EditCombo).beside("Label54"),
        Chk("CheckBox1", "群发", "FSend"),
        Btn("SpeedButton_8", "手机号编辑", "Number Edit"),
        Lbl("Label55", "信息内容", "Message Detail"),
        Mm("Memo2", "Label55"),
        Lbl("Label56", "间隔(S)", "Interval(S)"),
        Row("SpinEdit1", K::Spin).beside("Label56").text("5"),
        Chk("CheckBox2", "显示收发码", "Show Code"),
        Row("ProgressBar1", K::Progress).hidden(),
        Btn("SpeedButton_14", "发送", "Send"),
        Btn("SpeedButton_11", "停止", "Stop"),
    };
    return p;
}

// "经纬度与时间参数": hidden from the start; nothing shows it.
PageTable PositionPage()
{
    // Although it is hidden, TabSheet7 is among the pages that ClearParameterPages empties. Its
    // three read-only edits have no key filter.
    PageTable p{"TabSheet7", "经纬度与时间参数", "Longitude and Latitude", false, {}};
    p.rows = QList<ControlRow>{
        Grp("GroupBox12", "读取", "Read only"),
    } + In("GroupBox12", {
        Lbl("Label92", "经度", "Longitude"),
        Ed("Edit50", "Label92").readOnly(),
        Lbl("Label93", "纬度", "Latitude"),
        Ed("Edit51", "Label93").readOnly(),
        Lbl("Label94", "时间", "Time"),
        Ed("Edit52", "Label94").readOnly(),
    }) + QList<ControlRow>{
        Grp("GroupBox13", "配置参数", "Config parameters"),
    } + In("GroupBox13", {
        Lbl("Label95", "输出时间间隔", "Output interval"),
        Ed("Edit53", "Label95").text("0").keys(F::Digits),
        Lbl("Label96", "秒", "S"),
        Lbl("Label97", "保存经纬度", "Save Value"),
        Cb("ComboBox14", "Label97").items({"False", "True"}).pick(0),
    }) + QList<ControlRow>{
        Btn("SpeedButton16", "设置", "Set").disabled(),
        Btn("SpeedButton17", "重启生效", "Save && Restar").disabled(),
    };
    return p;
}

// "定时开关灯参数": Chinese in both languages; the settings decide at start whether
// the tab shows.
PageTable TimedLightPage()
{
    // With an empty English caption, caption(true) returns the Chinese one. Its rows carry their
    // own captions instead of linking to label rows, so FieldCaption falls back to each row's own
    // caption.
    PageTable p{"TabSheet9", "定时开关灯参数", "", true, {}};
    p.rows = {
        Row("ComboBox27", K::Combo).caption("开启开关").items(OffOnCn).pick(1),
        Row("DateTimePicker1", K::Time).caption("开启时间").text("17:27:24"),
        Row("ComboBox28", K::Combo).caption("关闭开关").items(OffOnCn).pick(1),
        Row("DateTimePicker2", K::Time).caption("关闭时间").text("17:27:24"),
        Row("ComboBox29", K::Combo).caption("控制模块地址")
            .items({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}).pick(0),
        Btn("SpeedButton22", "设置"),
        Btn("SpeedButton23", "重启生效"),
    };
    return p;
}

// One subscription or publication group of the MQTT page.
QList<ControlRow> TopicGroup(const char *group, const char *groupCn, const char *groupEn,
                             const char *topicLabel, const char *topicCn, const char *memo,
                             const char *qosLabel, const char *qosCn, const char *qos, const char *button)
{
    // Each call yields the group row followed by five rows tagged with that group. The English
    // topic and QOS labels are the same in every group; only the Chinese text and the names
    // differ.
    return QList<ControlRow>{Grp(group, groupCn, groupEn)} + In(group, {
        Lbl(topicLabel, topicCn, "Message Topic"),
        Mm(memo, topicLabel).limit(64),
        Lbl(qosLabel, qosCn, "QOS"),
        Cb(qos, qosLabel).items(QosCn, QosEn),
        Btn(button, "设置", "Set"),
    });
}

PageTable MqttPage()
{
    PageTable p{"TabSheet10", "MQTT参数", "MQTT Parameters", true, {}};
    // The topic groups are appended as three subscriptions and then three publications, which is
    // the order SetUpPageControls applies them in.
    p.rows = QList<ControlRow>{
        Grp("GroupBox19", "服务器及登录", "Server and Login"),
    } + In("GroupBox19", {
        Lbl("Label154", "服务器地址", "Server Address"),
        Ed("Edit90", "Label154").limit(64),
        Lbl("Label155", "服务器端口", "Server Port"),
        Ed("Edit91", "Label155").keys(F::Digits),
        Lbl("Label156", "客户端ID", "Client ID"),
        Ed("Edit92", "Label156"),
        Chk("CheckBox7", "采用DTU ID", "Use DTU ID"),
        Lbl("Label157", "登录用户名", "User"),
        Ed("Edit93", "Label157"),
        Lbl("Label158", "登录密码", "Password"),
        Ed("Edit94", "Label158"),
        Lbl("Label159", "登录清除会话", "Login Session"),
        Cb("ComboBox33", "Label159").items({"不清除", "清除"}, {"Not Clear", "Clear"}),
        Lbl("Label160", "登录注册信息", "Registry Info."),
        Cb("ComboBox34", "Label160").items(SendCn, SendEn),
        Lbl("Label179", "心跳周期", "HeartBeat(S)"),
        Ed("Edit105", "Label179").keys(F::Digits),
        Btn("SpeedButton25", "设置", "Set"),
    })
        + TopicGroup("GroupBox20", "订阅1", "Subscribe 1", "Label161", "订阅消息主题1", "Memo3",
                     "Label162", "订阅QOS 1", "ComboBox35", "SpeedButton26")
        + TopicGroup("GroupBox25", "订阅2", "Subscribe 2", "Label180", "订阅消息主题2", "Memo5",
                     "Label181", "订阅QOS 2", "ComboBox43", "SpeedButton33")
        + TopicGroup("GroupBox26", "订阅3", "Subscribe 3", "Label182", "订阅消息主题3", "Memo6",
                     "Label183", "订阅QOS 3", "ComboBox44", "SpeedButton34")
        + TopicGroup("GroupBox21", "发布1", "Publish 1", "Label163", "发布消息主题1", "Memo4",
                     "Label164", "发布QOS 1", "ComboBox36", "SpeedButton27")
        + TopicGroup("GroupBox27", "发布2", "Publish 2", "Label184", "发布消息主题2", "Memo7",
                     "Label185", "发布QOS 2", "ComboBox45", "SpeedButton35")
        + TopicGroup("GroupBox28", "发布3", "Publish 3", "Label186", "发布消息主题3", "Memo8",
                     "Label187", "发布QOS 3", "ComboBox46", "SpeedButton36")
        // The will group is hidden in the design and nothing shows it; its texts
        // stay Chinese.
        + QList<ControlRow>{Grp("GroupBox22", "遗嘱").hidden()}
        + In("GroupBox22", {
            Row("ComboBox37", K::Combo).caption("设置遗嘱").items({"不设置", "设置"}),
            Row("ComboBox38", K::Combo).caption("遗嘱QOS").items(QosCn),
            Btn("SpeedButton28", "设置"),
            Row("Edit97", K::Edit).caption("遗嘱主题").limit(128),
            Btn("SpeedButton31", "设置"),
            Row("Edit98", K::Edit).caption("遗嘱内容").limit(256),
            Btn("SpeedButton32", "设置"),
        });
    return p;
}

PageTable HttpPage()
{
    // No row on this page calls disabled(), so every control here starts with the row default for
    // enabled.
    PageTable p{"TabSheet11", "HTTP参数", "HTTP Parameters", true, {}};
    p.rows = QList<ControlRow>{
        Grp("GroupBox23", "服务器相关参数", "Server Parameters"),
    } + In("GroupBox23", {
        Lbl("Label169", "服务器地址", "Server Address"),
        Ed("Edit99", "Label169").limit(64),
        Lbl("Label170", "服务器端口", "Server Port"),
        Ed("Edit100", "Label170").keys(F::Digits),
        Lbl("Label171", "请求的URL", "URL"),
        Ed("Edit101", "Label171").limit(64),
        Lbl("Label172", "等待超时(S)", "Time out(S)"),
        Ed("Edit102", "Label172").keys(F::Digits),
        Lbl("Label173", "心跳周期(S)", "HeartBeat(S)"),
        Ed("Edit103", "Label173").keys(F::Digits),
        Lbl("Label174", "请求方法", "Request Method"),
        Cb("ComboBox39", "Label174").items({"POST", "GET"}),
        Lbl("Label175", "登录注册信息", "Registry Info."),
        Cb("ComboBox40", "Label175").items(SendCn, SendEn),
        Btn("SpeedButton29", "设置", "Set"),
    }) + QList<ControlRow>{
        Grp("GroupBox24", "其它参数", "Other Parameters"),
    } + In("GroupBox24", {
        Lbl("Label176", "是否自定义头部", "Customize Head"),
        Cb("ComboBox41", "Label176").items({"不添加", "添加"}, {"Not Add", "Add"}),
        Lbl("Label177", "自定义头部内容", "Head Content"),
        Ed("Edit104", "Label177").limit(200),
        Lbl("Label178", "返回数据过滤", "Return data"),
        Cb("ComboBox42", "Label178").items({"不过滤", "过滤"}, {"Not Filtering", "Filtering"}),
        Btn("SpeedButton30", "设置", "Set"),
    });
    return p;
}

// pages owns every row. byName stores positions rather than pointers, and the lookups turn those
// positions into addresses inside pages.
struct Index {
    QList<PageTable> pages;
    QHash<QString, QPair<int, int>> byName;   // control name -> page, row
};

const Index &TheIndex()
{
    // Built once, on the first call, and never modified afterwards because it is const. Pointers
    // and references handed out by the lookups therefore stay valid for the rest of the run.
    static const Index index = [] {
        Index i;
        // This list order is the tab order SetUpPageControls walks; the SMS-Modem pages sit
        // between the serial page and the position page.
        i.pages = {LocalPage(), ApnServerPage(), SerialPage(), SmsRelatedPage(), SmsExtendedPage(),
                   SmsModemPage(), SmsSendingPage(), PositionPage(), TimedLightPage(), MqttPage(), HttpPage()};
        for (int p = 0; p < i.pages.size(); ++p)
            for (int r = 0; r < i.pages[p].rows.size(); ++r)
                i.byName.insert(i.pages[p].rows[r].name, {p, r});
        return i;
    }();
    return index;
}
} // namespace

QString ControlRow::caption(bool english) const
{
    // For example, the timed-light tab, whose English caption is empty, shows its Chinese caption
    // in both languages.
    return english && !captionEn.isEmpty() ? captionEn : captionCn;
}

QStringList ControlRow::items(bool english) const
{
    // For example, ComboBox8 has no English items, so both languages get its baud rates.
    return english && !itemsEn.isEmpty() ? itemsEn : itemsCn;
}

int ControlRow::maxLength(bool english) const
{
    // Edit2 (limit 11, limitEn 20) gives 20 in English and 11 in Chinese. Edit4 (limitEn 0) gives
    // 5 in both.
    return english && limitEn > 0 ? limitEn : limit;
}

// Labels, buttons, groups, radios, check boxes, spin buttons and progress bars fall to the default
// branch and count as holding no value.
bool ControlRow::holdsValue() const
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::Combo:
    case ControlKind::EditCombo:
    case ControlKind::Time:
    case ControlKind::Spin:
        return true;
    default:
        return false;
    }
}

const QList<PageTable> &ParameterPages()
{
    return TheIndex().pages;
}

const PageTable *FindPage(const QString &tab)
{
    // A linear search over the eleven pages. It returns a pointer into the index, or null for a
    // tab name that no page has.
    for (const PageTable &p : TheIndex().pages)
        if (p.tab == tab)
            return &p;
    return nullptr;
}

const ControlRow *FindControl(const QString &name)
{
    // A hash lookup of the name, after which the stored page and row indices pick the row. Returns
    // null for names absent from every table, such as generated names past the end of a numbered
    // run.
    const Index &i = TheIndex();
    const auto it = i.byName.constFind(name);
    return it == i.byName.constEnd() ? nullptr : &i.pages.at(it->first).rows.at(it->second);
}

const PageTable *PageOfControl(const QString &name)
{
    const Index &i = TheIndex();
    // The same lookup as FindControl, but it returns the page that holds the row instead of the
    // row itself.
    const auto it = i.byName.constFind(name);
    return it == i.byName.constEnd() ? nullptr : &i.pages.at(it->first);
}

QString FieldCaption(const ControlRow &row, bool english)
{
    // A field with a label row takes the label's caption; for example, Edit1 takes Label1's. A row
    // with no label, or whose label has no table row, uses its own caption, as Edit86 and the
    // timed-light lists do.
    if (!row.label.isEmpty())
        if (const ControlRow *label = FindControl(row.label))
            return label->caption(english);
    return row.caption(english);
}

bool UseEnglishTexts(const QString &uiLanguage)
{
    // An exact, case-sensitive comparison, so "en" or "EN " selects the Chinese texts.
    return uiLanguage == QLatin1String("EN");
}
