/*
 * Maps the keys of the DTU and SMS-Modem parameter files to form controls. Two tables, Keys and
 * SmsKeys, give for each key its section, control, value kind, defaults and a bit set of the file
 * commands that use it. KeysOf selects rows by the command's bit, and WriteParameterKeys and
 * ReadParameterKeys move values between the form and a ProfileFile through those rows.
 * CheckParameterFile is the check made before a load: it refuses a path that is not a regular
 * file, is over the size cap, holds control bytes or lacks a required section.
 */
#include "files/parameter_file.h"
#include "platform/profile_file.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
using V = FileValue;

// Section names; KeysOf compares a row's section against Local by C string.
constexpr const char *Local = "LocalParameters";
constexpr const char *Apn = "APNParameters";
constexpr const char *Com = "COMParameters";
constexpr const char *Mqtt = "MQTTParameters";
constexpr const char *Http = "HTTPParameters";

// Use masks built from the By* bits. A row belongs to a command when its use field has that
// command's bit, so SaveAsOnly rows are picked by both SaveAs and Load.
constexpr unsigned SaveAsOnly = BySaveAs | ByLoad;  // N22 and N23
constexpr unsigned SaveOnly = BySave | ByRecall;    // N19 and N20
constexpr unsigned RecallOnly = ByRecall;           // read by N20, written by none

