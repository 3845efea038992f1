// The number list SimCode.txt and the logic of its editor: loading skips blank
// lines, OK fills the target list and saves the memo as it stands, a file that
// cannot be written is reported and the old one kept.
#include "files/number_list_file.h"
#include "platform/form.h"
#include "recording_presenter.h"
#include "tools/number_list_editor.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Creates or truncates the file at path and writes the bytes as given. QVERIFY fails the running
// test if the open fails and returns from this helper only, so the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array. A missing file therefore compares equal to
// an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each slot with a _data partner runs once per row that the partner adds, and QFETCH pulls that
// row's columns by name.
class TestNumberList : public QObject {
    Q_OBJECT
private slots:
    void loadAtStart_data();
    void loadAtStart();
    void missingFileLeavesTheListEmpty();
    void okFillsTheListAndSaves();
    void roundTripKeepsTheLines();
    void unwritableFile_data();
    void unwritableFile();
    void captions_data();
    void captions();
    void hostileFiles_data();
    void hostileFiles();
};

// Each row pairs raw file bytes with the items expected in ComboBox_4. Loading drops lines that
// are empty or whitespace only and trims the rest. For example, "\n111\n\n  \n222\r\n\r\n" holds
// six lines and gives just "111" and "222".
void TestNumberList::loadAtStart_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("plain") << QByteArray("111\n222\n") << QStringList{"111", "222"};
    QTest::newRow("CR LF, no final break") << QByteArray("111\r\n222") << QStringList{"111", "222"};
    QTest::newRow("blank lines") << QByteArray("\n111\n\n  \n222\r\n\r\n") << QStringList{"111", "222"};
    QTest::newRow("blanks around") << QByteArray(" 111 \n") << QStringList{"111"};
    QTest::newRow("only blank lines") << QByteArray("\n\n") << QStringList{};
}

void TestNumberList::loadAtStart()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, items);
    QTemporaryDir dir;
    writeFile(NumberListFile::PathIn(dir.path()), file);
    MemoryForm form;
    // Starting with "old" in the list shows that loading replaces the items and does not append to
    // them.
    form.setItems("ComboBox_4", {"old"});
    NumberListEditor::LoadTargetList(form, dir.path());
    QCOMPARE(form.items("ComboBox_4"), items);
    // The first loaded item is selected. An empty result leaves the index at -1.
    QCOMPARE(form.index("ComboBox_4"), items.isEmpty() ? -1 : 0);
    if (!items.isEmpty())
        QCOMPARE(form.text("ComboBox_4"), items.first());
}

// With no SimCode.txt, the list stays empty and the memo text is an empty QString. Neither loading
// nor MemoText creates the file.
void TestNumberList::missingFileLeavesTheListEmpty()
{
    QTemporaryDir dir;
    MemoryForm form;
    NumberListEditor::LoadTargetList(form, dir.path());
    QVERIFY(form.items("ComboBox_4").isEmpty());
    QCOMPARE(NumberListEditor::MemoText(dir.path()), QString());
    QVERIFY(!QFile::exists(NumberListFile::PathIn(dir.path())));
}

void TestNumberList::okFillsTheListAndSaves()
{
    QTemporaryDir dir;
    MemoryForm form;
    RecordingPresenter presenter;
    // Accept takes the form, the presenter for messages, the language, the config directory and
    // the raw memo text. It returns true when the file was written.
    QVERIFY(NumberListEditor::Accept(form, presenter, "EN", dir.path(), "111\n\n222\n"));
    QCOMPARE(form.items("ComboBox_4"), (QStringList{"111", "222"}));
    QCOMPARE(form.index("ComboBox_4"), 0);
    // The memo is saved as it stands, blank line included; saving created the file.
    QCOMPARE(readFile(NumberListFile::PathIn(dir.path())), QByteArray("111\r\n\r\n222\r\n"));
    // A successful save shows no message box.
    QVERIFY(presenter.messages.isEmpty());
}

void TestNumberList::roundTripKeepsTheLines()
{
    QTemporaryDir dir;
    MemoryForm form;
    RecordingPresenter presenter;
    // The memo mixes a blank line, a leading plus and Chinese text, and has no final line break.
    // MemoText must return it unchanged.
    const QString memo = QStringLiteral("13800000001\n\n+8613900000002\n张三 13700000003");
    QVERIFY(NumberListEditor::Accept(form, presenter, "CN", dir.path(), memo));
    QCOMPARE(NumberListEditor::MemoText(dir.path()), memo);
    MemoryForm restarted;
    NumberListEditor::LoadTargetList(restarted, dir.path());
    // Three items, not four: the blank line was saved to the file but is dropped again on load.
    QCOMPARE(restarted.items("ComboBox_4").size(), 3);
    // A first line that begins with a byte-order mark keeps it.
    const QStringList marked{QString(QChar(0xFEFF)) + QStringLiteral("111"), QStringLiteral("222")};
    const QString path = NumberListFile::PathIn(dir.path());
    QVERIFY(NumberListFile::Write(path, marked));
    QCOMPARE(NumberListFile::ReadLines(path), marked);
}

