// Parameter files: the key table against the pages, save and load through the four
// menu commands, and files that are missing, foreign, protected or hostile.
#include "app/parameter_file_commands.h"
#include "app/settings.h"
#include "files/parameter_file.h"
#include "pages/form_setup.h"
#include "pages/page_controls.h"
#include "platform/profile_file.h"
#include "platform/text_codec.h"
#include "recording_presenter.h"
#include "watched_form.h"
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Answers the file dialogs from a script (nullopt = cancelled) and keeps the requests.
class FilePresenter : public RecordingPresenter {
public:
    // Scripted answers, one taken per dialog: a path, or nullopt for a cancelled dialog. An empty
    // queue also answers nullopt, so a test that enqueues nothing sees every dialog cancelled.
    QQueue<std::optional<QString>> chosen;
    // Every dialog request in the order asked, open and save alike, including cancelled ones;
    // saveAsNamesAndDialogs checks the filter, folder and suffix of each.
    QList<FileDialog> requests;
    std::optional<QString> chooseOpenFile(const FileDialog &d) override { return take(d); }
    std::optional<QString> chooseSaveFile(const FileDialog &d) override { return take(d); }

private:
    // Records the request before answering, so a cancelled dialog still counts. It then takes the
    // front of the queue, or nullopt when nothing is left.
    std::optional<QString> take(const FileDialog &d)
    {
        requests.append(d);
        return chosen.isEmpty() ? std::nullopt : chosen.dequeue();
    }
};

// The window as it stands after creation, in one language, with its Config.ini folder.
struct Window {
    // Language and folder go into the session before SetUpPageControls builds the controls for
    // that language. English is the default, which is why most tests compare English message
    // texts.
    explicit Window(const QString &configDir, const QString &language = QStringLiteral("EN"))
    {
        session.UiLanguage = language;
        session.ConfigDir = configDir;
        SetUpPageControls(form, language);
    }
    Session session;
    WatchedForm form;
    FilePresenter presenter;
    // The context holds the three members above, which C++ builds in declaration order, so it must
    // stay declared after session, form and presenter.
    AppContext ctx{session, form, presenter};
};

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates the file, and the bytes go to disk as given, with no encoding
// or line-end change. This lets each test set the exact bytes, NUL bytes and CR LF included.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A distinct value for every control a command carries: texts by position, the last
// item of every list, every box ticked (each differs from the design state).
void fillDistinct(Form &form, FileCommand command)
{
    // Position counter that makes each value unique: key 0 gets text "v0 中" or number "40", and
    // key 3 gets "v3 中" or "43". The Chinese character forces every text through non-ASCII
    // encoding.
    int i = 0;
    for (const FileKey &k : KeysOf(command)) {
        const QString control = QLatin1String(k.control);
        switch (k.kind) {
        case FileValue::Text: form.setText(control, QStringLiteral("v%1 中").arg(i)); break;
        case FileValue::Number: form.setText(control, QString::number(40 + i)); break;
        // Picks the last item: a list of three items gets index 2, and a list with no items would
        // get -1.
        case FileValue::Index: form.setIndex(control, int(form.items(control).size()) - 1); break;
        case FileValue::Flag: form.setChecked(control, true); break;
        }
        ++i;
    }
}

// Every value a command reads, as "control=value" lines.
QStringList valuesOf(const Form &form, FileCommand command)
{
    // Lines follow the order of KeysOf, so comparing two results for the same command checks order
    // as well as values.
    QStringList out;
    for (const FileKey &k : KeysOf(command)) {
        const QString control = QLatin1String(k.control);
        QString v;
        switch (k.kind) {
        case FileValue::Text:
        case FileValue::Number: v = form.text(control); break;
        case FileValue::Index: v = QString::number(form.index(control)); break;
        // Ticks are written as "1" or "0", the same form loadValues uses for its value column.
        case FileValue::Flag: v = form.checked(control) ? "1" : "0"; break;
        }
        out << control + '=' + v;
    }
    return out;
}

// Success texts are expected in English even from a Chinese window, as roundTrip's window b shows.
const QString Saved = QStringLiteral("Save Parameters successfully!");
const QString Loaded = QStringLiteral("Get Parameters successfully!");
} // namespace