// For an Index or Flag row, the default value is what a read sets when the key is absent. For a
// Number row, a default of -1 makes an absent key show as an empty field. A Text row's default
// text is used the same way.
const QList<FileKey> Keys = {
    // section, key, control, kind, default text, default value, commands
    {Local, "GPRSID", "Edit1", V::Text, "00000000000", 0, ByAll},
    {Local, "SIM", "Edit2", V::Text, "00000000000", 0, ByAll},
    {Local, "Dis_ReconInterval", "Edit3", V::Text, "2", 0, ByAll},
    {Local, "LocalPort", "Edit4", V::Text, "5000", 0, ByAll},
    {Local, "Heartbeat", "Edit5", V::Text, "120", 0, ByAll},
    {Local, "MaxPackage", "Edit6", V::Text, "1024", 0, ByAll},
    {Local, "MinInterval", "Edit7", V::Text, "2", 0, ByAll},
    {Local, "ReconInterval", "Edit8", V::Text, "250", 0, ByAll},
    {Local, "DebugInformation", "ComboBox13", V::Index, nullptr, 0, ByAll},
    {Local, "HeartbeatType", "ComboBox1", V::Index, nullptr, 0, ByAll},
    {Local, "SettingServerSwitch", "ComboBox31", V::Index, nullptr, 0, ByAll},
    {Local, "SettingServerIP", "Edit88", V::Text, "", 0, ByAll},
    {Local, "SettingServerPort", "Edit89", V::Text, "", 0, ByAll},
    {Local, "Zone", "Edit10", V::Text, "0000", 0, ByAll},
    {Local, "ZoneEnabled", "ComboBox2", V::Index, nullptr, 0, ByAll},
    {Local, "NoDataRebootSwitch", "ComboBox30", V::Index, nullptr, 0, SaveOnly},
    {Local, "NoDataRebootInterval", "Edit87", V::Text, "", 0, SaveOnly},
    {Local, "URL", "Edit48", V::Text, "", 0, RecallOnly},
    {Local, "Memo", "Edit49", V::Text, ParameterFile::DefaultWebAddress, 0, RecallOnly},
    {Local, "SMSWakecontent", "Edit82", V::Text, "Wakeup", 0, RecallOnly},
    {Local, "ControlNumber", "Edit11", V::Text, "", 0, RecallOnly},
    {Local, "SMSControlNumber1", "Edit12", V::Text, "", 0, RecallOnly},
    {Local, "SMSControlNumber2", "Edit13", V::Text, "120", 0, RecallOnly},
    {Local, "SMSControlNumber3", "Edit14", V::Text, "120", 0, RecallOnly},
    {Local, "IOAutoalarm", "ComboBox3", V::Index, nullptr, 0, RecallOnly},
    {Local, "IOalarmtype", "ComboBox26", V::Index, nullptr, 0, RecallOnly},
    {Local, "IOAthreshold", "ComboBox4", V::Index, nullptr, 0, RecallOnly},
    {Local, "IOBthreshold", "ComboBox5", V::Index, nullptr, 0, RecallOnly},
    {Local, "MaxReconnecttimes", "Edit15", V::Text, "10", 0, RecallOnly},
    {Local, "SIMSerialNo", "Edit83", V::Text, "", 0, RecallOnly},
    {Local, "RFsignpower", "Edit84", V::Text, "", 0, RecallOnly},

    {Apn, "VPNEnable", "ComboBox32", V::Index, nullptr, 0, SaveAsOnly},
    {Apn, "APN", "Edit16", V::Text, "cmnet", 0, ByAll},
    {Apn, "UserName", "Edit17", V::Text, "", 0, ByAll},
    {Apn, "Password", "Edit18", V::Text, "", 0, ByAll},
    {Apn, "MainServerIP", "Edit19", V::Text, ParameterFile::DefaultServerAddress, 0, ByAll},
    {Apn, "MainServerPort", "Edit20", V::Text, "9000", 0, ByAll},
    {Apn, "NetworkProtocol", "ComboBox6", V::Index, nullptr, 1, ByAll},
    {Apn, "UserProtocol", "ComboBox7", V::Index, nullptr, 2, ByAll},
    {Apn, "BackupServer1IP", "Edit21", V::Text, ParameterFile::DefaultServerAddress, 0, ByAll},
    {Apn, "BackupServer1Port", "Edit22", V::Text, "9000", 0, ByAll},
    {Apn, "MultiServer", "CheckBox4", V::Flag, nullptr, 0, ByAll},
    {Apn, "MultiServerEnabled", "ComboBox25", V::Index, nullptr, 0, ByAll},
    {Apn, "BackupServer2IP", "Edit78", V::Text, "", 0, ByAll},
    {Apn, "BackupServer2Port", "Edit79", V::Text, "", 0, ByAll},
    {Apn, "BackupServer3IP", "Edit80", V::Text, "", 0, ByAll},
    {Apn, "BackupServer3Port", "Edit81", V::Text, "", 0, ByAll},

    {Com, "BaudRate", "ComboBox8", V::Index, nullptr, 5, ByAll},
    {Com, "DataBits", "ComboBox9", V::Index, nullptr, 3, ByAll},
    {Com, "StopBits", "ComboBox10", V::Index, nullptr, 0, ByAll},
    {Com, "Verify", "ComboBox11", V::Index, nullptr, 0, ByAll},
    {Com, "FlowControl", "ComboBox12", V::Index, nullptr, 0, ByAll},
    {Com, "DataMode", "ComboBox15", V::Index, nullptr, 0, ByAll},
    {Com, "DataModeEnabled", "CheckBox5", V::Flag, nullptr, 0, ByAll},

    // Only subscription 1 and publication 1 travel.
    {Mqtt, "ServerAddress", "Edit90", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "ServerPort", "Edit91", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "ClientID", "Edit92", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "UserName", "Edit93", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "Password", "Edit94", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "HeartBeatInterval", "Edit105", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "ClearSession", "ComboBox33", V::Index, nullptr, -1, SaveAsOnly},
    {Mqtt, "LoginRegistryInfo", "ComboBox34", V::Index, nullptr, -1, SaveAsOnly},
    {Mqtt, "SubscribeTopic", "Memo3", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "SubscribeQoS", "ComboBox35", V::Index, nullptr, -1, SaveAsOnly},
    {Mqtt, "PublishTopic", "Memo4", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "PublishQoS", "ComboBox36", V::Index, nullptr, -1, SaveAsOnly},
    {Mqtt, "WillOption", "ComboBox37", V::Index, nullptr, -1, SaveAsOnly},
    {Mqtt, "WillQoS", "ComboBox38", V::Index, nullptr, -1, SaveAsOnly},
    {Mqtt, "WillTopic", "Edit97", V::Text, "", 0, SaveAsOnly},
    {Mqtt, "WillContent", "Edit98", V::Text, "", 0, SaveAsOnly},

    {Http, "ServerAddress", "Edit99", V::Text, "", 0, SaveAsOnly},
    {Http, "ServerPort", "Edit100", V::Text, "", 0, SaveAsOnly},
    {Http, "URL", "Edit101", V::Text, "", 0, SaveAsOnly},
    {Http, "Timeout", "Edit102", V::Number, nullptr, -1, SaveAsOnly},
    {Http, "HeartbeatInterval", "Edit103", V::Number, nullptr, -1, SaveAsOnly},
    {Http, "PostMethod", "ComboBox39", V::Index, nullptr, -1, SaveAsOnly},
    {Http, "LoginRegistryInfo", "ComboBox40", V::Index, nullptr, -1, SaveAsOnly},
    {Http, "CustomHeadOption", "ComboBox41", V::Index, nullptr, -1, SaveAsOnly},
    {Http, "CustomHeadContent", "Edit104", V::Text, "", 0, SaveAsOnly},
    {Http, "DataFiltering", "ComboBox42", V::Index, nullptr, -1, SaveAsOnly},
};

