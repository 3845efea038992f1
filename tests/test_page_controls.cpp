// The control tables of the parameter pages and the code that walks them: table
// integrity, key filters, the Form set-up in both languages, the clearing scope and
// the field hints.
#include "app/text/field_hints.h"
#include "pages/form_setup.h"
#include "pages/key_filters.h"
#include "pages/page_clear.h"
#include "pages/page_controls.h"
#include "platform/form.h"
#include <QSet>
#include <QtTest>

namespace {
// Builds prefix plus n for each n from first to last, inclusive. names("Edit", 54, 69) gives the
// 16 names Edit54 to Edit69; names("", 1, 10) gives "1" to "10".
QStringList names(const char *prefix, int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << QString::fromLatin1(prefix) + QString::number(n);
    return list;
}

// Every value-holding control of every page set away from its design value, and the
// check boxes ticked, so that clearing shows what it touches.
void fillEverything(Form &form)
{
    for (const PageTable &page : ParameterPages())
        for (const ControlRow &row : page.rows) {
            // Combos are set to their last item so that a cleared index of -1 stands out. Other
            // value holders get "7" and check boxes are ticked. The combo test comes first, so
            // combos never receive the text.
            if (row.kind == ControlKind::Combo || row.kind == ControlKind::EditCombo)
                form.setIndex(row.name, row.items(false).size() - 1);
            else if (row.holdsValue())
                form.setText(row.name, QStringLiteral("7"));
            else if (row.kind == ControlKind::Check)
                form.setChecked(row.name, true);
        }
}

// Mirrors fillEverything: a kept combo still sits on its last item, and any other value holder
// still reads "7". Check boxes are not judged here.
bool untouchedValue(const Form &form, const ControlRow &row)
{
    if (row.kind == ControlKind::Combo || row.kind == ControlKind::EditCombo)
        return form.index(row.name) == row.items(false).size() - 1;
    return form.text(row.name) == QLatin1String("7");
}
} // namespace

class TestPageControls : public QObject {
    Q_OBJECT
private slots:
    // Walks every row of every page, in order. Names must be non-empty and unique across all
    // pages, and the lookup functions must return this very row and page.
    void tablesAreConsistent()
    {
        QStringList tabs;
        QSet<QString> seen;
        for (const PageTable &page : ParameterPages()) {
            tabs << page.tab;
            // Reset per page: a group is known only after its Group row has appeared earlier on
            // the same page. A row naming a later group, or another page's group, fails.
            QSet<QString> groupsSoFar;
            for (const ControlRow &row : page.rows) {
                QVERIFY2(!row.name.isEmpty(), qPrintable(page.tab));
                QVERIFY2(!seen.contains(row.name), qPrintable(QStringLiteral("duplicate ") + row.name));
                seen.insert(row.name);
                QCOMPARE(FindControl(row.name), &row);
                QCOMPARE(PageOfControl(row.name), &page);
                if (!row.label.isEmpty()) {
                    const ControlRow *label = FindControl(row.label);
                    // A row's label must be a Label row on the same page, inside the same group as
                    // the input.
                    QVERIFY2(label && label->kind == ControlKind::Label, qPrintable(row.name));
                    QCOMPARE(PageOfControl(row.label), &page);
                    QCOMPARE(label->group, row.group);
                }
                if (!row.group.isEmpty())
                    QVERIFY2(groupsSoFar.contains(row.group), qPrintable(row.name + " outside " + row.group));
                if (row.kind == ControlKind::Group)
                    groupsSoFar.insert(row.name);
                if (!row.itemsEn.isEmpty())
                    QCOMPARE(row.itemsEn.size(), row.itemsCn.size());
                // For a row without items, itemsCn.size() is 0, so designIndex must be negative,
                // such as -1.
                QVERIFY2(row.designIndex < row.itemsCn.size(), qPrintable(row.name));
                // Every input is named on the screen by a label or its own caption.
                if (row.holdsValue() && row.name != QLatin1String("Edit9"))
                    QVERIFY2(!FieldCaption(row, false).isEmpty(), qPrintable(row.name));
            }
        }
        // The page order is fixed and is not numeric: TabSheet8 comes third, and TabSheet6 comes
        // before TabSheet4.
        QCOMPARE(tabs, QStringList({"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet8", "TabSheet6", "TabSheet4",
                                    "TabSheet5", "TabSheet7", "TabSheet9", "TabSheet10", "TabSheet11"}));
        // Tab names may not double as control names, so FindControl and FindPage never clash.
        for (const QString &tab : tabs)
            QVERIFY(!seen.contains(tab));
    }