// A Qt Test object: each private slot is one test, and a slot ending in _data supplies the rows
// for the test of the same name.
class TestParameterFile : public QObject {
    Q_OBJECT
private slots:
    void tableMatchesThePages();
    void commandsCarryTheirKeys_data();
    void commandsCarryTheirKeys();
    void roundTrip_data();
    void roundTrip();
    void saveAsNamesAndDialogs_data();
    void saveAsNamesAndDialogs();
    void cancelAndEmptyName();
    void saveKeepsOtherSections();
    void emptyNumberFieldWritesNoKey();
    void windowRefusesWhatIsNoParameterFile_data();
    void windowRefusesWhatIsNoParameterFile();
    void newFilesInTheCodePage();
    void numberThatIsNotAnIntegerWritesNothing();
    void readOnlyFileStaysWhole();
    void loadValues_data();
    void loadValues();
    void missingFileGivesDefaults();
    void fileOfTheSaveCommandEmptiesMqttAndHttp();
    void loadTouchesOnlyTheFileControls();
    void loadRunsTickRulesOnly();
    void windowsToolFileInGbk();
    void garbageFile();
    void topicWithLineBreaksStaysOneKey();
};

// Every table entry must name a control that FindControl knows and whose kind fits the value:
// Index needs a combo, Flag a check box, and Text or Number an edit or memo.
void TestParameterFile::tableMatchesThePages()
{
    QSet<QString> seen;
    for (const FileKey &k : ParameterFileKeys()) {
        const ControlRow *row = FindControl(QLatin1String(k.control));
        QVERIFY2(row, k.control);
        const bool fits = k.kind == FileValue::Index ? row->kind == ControlKind::Combo
            : k.kind == FileValue::Flag ? row->kind == ControlKind::Check
            : row->kind == ControlKind::Edit || row->kind == ControlKind::Memo;
        QVERIFY2(fits, k.control);
        // Section and key are lowered before the duplicate check, so "APN/x" and "apn/X" clash.
        // This matches the case-blind reading shown by the "keys and sections any case" row of
        // loadValues.
        const QString key = QString("%1/%2").arg(k.section, k.key).toLower();
        QVERIFY2(!seen.contains(key), qPrintable(key));
        seen << key;
        // The section of each key must also be one that ParameterFile::Sections lists.
        QVERIFY2(ParameterFile::Sections().contains(QLatin1String(k.section)), k.section);
    }
    // The recall walks the same keys as the table, in an order of its own.
    QStringList recalled = ControlsOf(FileCommand::Recall), written;
    // ByRecall is tested as a bit of the key's use mask, so one key can serve several commands at
    // once.
    for (const FileKey &k : ParameterFileKeys())
        if (k.use & ByRecall)
            written << k.control;
    // Sorting both lists makes the comparison ignore order. The size check first gives a plainer
    // message when a key is missing or doubled.
    QCOMPARE(recalled.size(), written.size());
    std::sort(recalled.begin(), recalled.end());
    std::sort(written.begin(), written.end());
    QCOMPARE(recalled, written);
    // The recall order is pinned in one place: mid(8, 3) takes positions 8, 9 and 10, which must
    // be ComboBox13, Edit48 and Edit49.
    QCOMPARE(ControlsOf(FileCommand::Recall).mid(8, 3), QStringList({"ComboBox13", "Edit48", "Edit49"}));
}

// Each row names one control and whether each of the four commands carries it. For example, Memo5
// is carried by none, and Edit11 only by the recall.
void TestParameterFile::commandsCarryTheirKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("load");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("recall");
    QTest::newRow("device ID") << "Edit1" << true << true << true << true;
    QTest::newRow("VPN: file commands only") << "ComboBox32" << true << true << false << false;
    QTest::newRow("no-data reboot: Config.ini only") << "ComboBox30" << false << false << true << true;
    QTest::newRow("control number: recall only") << "Edit11" << false << false << false << true;
    QTest::newRow("hidden URL: recall only") << "Edit48" << false << false << false << true;
    QTest::newRow("MQTT topic") << "Memo3" << true << true << false << false;
    QTest::newRow("subscription 2 travels nowhere") << "Memo5" << false << false << false << false;
    QTest::newRow("HTTP time-out") << "Edit102" << true << true << false << false;
}

void TestParameterFile::commandsCarryTheirKeys()
{
    QFETCH(QString, control);
    // QTEST compares the value against the named column of the current row.
    QTEST(ControlsOf(FileCommand::SaveAs).contains(control), "saveAs");
    QTEST(ControlsOf(FileCommand::Load).contains(control), "load");
    QTEST(ControlsOf(FileCommand::Save).contains(control), "save");
    QTEST(ControlsOf(FileCommand::Recall).contains(control), "recall");
}

void TestParameterFile::roundTrip_data()
{
    QTest::addColumn<bool>("configIni");
    // Pairs each save command with the load that reads its file: save as with load, and save with
    // recall.
    QTest::newRow("save as, load") << false;
    QTest::newRow("save, recall (Config.ini)") << true;
}