// The three sections of the SMS-Modem parameter file, in the order SmsModemSections lists them.
constexpr const char *SmsModem = "SMSModemParameters";
constexpr const char *SmsNumbers = "SMSModemNumbers";
constexpr const char *SmsIoAlarm = "SMSModemIOAlarm";
// Both SMS-Modem file commands map to this one bit in useBit, so save-as and load of that file
// cover the same keys.
constexpr unsigned SmsFile = BySmsModemFile;

// The defaults are the design values of the SMS-Modem pages.
const QList<FileKey> SmsKeys = {
    {SmsModem, "DeviceType", "ComboBox_1", V::Index, nullptr, 1, SmsFile},
    {SmsModem, "DataType", "ComboBox_2", V::Index, nullptr, 0, SmsFile},
    {SmsModem, "UserProtocol", "ComboBox_3", V::Index, nullptr, 1, SmsFile},
    {SmsModem, "SIM", "Edit_2", V::Text, "", 0, SmsFile},
    {SmsModem, "CountryCode", "Edit_1", V::Text, "", 0, SmsFile},
    {SmsModem, "ManagePassword", "Edit_3", V::Text, "580417", 0, SmsFile},
    {SmsModem, "BaudRate", "ComboBox_8", V::Index, nullptr, 9, SmsFile},
    {SmsModem, "DataBits", "ComboBox_9", V::Index, nullptr, 3, SmsFile},
    {SmsModem, "StopBits", "ComboBox_10", V::Index, nullptr, 0, SmsFile},
    {SmsModem, "Verify", "ComboBox_11", V::Index, nullptr, 0, SmsFile},
    {SmsModem, "FlowControl", "ComboBox_12", V::Index, nullptr, 0, SmsFile},
    {SmsModem, "ControlNumber", "Edit_11", V::Text, "", 0, SmsFile},
    {SmsModem, "SMSControlNumber1", "Edit_12", V::Text, "", 0, SmsFile},
    {SmsModem, "SMSControlNumber2", "Edit_13", V::Text, "", 0, SmsFile},
    {SmsModem, "SMSControlNumber3", "Edit_14", V::Text, "", 0, SmsFile},
    {SmsNumbers, "OutputSourceNumber", "ComboBox_14", V::Index, nullptr, 0, SmsFile},
    {SmsNumbers, "BackupNumber1", "Edit24", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber2", "Edit25", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber3", "Edit26", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber4", "Edit27", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber5", "Edit28", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber6", "Edit29", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber7", "Edit30", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber8", "Edit31", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber9", "Edit32", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber10", "Edit33", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber11", "Edit34", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber12", "Edit35", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber13", "Edit36", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber14", "Edit37", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber15", "Edit38", V::Text, "", 0, SmsFile},
    {SmsNumbers, "BackupNumber16", "Edit39", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Input1LowType", "ComboBox_15", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Input1HighType", "ComboBox_16", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Input2LowType", "ComboBox_17", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Input2HighType", "ComboBox_18", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Input1LowMessage", "Edit40", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Input1HighMessage", "Edit41", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Input2LowMessage", "Edit42", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Input2HighMessage", "Edit43", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Output1LowType", "ComboBox_19", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Output1HighType", "ComboBox_20", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Output2LowType", "ComboBox_21", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Output2HighType", "ComboBox_22", V::Index, nullptr, 1, SmsFile},
    {SmsIoAlarm, "Output1LowMessage", "Edit44", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Output1HighMessage", "Edit45", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Output2LowMessage", "Edit46", V::Text, "", 0, SmsFile},
    {SmsIoAlarm, "Output2HighMessage", "Edit47", V::Text, "", 0, SmsFile},
};

// Larger than any parameter file could be; a load does not read further.
constexpr qint64 MaxFileBytes = 1 << 20;