    void lookups()
    {
        const ControlRow *edit1 = FindControl(QStringLiteral("Edit1"));
        QVERIFY(edit1);
        QCOMPARE(edit1->kind, ControlKind::Edit);
        QCOMPARE(edit1->label, QStringLiteral("Label1"));
        // The flag true asks for English and false for Chinese. Edit86 and ComboBox27 give Chinese
        // text even with true.
        QCOMPARE(FieldCaption(*edit1, true), QStringLiteral("DTU ID"));
        QCOMPARE(FieldCaption(*edit1, false), QStringLiteral("设备 ID"));
        // An unnamed label: its text travels on the input's row.
        QCOMPARE(FieldCaption(*FindControl(QStringLiteral("Edit86")), true), QStringLiteral("串口启用延时(秒)"));
        QCOMPARE(FieldCaption(*FindControl(QStringLiteral("ComboBox27")), true), QStringLiteral("开启开关"));
        QCOMPARE(FindControl(QStringLiteral("ComboBox17"))->label, QStringLiteral("Label116"));
        QCOMPARE(FindControl(QStringLiteral("Edit77"))->label, QStringLiteral("Label131"));
        QCOMPARE(FindControl(QStringLiteral("ComboBox_22"))->label, QStringLiteral("Label85"));
        QCOMPARE(FindControl(QStringLiteral("Edit69"))->label, QStringLiteral("Label115"));
        QCOMPARE(FindControl(QStringLiteral("Memo4"))->group, QStringLiteral("GroupBox21"));
        QCOMPARE(PageOfControl(QStringLiteral("Memo3"))->tab, QStringLiteral("TabSheet10"));
        // Unknown names give null: no such control, no page for an empty name, and no TabSheet12.
        QVERIFY(!FindControl(QStringLiteral("Edit999")));
        QVERIFY(!PageOfControl(QString()));
        QVERIFY(FindPage(QStringLiteral("TabSheet11")));
        QVERIFY(!FindPage(QStringLiteral("TabSheet12")));
    }

    // The key filter table: which text fields carry which filter; all others none.
    void keyFiltersOfFields()
    {
        const QStringList digits{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8",
                                 "Edit10", "Edit15", "Edit20", "Edit22", "Edit23", "Edit53", "Edit85", "Edit86",
                                 "Edit87", "Edit89", "Edit91", "Edit100", "Edit102", "Edit103", "Edit105", "Edit_2"};
        const QStringList digitsPlus{"Edit11", "Edit12", "Edit13", "Edit14", "Edit_11", "Edit_12", "Edit_13", "Edit_14"};
        for (const PageTable &page : ParameterPages())
            for (const ControlRow &row : page.rows) {
                // A field in neither list must have no filter. A field missing from the table
                // would not be caught by this loop alone.
                const KeyFilter expected = digits.contains(row.name)       ? KeyFilter::Digits
                                           : digitsPlus.contains(row.name) ? KeyFilter::DigitsPlus
                                                                           : KeyFilter::None;
                QVERIFY2(row.filter == expected, qPrintable(row.name));
            }
        // Checks the other direction: each name in the two lists is a real control, so a
        // misspelled name cannot pass unnoticed.
        for (const QString &name : digits + digitsPlus)
            QVERIFY2(FindControl(name), qPrintable(name));
    }