void TestParameterFile::roundTrip()
{
    QFETCH(bool, configIni);
    QTemporaryDir dir;
    const QString settings = SettingsFilePath(dir.path());
    // Config.ini is first given an unrelated [info] section, so the save path can be checked to
    // leave it in place.
    writeAll(settings, "[info]\nCOM=3\n");
    const FileCommand save = configIni ? FileCommand::Save : FileCommand::SaveAs;
    const FileCommand load = configIni ? FileCommand::Recall : FileCommand::Load;

    Window a(dir.path());
    fillDistinct(a.form, load); // the recall also reads keys no save writes
    const QString path = dir.filePath("site1.ini");
    // The save command writes to the settings file without a dialog, while the save-as helper
    // writes to the given path.
    QVERIFY(configIni ? SaveParameters(a.ctx) : SaveParametersToFile(a.ctx, path));
    QCOMPARE(a.presenter.lastMessage(), Saved);
    // Only the save-to-file path writes a log line with the path. The save into Config.ini logs
    // nothing.
    QCOMPARE(a.presenter.logLines, configIni ? QStringList() : QStringList{"成功保存参数文件：" + path});
    if (configIni) {
        ProfileFile f(settings);
        QCOMPARE(f.readString("info", "COM", ""), QString("3")); // the settings stay beside the parameters
    }

    // The reading window is Chinese, so values written from an English window must come back
    // unchanged across languages.
    Window b(dir.path(), "CN");
    configIni ? RecallParameters(b.ctx) : LoadParametersFromFile(b.ctx, path);
    QCOMPARE(b.presenter.lastMessage(), Loaded);
    QCOMPARE(b.presenter.logLines, configIni ? QStringList() : QStringList{"成功读取参数文件：" + path});

    // Only the keys of the save command are compared, because window a also filled keys that no
    // save writes.
    QCOMPARE(valuesOf(b.form, save), valuesOf(a.form, save));
    // What no save writes, the recall reads as its default.
    if (configIni) {
        QCOMPARE(b.form.text("Edit49"), QString(ParameterFile::DefaultWebAddress));
        QCOMPARE(b.form.text("Edit13"), QString("120"));
    }
}

// Rows pair the typed name with the name expected on disk. Any other extension, even upper-case
// INI, becomes .ini, and a dot in the folder name is not taken for an extension.
void TestParameterFile::saveAsNamesAndDialogs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "site1" << "site1.ini";
    QTest::newRow("other extension") << "site1.txt" << "site1.ini";
    QTest::newRow("upper-case ini is replaced") << "site1.INI" << "site1.ini";
    QTest::newRow("ini kept") << "site1.ini" << "site1.ini";
    QTest::newRow("dot in the folder only") << "v1.2/site1" << "v1.2/site1.ini";
}

void TestParameterFile::saveAsNamesAndDialogs()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QTemporaryDir dir;
    // The folder with a dot in its name must exist before the save can write into it.
    QVERIFY(QDir(dir.path()).mkpath("v1.2"));
    Window w(dir.path());
    w.presenter.chosen.enqueue(dir.filePath(typed));
    QVERIFY(N22Click(w.ctx));
    QVERIFY(QFile::exists(dir.filePath(written)));
    // When the name was changed, no file may also appear under the typed name.
    if (typed != written)
        QVERIFY(!QFile::exists(dir.filePath(typed)));
    QCOMPARE(w.presenter.logLines, QStringList{"成功保存参数文件：" + dir.filePath(written)});

    // The second scripted answer serves the open dialog of N23Click, which reads back the file
    // just written.
    w.presenter.chosen.enqueue(dir.filePath(written));
    QVERIFY(N23Click(w.ctx));
    // Exactly two dialogs were asked for, one per command. Both start in the folder given to
    // Window, filter on *.ini and default to the ini suffix.
    QCOMPARE(w.presenter.requests.size(), 2);
    for (const Presenter::FileDialog &d : w.presenter.requests) {
        QCOMPARE(d.filter, QString("*.ini (*.ini)"));
        QCOMPARE(d.directory, dir.path());
        QCOMPARE(d.defaultSuffix, QString("ini"));
    }
}