// The recall from Config.ini reads the local keys in this order.
const char *const RecallLocalOrder[] = {
    "GPRSID", "SIM", "Dis_ReconInterval", "LocalPort", "Heartbeat", "MaxPackage", "MinInterval",
    "ReconInterval", "DebugInformation", "URL", "Memo", "SMSWakecontent", "Zone", "ZoneEnabled",
    "ControlNumber", "SMSControlNumber1", "SMSControlNumber2", "SMSControlNumber3", "IOAutoalarm",
    "IOalarmtype", "IOAthreshold", "IOBthreshold", "MaxReconnecttimes", "SIMSerialNo", "RFsignpower",
    "HeartbeatType", "SettingServerSwitch", "SettingServerIP", "SettingServerPort",
    "NoDataRebootSwitch", "NoDataRebootInterval",
};

// Translates a command into the bit that KeysOf tests against each row's use mask; a value outside
// the listed commands gets ByNone.
unsigned useBit(FileCommand command)
{
    switch (command) {
    case FileCommand::SaveAs: return BySaveAs;
    case FileCommand::Load: return ByLoad;
    case FileCommand::Save: return BySave;
    case FileCommand::Recall: return ByRecall;
    case FileCommand::SmsModemSaveAs:
    case FileCommand::SmsModemLoad: return BySmsModemFile;
    }
    return ByNone;
}

QString name(const char *s) { return QString::fromLatin1(s); }

// Optional sign and decimal digits within 32 bits, nothing else.
bool parseDecimal(const QString &text, int *value)
{
    // Built once and reused. It accepts "+5" and "-0012" but rejects "", " 5", "1.5" and "0x10";
    // toInt with base 10 then rejects values outside the int range, such as "2147483648".
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// What a key holds for the control, as the file keeps it.
QString fileValue(const FileKey &k, const Form &form)
{
    // How each kind of value is written to the file: Text as the raw text, Index as the selected
    // index in decimal, Flag as "1" or "0", and Number as the parsed value in decimal, which turns
    // "+007" into "7".
    const QString control = name(k.control);
    switch (k.kind) {
    case V::Text: return form.text(control);
    case V::Index: return QString::number(form.index(control));
    case V::Flag: return form.checked(control) ? QStringLiteral("1") : QStringLiteral("0");
    case V::Number: {
        // If the text does not parse, v keeps its 0 and "0" is written; WriteParameterKeys, the
        // only caller, has refused such text before getting here.
        int v = 0;
        parseDecimal(form.text(control), &v);
        return QString::number(v);
    }
    }
    return {};
}
} // namespace

const QStringList &ParameterFile::Sections()
{
    // Built once on first call; the order follows the table's sections.
    static const QStringList sections = {name(Local), name(Apn), name(Com), name(Mqtt), name(Http)};
    return sections;
}

const QStringList &ParameterFile::SmsModemSections()
{
    static const QStringList sections = {name(SmsModem), name(SmsNumbers), name(SmsIoAlarm)};
    return sections;
}

// Returns the table itself, in table order; unlike KeysOf, no command filter is applied.
const QList<FileKey> &ParameterFileKeys()
{
    return Keys;
}

const QList<FileKey> &SmsModemFileKeys()
{
    return SmsKeys;
}