// Two ways to make the save fail: a directory occupying the file's name, or a directory the user
// cannot write into.
void TestNumberList::unwritableFile_data()
{
    QTest::addColumn<bool>("readOnlyDir"); // else the file's name is taken by a directory
    QTest::newRow("name taken by a directory") << false;
    QTest::newRow("read-only directory") << true;
}

void TestNumberList::unwritableFile()
{
    QFETCH(bool, readOnlyDir);
    QTemporaryDir dir;
    const QString path = NumberListFile::PathIn(dir.path());
    if (readOnlyDir) {
        // Root ignores directory permissions, so the write would succeed and the row could not
        // fail as intended.
        if (geteuid() == 0)
            QSKIP("root writes into read-only directories");
        // An old file is written first so that the test can prove it survives the failed save.
        writeFile(path, "111\r\n");
        // Owner read and search only: files can be read but none can be created or replaced.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    } else {
        // Opening a directory for writing fails, which gives a write error without any permission
        // change.
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(NumberListFile::FileName)));
    }
    MemoryForm form;
    RecordingPresenter presenter;
    const bool ok = NumberListEditor::Accept(form, presenter, "EN", dir.path(), "222\n");
    // Write permission comes back before any check, because a failing QVERIFY returns at once and
    // QTemporaryDir must still be able to remove the directory.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!ok);
    QCOMPARE(presenter.messages.size(), 1);
    // Exactly one box is shown, of the Error kind. Its text starts with the full path and ends by
    // saying the old file stays.
    QCOMPARE(presenter.messages.first().first, Presenter::Box::Error);
    QVERIFY2(presenter.lastMessage().startsWith("Unable to write to " + path), qPrintable(presenter.lastMessage()));
    QVERIFY(presenter.lastMessage().endsWith("the old file is kept!"));
    // Only the read-only case had an old file to compare.
    if (readOnlyDir)
        QCOMPARE(readFile(path), QByteArray("111\r\n"));
    // The list of this session has the edit all the same.
    QCOMPARE(form.items("ComboBox_4"), QStringList{"222"});
}

// "CN" gives Chinese. "EN" and any other value, here "XX", give English. The order is window
// caption, label, OK button, Cancel button.
void TestNumberList::captions_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("CN") << "CN" << QStringList{QStringLiteral("手机号码"), QStringLiteral("目标号码："), QStringLiteral("确定"), QStringLiteral("取消")};
    QTest::newRow("EN") << "EN" << QStringList{"Edit Number", "Target Number", "OK", "Cancel"};
    QTest::newRow("other") << "XX" << QStringList{"Edit Number", "Target Number", "OK", "Cancel"};
}

void TestNumberList::captions()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    const NumberListEditor::Captions c = NumberListEditor::EditorCaptions(language);
    QCOMPARE((QStringList{c.caption, c.label, c.ok, c.cancel}), texts);
}

// SimCode.txt that is no list: a named pipe would hold the window before it
// appears, /dev/zero would fill the memory, a huge file would take it. Each is
// refused without being read, the list stays empty, and OK never writes over it.
void TestNumberList::hostileFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("named pipe") << "fifo" << "not a regular file";
    QTest::newRow("link to /dev/zero") << "zero" << "not a regular file";
    QTest::newRow("huge file") << "huge" << "larger than 1048576 bytes";
}

void TestNumberList::hostileFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = NumberListFile::PathIn(dir.path());
    // A named pipe at the list's path. mkfifo returns 0 on success.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", path));
    else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 3 << 30 is 3221225472 bytes, well above the 1048576-byte limit named in the reason.
        QVERIFY(f.resize(qint64(3) << 30)); // sparse: no disk is spent
    }
    MemoryForm form;
    form.setItems("ComboBox_4", {"old"});
    QString refusal;
    // The refusal reason is reported through the pointer. The old "old" item is cleared even
    // though nothing was read.
    NumberListEditor::LoadTargetList(form, dir.path(), &refusal, false);
    QCOMPARE(refusal, reason);
    QCOMPARE(form.items("ComboBox_4"), QStringList());
    // NotReadText builds the warning as the path, then " was not read: ", then the reason.
    QCOMPARE(NumberListEditor::NotReadText(dir.path(), refusal, false), path + " was not read: " + reason);

    RecordingPresenter presenter;
    QVERIFY(!NumberListEditor::Accept(form, presenter, "EN", dir.path(), "222\n"));
    // The refusal reason is repeated in parentheses inside the write error, between the path and
    // the note that the old file stays.
    QCOMPARE(presenter.lastMessage(), "Unable to write to " + path + " (" + reason + "); the old file is kept!");
    const QFileInfo after(path);
    // The link and the sparse file still exist after the refused save. The pipe is neither a
    // regular file nor a link, so this is false for it.
    QCOMPARE(after.isSymLink() || after.isFile(), kind != "fifo");
    if (kind == "huge")
        QCOMPARE(after.size(), qint64(3) << 30);
}

QTEST_GUILESS_MAIN(TestNumberList)
#include "test_number_list.moc"