// Runs twice in one folder, so the final check covers both languages.
void TestParameterFile::cancelAndEmptyName()
{
    QTemporaryDir dir;
    for (const QString language : {"CN", "EN"}) {
        Window w(dir.path(), language);
        // Nothing is queued, so both dialogs answer nullopt: both commands return false and show
        // no message.
        QVERIFY(!N22Click(w.ctx)); // cancelled
        QVERIFY(!N23Click(w.ctx));
        QVERIFY(w.presenter.messages.isEmpty());
        // An empty name counts as chosen but is refused with one warning in the window's language.
        w.presenter.chosen.enqueue(QString());
        QVERIFY(!N22Click(w.ctx));
        QCOMPARE(w.presenter.messages.size(), 1);
        QCOMPARE(w.presenter.messages.first().first, Presenter::Box::Warning);
        QCOMPARE(w.presenter.lastMessage(), language == "CN" ? QString("文件名为空，保存失败！")
                                                             : QString("File name is empty, save failed!"));
    }
    // Neither the cancels nor the empty names may leave a file in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The unrelated [Notes] section must stay byte for byte at the start, with its comment line and CR
// LF ends. In [APNParameters], APN is replaced in place, the old value is gone, and the unknown
// key Extra survives.
void TestParameterFile::saveKeepsOtherSections()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("site.ini");
    const QByteArray other = "[Notes]\r\nWho=line 3\r\n; a comment\r\n";
    writeAll(path, other + "[APNParameters]\r\nAPN=old\r\nExtra=kept\r\n");
    Window w(dir.path());
    w.form.setText("Edit16", "internet");
    QVERIFY(SaveParametersToFile(w.ctx, path));
    const QByteArray after = readAll(path);
    QVERIFY(after.startsWith(other));
    QVERIFY(after.contains("APN=internet\r\n"));
    QVERIFY(after.contains("Extra=kept\r\n"));
    QVERIFY(!after.contains("APN=old"));
}

void TestParameterFile::emptyNumberFieldWritesNoKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    Window w(dir.path());
    // An empty number field writes no key. "0042" is written as 42, so numbers pass through an
    // integer rather than being copied as text.
    w.form.setText("Edit102", "");
    w.form.setText("Edit103", "0042");
    QVERIFY(SaveParametersToFile(w.ctx, path));
    ProfileFile f(path);
    QVERIFY(!f.contains("HTTPParameters", "Timeout"));
    QCOMPARE(f.readString("HTTPParameters", "HeartbeatInterval", ""), QString("42"));

    Window b(dir.path());
    // Preset to 99, so an empty field after the load proves that a missing key empties the control
    // rather than leaving it alone.
    b.form.setText("Edit102", "99");
    LoadParametersFromFile(b.ctx, path);
    QCOMPARE(b.form.text("Edit102"), QString());
    QCOMPARE(b.form.text("Edit103"), QString("42"));

    // Saving an empty field into a file that holds the key deletes it.
    b.form.setText("Edit102", "30");
    QVERIFY(SaveParametersToFile(b.ctx, path));
    QCOMPARE(ProfileFile(path).readString("HTTPParameters", "Timeout", ""), QString("30"));
    b.form.setText("Edit103", "");
    b.form.setText("Edit102", "");
    // Saving both numbers empty removes keys that the file already held, while the section and its
    // URL key stay.
    QVERIFY(SaveParametersToFile(b.ctx, path));
    const ProfileFile after(path);
    QVERIFY(!after.contains("HTTPParameters", "Timeout"));
    QVERIFY(!after.contains("HTTPParameters", "HeartbeatInterval"));
    QVERIFY(after.contains("HTTPParameters", "URL"));
}

// Rows give raw file bytes, the window language and the expected warning, with %1 replaced by the
// path. The text names the first check that failed: a missing section or binary data.
void TestParameterFile::windowRefusesWhatIsNoParameterFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("says"); // %1 the file's name
    QTest::newRow("no APN section") << QByteArray("[LocalParameters]\nGPRSID=1\n[COMParameters]\nBaudRate=1\n") << "EN"
                                    << "%1 is not a parameter file: it has no [APNParameters] section!";
    QTest::newRow("foreign INI, Chinese") << QByteArray("[Ver]\nCEO=CN\n") << "CN" << "%1不是参数文件：缺少[LocalParameters]节！";
    // The length 52 is explicit so the NUL byte is kept: 18 + 16 + 16 bytes of section lines plus
    // two bytes. This row has all three sections and is still refused, so the binary check does
    // not depend on the sections.
    QTest::newRow("binary") << QByteArray("[LocalParameters]\n[APNParameters]\n[COMParameters]\n\x00\x01", 52) << "EN"
                            << "%1 is not a parameter file: it holds binary data!";
    // The literal is split after \x7F because E and F are hex digits and would otherwise extend
    // the escape. The length of 6 bytes is given explicitly.
    QTest::newRow("binary, Chinese") << QByteArray("\x7F""ELF\x02\x01", 6) << "CN" << "%1不是参数文件：含有二进制数据！";
}