    // Keys are raw character codes: 8 is backspace, 22 ctrl+V, 3 ctrl+C and 127 delete. Only ASCII
    // digits count as digits, so the full-width and Arabic-Indic ones are refused. DigitsPlus adds
    // '+' but not '-'. None lets every key through.
    void keyAllowed_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("allowed");
        // The filter travels as an int column and is cast back to KeyFilter when the test runs.
        const int none = int(KeyFilter::None), digits = int(KeyFilter::Digits), plus = int(KeyFilter::DigitsPlus);
        QTest::newRow("digit 0") << digits << int('0') << true;
        QTest::newRow("digit 9") << digits << int('9') << true;
        QTest::newRow("letter into digits") << digits << int('a') << false;
        QTest::newRow("plus into digits") << digits << int('+') << false;
        QTest::newRow("dot into digits") << digits << int('.') << false;
        QTest::newRow("blank into digits") << digits << int(' ') << false;
        QTest::newRow("backspace into digits") << digits << 8 << true;
        QTest::newRow("ctrl+v into digits") << digits << 22 << false;
        QTest::newRow("ctrl+c into digits") << digits << 3 << false;
        QTest::newRow("delete into digits") << digits << 127 << false;
        QTest::newRow("full-width digit") << digits << 0xFF11 << false;
        QTest::newRow("arabic-indic digit") << digits << 0x0661 << false;
        QTest::newRow("plus into plus") << plus << int('+') << true;
        QTest::newRow("digit into plus") << plus << int('5') << true;
        QTest::newRow("minus into plus") << plus << int('-') << false;
        QTest::newRow("backspace into plus") << plus << 8 << true;
        QTest::newRow("ctrl+v into plus") << plus << 22 << false;
        QTest::newRow("letter into none") << none << int('a') << true;
        QTest::newRow("ctrl+v into none") << none << 22 << true;
        QTest::newRow("chinese into none") << none << 0x4E2D << true;
    }
    void keyAllowed()
    {
        QFETCH(int, filter);
        QFETCH(int, key);
        QFETCH(bool, allowed);
        // The code is turned into a UTF-16 unit, so codes above 0xFF, such as 0xFF11 and 0x4E2D,
        // reach KeyAllowed intact.
        QCOMPARE(KeyAllowed(KeyFilter(filter), QChar(char16_t(key))), allowed);
    }

    // The window's texts follow "EN" exactly; any other language keeps Chinese.
    void setUpLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("switchOff");
        QTest::addColumn<int>("simLimit");
        QTest::addColumn<QString>("tab1");
        // The SIM number fields Edit2 and Edit11 to Edit14 allow 11 characters in Chinese and 20
        // in English.
        QTest::newRow("CN") << "CN" << "设备 ID" << "关闭" << 11 << "本地参数";
        QTest::newRow("EN") << "EN" << "DTU ID" << "Off" << 20 << "Local Parameters";
        QTest::newRow("other value") << "FR" << "设备 ID" << "关闭" << 11 << "本地参数";
        QTest::newRow("lower-case en") << "en" << "设备 ID" << "关闭" << 11 << "本地参数";
    }
    void setUpLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, label1);
        QFETCH(QString, switchOff);
        QFETCH(int, simLimit);
        QFETCH(QString, tab1);
        MemoryForm form;
        SetUpPageControls(form, language);
        QCOMPARE(form.text("Label1"), label1);
        // ComboBox31 starts on item 0, "Off" or its Chinese equivalent, whatever the language.
        QCOMPARE(form.index("ComboBox31"), 0);
        QCOMPARE(form.itemText("ComboBox31"), switchOff);
        QCOMPARE(form.text("TabSheet1"), tab1);
        for (const char *name : {"Edit2", "Edit11", "Edit12", "Edit13", "Edit14"})
            QCOMPARE(form.maxLength(name), simLimit);
        // Edit1 stays at 11 and Edit_2 at 20 in every language.
        QCOMPARE(form.maxLength("Edit1"), 11);
        QCOMPARE(form.maxLength("Edit_2"), 20);
    }

    // Texts are compared exactly as stored in the tables. Some controls keep Chinese under "EN",
    // and a label without English keeps its single text. In a Qt button text, "&&" stands for one
    // literal ampersand.
    void setUpEnglishTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("english");
        QTest::newRow("page caption") << "TabSheet6" << "SMS extend Parameters";
        QTest::newRow("timed light tab stays Chinese") << "TabSheet9" << "定时开关灯参数";
        QTest::newRow("label without English") << "Label21" << "APN/VPN";
        QTest::newRow("restart button") << "SpeedButton3" << "Save && Restar";
        QTest::newRow("modem restart button") << "SpeedButton12" << "Restar";
        QTest::newRow("output 2 label") << "Label126" << "O2 Low Data Type";
        QTest::newRow("output 2 message label") << "Label89" << "O2 High Message";
        QTest::newRow("backup number") << "Label115" << "Number 16";
        QTest::newRow("group") << "GroupBox3" << "COM parameters";
        QTest::newRow("check box") << "CheckBox6" << "Add 1 after set succussfully!";
        QTest::newRow("will button stays Chinese") << "SpeedButton28" << "设置";
        QTest::newRow("qos label") << "Label187" << "QOS";
        QTest::newRow("sending label") << "Label54" << "Targe Number";
    }
    void setUpEnglishTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, english);
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("EN"));
        QCOMPARE(form.text(control), english);
    }

    // Items and selected index after the English set-up, where -1 means nothing is selected. The
    // two stop-bit combos list their values in different orders. ComboBox38 and ComboBox27 keep
    // Chinese items. ComboBox29 is filled with "1" to "10".
    void setUpEnglishItems_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("index");
        QTest::newRow("setting server") << "ComboBox31" << QStringList{"Off", "On"} << 0;
        QTest::newRow("no-data reboot") << "ComboBox30" << QStringList{"Off", "On"} << 0;
        QTest::newRow("IOB like IOA")
            << "ComboBox5" << QStringList{"Alarm when Low", "Alarm when High", "Alarm when Switch"} << 0;
        QTest::newRow("user protocol") << "ComboBox7" << QStringList{"Normal", "Transparent", "Single"} << -1;
        QTest::newRow("debug same in both") << "ComboBox13" << QStringList{"None", "Normal", "Detail"} << 1;
        QTest::newRow("stop bits order") << "ComboBox10" << QStringList{"1", "2", "1.5"} << 0;
        QTest::newRow("modem stop bits order") << "ComboBox_10" << QStringList{"1", "1.5", "2"} << 0;
        QTest::newRow("modem protocol") << "ComboBox_3" << QStringList{"Type B", "Type A"} << 1;
        QTest::newRow("alarm data type") << "ComboBox_15" << QStringList{"HEX", "ASCII", "USC2"} << 1;
        QTest::newRow("qos") << "ComboBox46" << QStringList{"At Most 1 Time", "At Least 1 Time", "1 Time"} << -1;
        QTest::newRow("will qos stays Chinese") << "ComboBox38" << QStringList{"最多1次", "最少1次", "1次"} << -1;
        QTest::newRow("timed light stays Chinese") << "ComboBox27" << QStringList{"禁用", "启用"} << 1;
        QTest::newRow("module address") << "ComboBox29" << names("", 1, 10) << 0;
    }
    void setUpEnglishItems()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, items);
        QFETCH(int, index);
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("EN"));
        QCOMPARE(form.items(control), items);
        QCOMPARE(form.index(control), index);
    }

    // Design states the window starts with, independent of the language.
    void setUpDesignState_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        QTest::newRow("device ID") << "Edit1" << "" << true << true;
        QTest::newRow("control number disabled") << "Edit11" << "" << false << true;
        QTest::newRow("no-data period") << "Edit87" << "300" << false << true;
        QTest::newRow("reboot interval hidden") << "Edit85" << "0" << true << false;
        QTest::newRow("URL hidden") << "Edit48" << "" << true << false;
        QTest::newRow("URL label hidden") << "Label90" << "URL" << true << false;
        QTest::newRow("device name") << "Edit9" << "05597955" << true << true;
        QTest::newRow("device name group hidden") << "GroupBox1" << "设备名称" << true << false;
        QTest::newRow("multi-server label") << "Label133" << "备用服务器IP2/域名" << false << true;
        QTest::newRow("data mode") << "Label98" << "数据模式" << false << false;
        QTest::newRow("set local") << "SpeedButton4" << "设置" << false << true;
        QTest::newRow("set extended") << "SpeedButton14" << "设置" << true << true;
        QTest::newRow("set timed light") << "SpeedButton22" << "设置" << true << true;
        QTest::newRow("read io alarm") << "SpeedButton21" << "读取" << false << true;
        QTest::newRow("output interval") << "Edit53" << "0" << true << true;
        QTest::newRow("switch-on time") << "DateTimePicker1" << "17:27:24" << true << true;
        QTest::newRow("modem password") << "Edit_3" << "580417" << true << true;
        QTest::newRow("interval") << "SpinEdit1" << "5" << true << true;
        QTest::newRow("progress") << "ProgressBar1" << "" << true << false;
        QTest::newRow("will group") << "GroupBox22" << "遗嘱" << true << false;
        QTest::newRow("batch box") << "CheckBox6" << "设置成功自动加1" << true << false;
        QTest::newRow("spin button") << "SpinButton1" << "" << true << false;
        QTest::newRow("local tab") << "TabSheet1" << "本地参数" << true << true;
        QTest::newRow("SMS-related tab") << "TabSheet8" << "短信有关参数" << true << false;
        QTest::newRow("modem tab") << "TabSheet4" << "SMS参数设置" << true << false;
        QTest::newRow("sending tab") << "TabSheet5" << "SMS信息发送" << true << false;
        QTest::newRow("extended tab") << "TabSheet6" << "扩展参数" << true << false;
        QTest::newRow("position tab") << "TabSheet7" << "经纬度与时间参数" << true << false;
        QTest::newRow("MQTT tab") << "TabSheet10" << "MQTT参数" << true << true;
        QTest::newRow("HTTP tab") << "TabSheet11" << "HTTP参数" << true << true;
    }
    // has() is checked first, so a control the set-up never created fails here rather than
    // matching the form's defaults.
    void setUpDesignState()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("CN"));
        QVERIFY(form.has(control));
        QCOMPARE(form.text(control), text);
        QCOMPARE(form.enabled(control), enabled);
        QCOMPARE(form.visible(control), visible);
    }

    // The boxes start in the opposite of their design state, which shows that set-up overwrites
    // them: CheckBox3 ends ticked, CheckBox4 and CheckBox6 unticked.
    void setUpChecks()
    {
        MemoryForm form;
        form.setChecked("CheckBox3", false);
        form.setChecked("CheckBox4", true);
        SetUpPageControls(form, QStringLiteral("CN"));
        QVERIFY(form.checked("CheckBox3"));
        QVERIFY(!form.checked("CheckBox4"));
        QVERIFY(!form.checked("CheckBox6"));
    }

    // true ticks and shows CheckBox6 and shows SpinButton1. false unticks and hides both. The same
    // form takes both calls in turn.
    void batchControls()
    {
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("CN"));
        SetUpBatchControls(form, true);
        QVERIFY(form.checked("CheckBox6") && form.visible("CheckBox6") && form.visible("SpinButton1"));
        SetUpBatchControls(form, false);
        QVERIFY(!form.checked("CheckBox6") && !form.visible("CheckBox6") && !form.visible("SpinButton1"));
    }

    // Which controls the clearing empties and which keep their value.
    void clearParameterPages_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("cleared");
        // Edits and combos that ClearParameterPages must empty.
        for (const char *name : {"Edit1", "Edit2", "Edit10", "Edit15", "Edit84", "Edit48", "Edit82", "Edit88", "Edit16",
                                 "Edit81", "Edit53", "Edit50", "Edit54", "Edit69", "Edit70", "Edit77"})
            QTest::newRow(name) << name << true;
        for (const char *name : {"ComboBox13", "ComboBox31", "ComboBox26", "ComboBox6", "ComboBox25", "ComboBox15",
                                 "ComboBox10", "ComboBox14", "ComboBox16", "ComboBox24"})
            QTest::newRow(name) << name << true;
        // Kept on the cleared pages.
        for (const char *name : {"Edit85", "Edit86", "Edit87", "ComboBox30", "Edit9", "Edit23"})
            QTest::newRow(name) << name << false;
        // Pages out of scope.
        for (const char *name : {"Edit90", "Memo3", "Memo8", "ComboBox35", "ComboBox38", "Edit98", "Edit104",
                                 "ComboBox42", "ComboBox27", "DateTimePicker1", "ComboBox_1", "Edit_3", "Edit24",
                                 "ComboBox_22", "Edit47", "ComboBox_7", "Memo2", "SpinEdit1", "ComboBox_4"})
            QTest::newRow(name) << name << false;
    }
    // The form is set up, filled, then cleared. A cleared control reads as empty text with index
    // -1. A kept one still holds what fillEverything put there.
    void clearParameterPages()
    {
        QFETCH(QString, control);
        QFETCH(bool, cleared);
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("CN"));
        fillEverything(form);
        ClearParameterPages(form);
        const ControlRow *row = FindControl(control);
        QVERIFY(row);
        if (cleared) {
            QCOMPARE(form.text(control), QString());
            QCOMPARE(form.index(control), -1);
        } else {
            QVERIFY(untouchedValue(form, *row));
        }
    }

    // Nothing but values: captions, items, check boxes, states stay.
    void clearKeepsTheRest()
    {
        // The English set-up makes the caption checks tell a kept English text apart from a reset
        // to Chinese.
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("EN"));
        fillEverything(form);
        ClearParameterPages(form);
        QCOMPARE(form.text("Label1"), QStringLiteral("DTU ID"));
        QCOMPARE(form.items("ComboBox31"), QStringList({"Off", "On"}));
        // These stay ticked from fillEverything, which ticked every check box, including CheckBox4
        // that set-up had unticked.
        QVERIFY(form.checked("CheckBox4"));
        QVERIFY(form.checked("CheckBox5"));
        QVERIFY(form.checked("CheckBox6"));
        QVERIFY(!form.enabled("Edit11"));
        // The English limit of 20 survives the clearing.
        QCOMPARE(form.maxLength("Edit2"), 20);
        QCOMPARE(form.text("SpeedButton4"), QStringLiteral("Set"));
    }

    void groupClears()
    {
        MemoryForm form;
        SetUpPageControls(form, QStringLiteral("CN"));
        fillEverything(form);
        // Clears the backup numbers Edit54 to Edit69 and ComboBox16 only. Edit70, ComboBox17 and
        // Edit24 keep their filled values.
        ClearBackupNumbers(form);
        for (const QString &name : names("Edit", 54, 69))
            QCOMPARE(form.text(name), QString());
        QCOMPARE(form.index("ComboBox16"), -1);
        QCOMPARE(form.text("Edit70"), QStringLiteral("7"));
        QVERIFY(form.index("ComboBox17") >= 0);
        QCOMPARE(form.text("Edit24"), QStringLiteral("7"));

        // Refilled so that the second clearing starts from a full form and its scope is judged
        // alone.
        fillEverything(form);
        // Clears ComboBox17 to ComboBox24 and Edit70 to Edit77. The neighbours ComboBox16, Edit69
        // and ComboBox_15 are kept.
        ClearIoAlarmFields(form);
        for (const QString &name : names("ComboBox", 17, 24))
            QCOMPARE(form.index(name), -1);
        for (const QString &name : names("Edit", 70, 77))
            QCOMPARE(form.text(name), QString());
        QVERIFY(form.index("ComboBox16") >= 0);
        QCOMPARE(form.text("Edit69"), QStringLiteral("7"));
        QVERIFY(form.index("ComboBox_15") >= 0);
    }

    void fieldHints()
    {
        // 42 hint rows. Edit12 and Edit13 differ in English by one word: accept or receive. Edit14
        // shares its English with Edit13 and its Chinese with Edit12.
        QCOMPARE(FieldHints().size(), 42);
        QCOMPARE(FieldHint("Edit13", "EN"),
                 QStringLiteral("SMS Control Number: when device is SMS Modem work mode,only receive these three "
                                "mobile number message."));
        QCOMPARE(FieldHint("Edit12", "EN"),
                 QStringLiteral("SMS Control Number: when device is SMS Modem work mode,only accept these three "
                                "mobile number message."));
        QCOMPARE(FieldHint("Edit14", "EN"), FieldHint("Edit13", "EN"));
        QCOMPARE(FieldHint("Edit14", "CN"), FieldHint("Edit12", "CN"));
        QCOMPARE(FieldHint("Edit13", "CN"), QStringLiteral("短信控制号码：当设为SMS Modem模式时，只接收该三个号码的短信。"));
        QCOMPARE(FieldHint("Edit1", "EN"), QStringLiteral("DTU ID: DTU  unique mark,be used in transmittion."));
        QCOMPARE(FieldHint("Edit1", "CN"), QStringLiteral("DTU的ID号：DTU 的唯一标识，在通讯过程中起作用。"));
        // Hints test "CN": any other value gives English.
        QCOMPARE(FieldHint("Edit4", "FR"), QStringLiteral("Local Port:DTU Local TCP or UDP port."));
        // Edit9, and names not in the table, give an empty hint.
        QCOMPARE(FieldHint("Edit9", "EN"), QString());
        QCOMPARE(FieldHint("Unknown", "CN"), QString());
        QSet<QString> hinted;
        // Each hint names an existing value-holding control, appears once, and has non-empty text
        // in both languages.
        for (const FieldHintRow &h : FieldHints()) {
            const QString name = QString::fromLatin1(h.control);
            QVERIFY2(FindControl(name) && FindControl(name)->holdsValue(), h.control);
            QVERIFY2(!hinted.contains(name), h.control);
            hinted.insert(name);
            QVERIFY(!FieldHint(name, "EN").isEmpty() && !FieldHint(name, "CN").isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestPageControls)
#include "test_page_controls.moc"