// A default-constructed FileRefusal is returned when every check passes.
FileRefusal CheckParameterFile(const QString &path, const QStringList &requiredSections)
{
    FileRefusal r;
    const QFileInfo info(path);
    QFile f(path);
    // The size is checked before any read, so readAll below never loads more than MaxFileBytes.
    if (!info.isFile() || info.size() > MaxFileBytes || !f.open(QIODevice::ReadOnly)) {
        r.reason = FileRefusal::Unreadable;
        return r;
    }
    // Any byte below 0x20 other than tab, LF, CR or form feed, and also DEL, marks the file as
    // binary. Bytes of 0x80 and above pass, so UTF-8 and code-page text are accepted.
    for (const char c : f.readAll())
        if ((uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F) {
            r.reason = FileRefusal::Binary;
            return r;
        }
    // Sections are matched without regard to case, and the first missing section in
    // requiredSections is the one reported.
    const QStringList present = ProfileFile(path).sections();
    for (const QString &section : requiredSections)
        if (!present.contains(section, Qt::CaseInsensitive)) {
            r.reason = FileRefusal::MissingSection;
            r.section = section;
            return r;
        }
    return r;
}

// For Recall, the LocalParameters rows come first in RecallLocalOrder, followed by the other
// sections' rows in table order. Every other command takes Keys and then SmsKeys in table order.
QList<FileKey> KeysOf(FileCommand command)
{
    const unsigned bit = useBit(command);
    QList<FileKey> out;
    if (command == FileCommand::Recall) {
        for (const char *key : RecallLocalOrder)
            for (const FileKey &k : Keys)
                if (qstrcmp(k.section, Local) == 0 && qstrcmp(k.key, key) == 0 && (k.use & bit))
                    out.append(k);
    }
    // For example, SaveAs takes the SaveAsOnly rows, which include VPNEnable and the MQTT and HTTP
    // keys, but not the RecallOnly rows such as URL or IOAutoalarm; those lack the BySaveAs bit.
    for (const FileKey &k : Keys + SmsKeys)
        if ((k.use & bit) && !(command == FileCommand::Recall && qstrcmp(k.section, Local) == 0))
            out.append(k);
    return out;
}

QStringList ControlsOf(FileCommand command)
{
    QStringList out;
    for (const FileKey &k : KeysOf(command))
        out.append(name(k.control));
    return out;
}

// Works in two passes, so a bad number stops the save before any key of the file is touched.
bool WriteParameterKeys(const Form &form, ProfileFile &file, FileCommand command, QString *error)
{
    const QList<FileKey> keys = KeysOf(command);
    // A number that cannot be converted stops the save before the file is touched.
    for (const FileKey &k : keys) {
        const QString text = form.text(name(k.control));
        int v = 0;
        // An empty Number field passes the check; the second pass removes its key instead of
        // writing it.
        if (k.kind == V::Number && !text.isEmpty() && !parseDecimal(text, &v)) {
            // For example, "3x" in Edit102 fails with "'3x' is not a valid integer value" and
            // nothing is written; "30" is saved as 30.
            if (error)
                *error = QStringLiteral("'%1' is not a valid integer value").arg(text);
            return false;
        }
    }
    for (const FileKey &k : keys) {
        // An empty optional number leaves no stale value behind in an existing file.
        if (k.kind == V::Number && form.text(name(k.control)).isEmpty()) {
            file.removeKey(name(k.section), name(k.key));
            continue;
        }
        // setString is used for every kind, so indices and flags are stored as their decimal text
        // from fileValue.
        file.setString(name(k.section), name(k.key), fileValue(k, form));
    }
    return true;
}

// An absent key sets its control to the row's default. The result lists the Flag controls whose
// tick this read changed, so the caller can react to those changes.
QStringList ReadParameterKeys(Form &form, const ProfileFile &file, FileCommand command)
{
    QStringList ticksChanged;
    for (const FileKey &k : KeysOf(command)) {
        const QString section = name(k.section), key = name(k.key), control = name(k.control);
        switch (k.kind) {
        case V::Text:
            // Only Text rows reach this case, and each of them in the tables has a non-null
            // default text.
            form.setText(control, file.readString(section, key, QString::fromUtf8(k.defaultText)));
            break;
        case V::Index:
            form.setIndex(control, file.readInt(section, key, k.defaultValue));
            break;
        case V::Flag: {
            // Any nonzero value ticks the box; an absent key falls back to the row's default value
            // of 0, which leaves it unticked.
            const bool tick = file.readInt(section, key, k.defaultValue) != 0;
            if (tick != form.checked(control))
                ticksChanged.append(control);
            form.setChecked(control, tick);
            break;
        }
        case V::Number: {
            const int v = file.readInt(section, key, k.defaultValue);
            // -1 clears the field. It is both the default for an absent key and what a file
            // holding -1 gives, which matches Write removing the key of an empty field.
            form.setText(control, v == -1 ? QString() : QString::number(v));
            break;
        }
        }
    }
    return ticksChanged;
}

// A dot counts only when it comes after the last '/'. So "a/b.txt" gives "a/b.ini", "a.d/b" gives
// "a.d/b.ini" and "x.ini" stays as it is. The test is case-sensitive, so "x.INI" becomes "x.ini".
QString WithIniExtension(const QString &fileName)
{
    const int slash = int(fileName.lastIndexOf(QLatin1Char('/')));
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    const QString ext = dot > slash ? fileName.mid(dot) : QString();
    if (ext == QLatin1String(".ini"))
        return fileName;
    return (dot > slash ? fileName.left(dot) : fileName) + QStringLiteral(".ini");
}