void TestParameterFile::windowRefusesWhatIsNoParameterFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, language);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    writeAll(path, content);
    Window w(dir.path(), language);
    // Controls are filled with distinct values first, so the unchanged list after the refusal
    // proves that the check runs before any control is written.
    fillDistinct(w.form, FileCommand::Load);
    const QStringList before = valuesOf(w.form, FileCommand::Load);
    w.presenter.chosen.enqueue(path);
    QVERIFY(!N23Click(w.ctx));
    QCOMPARE(valuesOf(w.form, FileCommand::Load), before);
    QCOMPARE(w.presenter.messages.size(), 1);
    QCOMPARE(w.presenter.messages.first().first, Presenter::Box::Warning);
    QCOMPARE(w.presenter.lastMessage(), says.arg(path));
    QVERIFY(w.presenter.logLines.isEmpty());
}

// A new file is written in the configured code page, as other tools' files are; a
// file that holds UTF-8 text is written back as UTF-8.
void TestParameterFile::newFilesInTheCodePage()
{
    // A new file gets the bytes of TextCodec::encode, and the same text in UTF-8 must not appear.
    QTemporaryDir dir;
    Window w(dir.path(), "CN");
    w.form.setText("Edit98", "离线");
    const QString fresh = dir.filePath("new.ini");
    QVERIFY(SaveParametersToFile(w.ctx, fresh));
    QVERIFY(readAll(fresh).contains(TextCodec::encode("WillContent=离线")));
    QVERIFY(!readAll(fresh).contains(QString("离线").toUtf8()));

    const QString utf8 = dir.filePath("utf8.ini");
    // This file already holds non-ASCII UTF-8, so the save writes it back in UTF-8, both the old
    // note and the new value.
    writeAll(utf8, QString("[Mine]\nNote=中文\n").toUtf8());
    QVERIFY(SaveParametersToFile(w.ctx, utf8));
    const QByteArray after = readAll(utf8);
    QVERIFY(after.contains(QString("Note=中文").toUtf8()));
    QVERIFY(after.contains(QString("WillContent=离线").toUtf8()));

    // A file of plain ASCII is no UTF-8 file: it gets the code page too.
    const QString ascii = dir.filePath("ascii.ini");
    writeAll(ascii, "[Mine]\nNote=plain\n");
    QVERIFY(SaveParametersToFile(w.ctx, ascii));
    QVERIFY(readAll(ascii).contains(TextCodec::encode("WillContent=离线")));

    // A fresh window reads the code-page file back to the same text.
    Window b(dir.path(), "CN");
    LoadParametersFromFile(b.ctx, fresh);
    QCOMPARE(b.form.text("Edit98"), QString("离线"));
}

void TestParameterFile::numberThatIsNotAnIntegerWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    writeAll(path, "[LocalParameters]\nGPRSID=1\n");
    Window w(dir.path());
    // Edit1 alone would be written. The bad Edit103 value must stop the whole save before the file
    // is touched, so the file keeps its exact bytes and LF ends.
    w.form.setText("Edit1", "22222222222");
    w.form.setText("Edit103", "12x");
    QVERIFY(!SaveParametersToFile(w.ctx, path));
    QCOMPARE(w.presenter.messages.size(), 1);
    QCOMPARE(w.presenter.messages.first().first, Presenter::Box::Error);
    QCOMPARE(w.presenter.lastMessage(), QString("'12x' is not a valid integer value"));
    QVERIFY(w.presenter.logLines.isEmpty());
    QCOMPARE(readAll(path), QByteArray("[LocalParameters]\nGPRSID=1\n"));
}

void TestParameterFile::readOnlyFileStaysWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.ini");
    const QByteArray old = "[LocalParameters]\r\nGPRSID=12345678901\r\n[Mine]\r\nx=1\r\n";
    writeAll(path, old);
    // The file is made read-only for everyone, so the save through the dialog must fail.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const QString language : {"CN", "EN"}) {
        Window w(dir.path(), language);
        w.form.setText("Edit1", "99999999999");
        w.presenter.chosen.enqueue(path);
        QVERIFY(!N22Click(w.ctx));
        QCOMPARE(w.presenter.messages.size(), 1);
        QCOMPARE(w.presenter.messages.first().first, Presenter::Box::Error);
        // The error text is the same English sentence in both languages, and the file keeps all
        // its bytes.
        QCOMPARE(w.presenter.lastMessage(), "Unable to write to " + path);
        QVERIFY(w.presenter.logLines.isEmpty());
        QCOMPARE(readAll(path), old);
    }
    // Gives the owner write permission back before the temporary folder is removed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// Rows show how a read value becomes a control value. A stored index outside the items gives -1,
// and a non-integer index gives the default 1. Any nonzero flag ticks, even -3. A number of -1
// empties the field, "+007" shows as 7, and the value after the first '=' is kept whole.
void TestParameterFile::loadValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value"); // text, index or tick

    QTest::newRow("index outside the items") << QByteArray("[APNParameters]\nNetworkProtocol=7\n") << "ComboBox6" << "-1";
    QTest::newRow("stored -1") << QByteArray("[APNParameters]\nNetworkProtocol=-1\n") << "ComboBox6" << "-1";
    QTest::newRow("index not an integer: default") << QByteArray("[APNParameters]\nNetworkProtocol=TCP\n") << "ComboBox6" << "1";
    QTest::newRow("index in range") << QByteArray("[APNParameters]\nNetworkProtocol=2\n") << "ComboBox6" << "2";
    QTest::newRow("flag nonzero ticks") << QByteArray("[APNParameters]\nMultiServer=-3\n") << "CheckBox4" << "1";
    QTest::newRow("flag not an integer: unticked") << QByteArray("[APNParameters]\nMultiServer=yes\n") << "CheckBox4" << "0";
    QTest::newRow("number -1 empties") << QByteArray("[HTTPParameters]\nTimeout=-1\n") << "Edit102" << "";
    QTest::newRow("number as decimal text") << QByteArray("[HTTPParameters]\nTimeout=+007\n") << "Edit102" << "7";
    QTest::newRow("number not an integer empties") << QByteArray("[HTTPParameters]\nTimeout=ten\n") << "Edit102" << "";
    QTest::newRow("keys and sections any case") << QByteArray("[localparameters]\ngprsid=05500000001\n") << "Edit1" << "05500000001";
    QTest::newRow("text of the wrong kind kept as it is")
        << QByteArray("[LocalParameters]\nLocalPort=50a0\n") << "Edit4" << "50a0";
    QTest::newRow("text longer than the typing limit kept whole")
        << QByteArray("[LocalParameters]\nGPRSID=123456789012345\n") << "Edit1" << "123456789012345";
    // Password appears in two sections, and each row checks that the control reads from its own
    // section.
    QTest::newRow("APN password") << QByteArray("[APNParameters]\nPassword=apn\n[MQTTParameters]\nPassword=mq\n") << "Edit18" << "apn";
    QTest::newRow("MQTT password") << QByteArray("[APNParameters]\nPassword=apn\n[MQTTParameters]\nPassword=mq\n") << "Edit94" << "mq";
    QTest::newRow("MQTT user is not the APN user") << QByteArray("[APNParameters]\nUserName=apn\n") << "Edit93" << "";
    QTest::newRow("value with an equals sign") << QByteArray("[HTTPParameters]\nURL=/a?b=c\n") << "Edit101" << "/a?b=c";
}

void TestParameterFile::loadValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    writeAll(path, file);
    Window w(dir.path());
    LoadParametersFromFile(w.ctx, path);
    const ControlRow *row = FindControl(control);
    // The control's kind in the page table picks how its state is shown: index, tick as 1 or 0, or
    // text. This lets one string column cover all rows.
    const QString got = row->kind == ControlKind::Combo ? QString::number(w.form.index(control))
        : row->kind == ControlKind::Check               ? QString(w.form.checked(control) ? "1" : "0")
                                                        : w.form.text(control);
    QCOMPARE(got, value);
    QCOMPARE(w.presenter.lastMessage(), Loaded);
}

void TestParameterFile::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    Window w(dir.path());
    // Every control first gets a non-default value, so each expected entry proves the missing file
    // reset it.
    fillDistinct(w.form, FileCommand::Load);
    LoadParametersFromFile(w.ctx, dir.filePath("none.ini"));
    const QStringList expected = {
        "Edit1=00000000000", "Edit2=00000000000", "Edit3=2", "Edit4=5000", "Edit5=120", "Edit6=1024",
        "Edit7=2", "Edit8=250", "ComboBox13=0", "ComboBox1=0", "ComboBox31=0", "Edit88=", "Edit89=",
        "Edit10=0000", "ComboBox2=0", "ComboBox32=0", "Edit16=cmnet", "Edit17=", "Edit18=",
        QString("Edit19=") + ParameterFile::DefaultServerAddress, "Edit20=9000", "ComboBox6=1", "ComboBox7=2",
        QString("Edit21=") + ParameterFile::DefaultServerAddress, "Edit22=9000", "CheckBox4=0",
        "ComboBox25=0", "Edit78=", "Edit79=", "Edit80=", "Edit81=", "ComboBox8=5", "ComboBox9=3",
        "ComboBox10=0", "ComboBox11=0", "ComboBox12=0", "ComboBox15=0", "CheckBox5=0"};
    // Only the first 38 entries of the load list are compared. A missing file gives every one of
    // them its default, and the load still reports success without creating the file.
    QCOMPARE(valuesOf(w.form, FileCommand::Load).mid(0, expected.size()), expected);
    QCOMPARE(w.presenter.lastMessage(), Loaded);
    QVERIFY(!QFile::exists(dir.filePath("none.ini")));
}

void TestParameterFile::fileOfTheSaveCommandEmptiesMqttAndHttp()
{
    QTemporaryDir dir;
    Window a(dir.path());
    // The save command writes only these three sections, in this order, into Config.ini.
    QVERIFY(SaveParameters(a.ctx));
    const QString config = SettingsFilePath(dir.path());
    QCOMPARE(ProfileFile(config).sections(), QStringList({"LocalParameters", "APNParameters", "COMParameters"}));

    Window b(dir.path());
    // The MQTT and HTTP controls are filled, so the check below shows that loading a file without
    // those sections empties their texts and sets their lists to -1.
    fillDistinct(b.form, FileCommand::SaveAs);
    LoadParametersFromFile(b.ctx, config);
    for (const FileKey &k : KeysOf(FileCommand::Load)) {
        const QString section = QLatin1String(k.section);
        if (section != "MQTTParameters" && section != "HTTPParameters")
            continue;
        if (k.kind == FileValue::Index)
            QCOMPARE(b.form.index(k.control), -1);
        else
            QCOMPARE(b.form.text(k.control), QString());
    }
}

void TestParameterFile::loadTouchesOnlyTheFileControls()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    Window a(dir.path());
    fillDistinct(a.form, FileCommand::SaveAs);
    QVERIFY(SaveParametersToFile(a.ctx, path));

    Window b(dir.path());
    for (const QString memo : {"Memo5", "Memo6", "Memo7", "Memo8"})
        b.form.setText(memo, "keep " + memo);
    // The form records which controls get written. Clearing that record after the setup leaves
    // only the writes made by the reading.
    b.form.written.clear();
    ProfileFile file(path);
    ReadParameterKeys(b.form, file, FileCommand::Load);
    const QStringList controls = ControlsOf(FileCommand::Load);
    // The written set must equal the load's controls exactly, neither more nor fewer. Memos 5 to
    // 8, which are outside that set, keep their text.
    QCOMPARE(b.form.written, QSet<QString>(controls.begin(), controls.end()));
    QCOMPARE(b.form.text("Memo5"), QString("keep Memo5"));
    QCOMPARE(b.form.text("Memo8"), QString("keep Memo8"));
}

void TestParameterFile::loadRunsTickRulesOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    // The file changes two list indexes and two ticks, so list rules and tick rules can be told
    // apart.
    writeAll(path, "[APNParameters]\nNetworkProtocol=2\nUserProtocol=3\nMultiServer=1\n"
                   "[COMParameters]\nDataModeEnabled=1\n");
    Window w(dir.path());
    const bool mqttTab = w.form.visible("TabSheet10");
    const bool deviceName = w.form.visible("GroupBox1");
    // MultiServer is unticked at creation, so this control starts disabled.
    QVERIFY(!w.form.enabled("ComboBox25"));
    LoadParametersFromFile(w.ctx, path);
    QCOMPARE(w.form.index("ComboBox6"), 2);
    QCOMPARE(w.form.visible("TabSheet10"), mqttTab);   // a list's rule waits for the next click
    QCOMPARE(w.form.visible("GroupBox1"), deviceName);
    QVERIFY(w.form.enabled("ComboBox25"));             // a changed tick runs its rule
    QVERIFY(w.form.enabled("Edit81"));
    QVERIFY(w.form.enabled("ComboBox15"));

    // A second load without the ticks turns them off again, and their rules disable the same
    // controls.
    writeAll(path, "[APNParameters]\nMultiServer=0\n");
    LoadParametersFromFile(w.ctx, path);
    QVERIFY(!w.form.enabled("ComboBox25"));
    QVERIFY(!w.form.enabled("ComboBox15"));
}

void TestParameterFile::windowsToolFileInGbk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("windows.ini");
    // As the Windows tool writes it: CR LF lines, the ANSI code page.
    const QString text = QStringLiteral("[LocalParameters]\r\nGPRSID=05597955002\r\n[APNParameters]\r\nUserName=用户\r\n"
                                        "[MQTTParameters]\r\nSubscribeTopic=主题/上行\r\nWillContent=离线\r\n");
    // The check that the encoded bytes differ from UTF-8 ensures the test really exercises
    // code-page decoding.
    const QByteArray gbk = TextCodec::encode(text);
    QVERIFY(gbk != text.toUtf8());
    writeAll(path, gbk);
    Window w(dir.path(), "CN");
    LoadParametersFromFile(w.ctx, path);
    QCOMPARE(w.form.text("Edit1"), QString("05597955002"));
    QCOMPARE(w.form.text("Edit17"), QString("用户"));
    QCOMPARE(w.form.text("Memo3"), QString("主题/上行"));
    QCOMPARE(w.form.text("Edit98"), QString("离线"));

    // Saving into it keeps the file in its code page.
    w.form.setText("Edit98", "在线");
    QVERIFY(SaveParametersToFile(w.ctx, path));
    const QByteArray after = readAll(path);
    // After saving, the file stays in the code page with CR LF ends, both for the changed value
    // and for a key it already held.
    QVERIFY(after.contains(TextCodec::encode("WillContent=在线\r\n")));
    QVERIFY(after.contains(TextCodec::encode("UserName=用户\r\n")));
}

void TestParameterFile::garbageFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("garbage.ini");
    QByteArray bytes;
    quint32 seed = 12345;
    // 65536 pseudo-random bytes, the same on every run because the seed is fixed. The quint32
    // arithmetic wraps, and each byte is bits 16 to 23 of the new state.
    for (int i = 0; i < 64 * 1024; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes.append(char(seed >> 16));
    }
    // A few readable keys among the noise, one in a section the noise could not close.
    bytes.prepend(QByteArray("[LocalParameters]\nGPRSID=05500000009\n\0\0\xff[\n=\n[]\n", 47));
    // BaudRate holds unreadable bytes, so ComboBox8 keeps its default 5, while DataBits=2 sets
    // ComboBox9 to 2. The unclosed [APNParameters line leaves APN unread, so Edit16 stays cmnet.
    bytes.append("\n[COMParameters]\nBaudRate=\xff\xfe\nDataBits=2\n[APNParameters\nAPN=x\n");
    writeAll(path, bytes);
    Window w(dir.path());
    // The menu command refuses it and changes nothing ...
    w.form.setText("Edit1", "05500000001");
    w.presenter.chosen.enqueue(path);
    QVERIFY(!N23Click(w.ctx));
    QCOMPARE(w.form.text("Edit1"), QString("05500000001"));
    QCOMPARE(w.presenter.lastMessage(), path + " is not a parameter file: it holds binary data!");
    // ... while the load itself reads what it can.
    LoadParametersFromFile(w.ctx, path);
    QCOMPARE(w.form.text("Edit1"), QString("05500000009"));
    QCOMPARE(w.form.index("ComboBox8"), 5); // unreadable: the default
    QCOMPARE(w.form.index("ComboBox9"), 2);
    QCOMPARE(w.form.text("Edit16"), QString("cmnet"));
    QCOMPARE(w.presenter.lastMessage(), Loaded);

    // Saving into it keeps the noise and adds the keys that can be read back.
    w.form.setText("Edit16", "internet");
    QVERIFY(SaveParametersToFile(w.ctx, path));
    Window b(dir.path());
    LoadParametersFromFile(b.ctx, path);
    QCOMPARE(b.form.text("Edit16"), QString("internet"));
    // After the save, a fresh window must read the same value for every load control, the new APN
    // included.
    QCOMPARE(valuesOf(b.form, FileCommand::Load), valuesOf(w.form, FileCommand::Load));
}

void TestParameterFile::topicWithLineBreaksStaysOneKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    Window w(dir.path());
    // The topic holds line breaks and a section line. The save must not let them start a second
    // HTTPParameters section or replace URL.
    w.form.setText("Memo3", "up/1\r\n[HTTPParameters]\r\nURL=/evil");
    w.form.setText("Edit101", "/api");
    QVERIFY(SaveParametersToFile(w.ctx, path));
    ProfileFile f(path);
    QCOMPARE(f.sections().count("HTTPParameters"), 1);
    QCOMPARE(f.readString("HTTPParameters", "URL", ""), QString("/api"));
    Window b(dir.path());
    LoadParametersFromFile(b.ctx, path);
    // The topic comes back starting with its first line and holding no line feed, while URL keeps
    // its own value.
    QVERIFY(b.form.text("Memo3").startsWith("up/1"));
    QVERIFY(!b.form.text("Memo3").contains('\n'));
    QCOMPARE(b.form.text("Edit101"), QString("/api"));
}

// Builds the test main without a GUI application. The moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestParameterFile)
#include "test_parameter_file.moc"
