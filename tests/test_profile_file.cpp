// INI files with Windows profile semantics, and saves that never leave a half file.
#include "platform/profile_file.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {
// Always writes p.ini in dir; the QFile is closed and flushed when it goes out of scope at return,
// before the caller uses the path.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("p.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// Returns an empty array if the file cannot be opened.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}

class TestProfileFile : public QObject {
    Q_OBJECT
private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // -1 in the number column is readInt's default, used for rows whose value is missing or
        // not an integer.
        QTest::addColumn<int>("number");
        const QByteArray base = "[Net]\nPort=5000\nName = relay one \n";
        QTest::newRow("plain") << base << "Net" << "Port" << "5000" << 5000;
        QTest::newRow("section and key any case") << base << "NET" << "port" << "5000" << 5000;
        // The blanks around "=" and at the end of the value go; the blank inside the value stays.
        QTest::newRow("blanks around value dropped") << base << "Net" << "Name" << "relay one" << -1;
        QTest::newRow("CRLF") << QByteArray("[Net]\r\nPort=42\r\n") << "Net" << "Port" << "42" << 42;
        // The UTF-8 byte-order mark is skipped, so "[Net]" is still read as a section header.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Net]\nPort=7\n") << "Net" << "Port" << "7" << 7;
        QTest::newRow("garbage lines ignored")
            << QByteArray("junk\n\n=x\n[Net]\n;Port=1\n???\nPort=8\n") << "Net" << "Port" << "8" << 8;
        QTest::newRow("not a number gives default")
            << QByteArray("[Net]\nPort=12ab\n") << "Net" << "Port" << "12ab" << -1;
        // The first matching key in the first matching section wins; a later "[net]" section,
        // matched without regard to case, is not read.
        QTest::newRow("first duplicate wins") << QByteArray("[Net]\nPort=1\nPort=2\n[net]\nPort=3\n")
                                              << "Net" << "Port" << "1" << 1;
        // The outer quotes are removed and the blanks inside them are kept.
        QTest::newRow("quoted value") << QByteArray("[Net]\nName=\" a \"\n") << "Net" << "Name" << " a " << -1;
        QTest::newRow("missing key") << base << "Net" << "None" << "dflt" << -1;
        QTest::newRow("missing section") << base << "Other" << "Port" << "dflt" << -1;
        // Bytes that are not valid UTF-8 are decoded as GBK, as the expected value shows.
        QTest::newRow("GBK file") << QByteArray("[Ver]\nCO=\xD6\xD0\xCE\xC4\n") << "Ver" << "CO"
                                  << QString::fromUtf8("中文") << -1;
    }
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, number);
        QTemporaryDir dir;
        ProfileFile f(writeFile(dir, content));
        QCOMPARE(f.readString(section, key, "dflt"), value);
        QCOMPARE(f.readInt(section, key, -1), number);
    }

    void writeKeepsOtherLines()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "; my notes\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
        ProfileFile f(path);
        f.setString("a", "X", "10");   // existing key, other case: updated in place
        f.setString("A", "z", "3");    // new key: after the last line of its section
        f.setString("C", "w", "4");    // new section at the end
        QVERIFY(f.save());
        // New lines use the file's CRLF; z goes before the blank line, so that blank line still
        // separates [A] from [B].
        QCOMPARE(readFile(path), QByteArray("; my notes\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n"));
    }

    void valueCannotWriteLinesOfItsOwn()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "[Ver]\nCEO=EN\n[Network]\nTargetGPRSID=1\n");
        ProfileFile f(path);
        // Each CR and each LF in the value becomes a blank: the CRLF turns into two blanks and the
        // LF into one, so no [Ver] line or CEO key is added.
        f.setString("Network", "TargetGPRSID", "123\r\n[Ver]\nCEO=XX");
        QVERIFY(f.save());
        ProfileFile back(path);
        QCOMPARE(back.readString("Ver", "CEO", ""), QString("EN"));
        QCOMPARE(back.sections(), QStringList({"Ver", "Network"}));
        QCOMPARE(back.readString("Network", "TargetGPRSID", ""), QString("123  [Ver] CEO=XX"));
    }

    // What a value reads as is what a write of it reads back as: blanks at its ends
    // and quotes around it survive (written in quotes, which reading removes), and
    // text the code page cannot carry is saved in UTF-8 rather than changed.
    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        // The line column holds the exact bytes expected for key k in the saved file.
        QTest::newRow("plain") << QByteArray() << "relay one" << QByteArray("k=relay one");
        QTest::newRow("blanks at the ends") << QByteArray() << "  a  " << QByteArray("k=\"  a  \"");
        // A value that has quotes of its own is wrapped in one more pair, so reading strips only
        // the outer pair.
        QTest::newRow("quoted") << QByteArray() << "\"x\"" << QByteArray("k=\"\"x\"\"");
        QTest::newRow("single quotes") << QByteArray() << "'y'" << QByteArray("k=\"'y'\"");
        // A single quote cannot be stripped as a pair, so it is written bare.
        QTest::newRow("one quote stays bare") << QByteArray() << "\"" << QByteArray("k=\"");
        QTest::newRow("a character GBK lacks: UTF-8") << QByteArray() << QString::fromUtf8("\xF0\x9F\x93\xB6 4G")
                                                      << QByteArray("k=\xF0\x9F\x93\xB6 4G");
        // A second byte-order mark is text: it stays, behind a mark of its own.
        QTest::newRow("text beginning with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[S]\nold=1\n[S]\n") << "v" << QByteArray("k=v");
        // A GBK file holding bytes GBK cannot read: the marks stay, in UTF-8.
        QTest::newRow("unreadable bytes of a GBK file") << QByteArray("[S]\nold=\xD6\xD0\xF9=\n") << "v"
                                                        << QByteArray("k=v");
    }
    void valuesReadBackAsWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        // An empty file column means the path does not exist yet, so the save creates the file.
        const QString path = file.isEmpty() ? dir.filePath("new.ini") : writeFile(dir, file);
        ProfileFile f(path);
        // Code-page mode is set before anything is read or written, so it governs both the reading
        // and the save.
        f.useCodePageUnlessUtf8();
        const QString old = f.readString("S", "old", "none");
        f.setString("S", "k", value);
        QVERIFY(f.save());
        // Appending '\n' checks that the line is whole and ends in LF; QVERIFY2 prints the file if
        // the check fails.
        QVERIFY2(readFile(path).contains(line + '\n'), readFile(path).constData());
        const ProfileFile back(path);
        QCOMPARE(back.readString("S", "k", ""), value);
        // The value of key old must survive the save unchanged, including in the rows whose files
        // hold odd bytes.
        QCOMPARE(back.readString("S", "old", "none"), old);
    }

    void firstWriteCreatesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.ini");
        ProfileFile f(path);
        // existed() is false for a path with no file; writeString saves at once and creates the
        // file with LF line ends.
        QVERIFY(!f.existed());
        QVERIFY(f.writeString("S", "k", "v"));
        QCOMPARE(readFile(path), QByteArray("[S]\nk=v\n"));
        QCOMPARE(ProfileFile(path).readString("s", "K", ""), QString("v"));
    }

    void failedWriteChangesNothing_data()
    {
        QTest::addColumn<bool>("lockFolder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void failedWriteChangesNothing()
    {
        QFETCH(bool, lockFolder);
        QTemporaryDir dir;
        const QByteArray old = "[S]\nk=old\n";
        const QString path = writeFile(dir, old);
        // The execute bits keep a locked folder searchable, so the file can still be read.
        QFile::Permissions ro = QFile::ReadOwner | QFile::ReadUser | QFile::ExeOwner | QFile::ExeUser;
        if (lockFolder)
            QFile::setPermissions(dir.path(), ro);
        else
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        ProfileFile f(path);
        QString error;
        // The failed write returns false and fills error with "Unable to write to <path>".
        QVERIFY(!f.writeString("S", "k", "new", &error));
        QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
        QCOMPARE(f.readString("S", "k", ""), QString("old")); // memory rolled back too
        // Write access to the folder comes back before the checks and before QTemporaryDir removes
        // it; in the file row the file itself stays read-only.
        QFile::setPermissions(dir.path(), ro | QFile::WriteOwner | QFile::WriteUser);
        QCOMPARE(readFile(path), old);
        // Hidden is included so that a dot-named temporary file would also show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.ini"}); // no temp left
    }

    // Something that is not a regular file is neither read (a pipe would block) nor replaced.
    void onlyRegularFilesAreReadOrReplaced()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath("pipe.ini");
        // mkfifo returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ProfileFile f(pipe);
        // Reading gives the default and does not open the pipe.
        QCOMPARE(f.readString("S", "k", "dflt"), QString("dflt"));
        QString error;
        QVERIFY(!f.writeString("S", "k", "v", &error));
        QVERIFY(error.startsWith("Unable to write to"));
        // The path must not have been replaced by a regular file.
        QVERIFY(QFileInfo(pipe).isSymLink() || !QFileInfo(pipe).isFile()); // still the pipe
        const QString folder = dir.filePath("folder.ini");
        QVERIFY(QDir().mkdir(folder));
        // A folder path cannot be saved over either.
        QVERIFY(!ProfileFile(folder).save());
    }

    // Lines the tool does not write keep their bytes, whatever their encoding; the
    // changed and the new lines are written in the file's own encoding and line end.
    void untouchedLinesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        // In each row, "INFO" and "com" match "[info]" and "COM" without regard to case, and [Net]
        // is added at the end with the file's line end.
        QTest::newRow("Latin-1 key of the user's")
            << QByteArray("[info]\nNote=caf\xE9 cr\xE8me\nCOM=1\n")
            << QByteArray("[info]\nNote=caf\xE9 cr\xE8me\nCOM=3\n[Net]\nPort=9\n");
        QTest::newRow("GBK")
            << QByteArray("[info]\r\nCO=\xD6\xD0\xCE\xC4\xB9\xAB\xCB\xBE\r\nCOM=1\r\n")
            << QByteArray("[info]\r\nCO=\xD6\xD0\xCE\xC4\xB9\xAB\xCB\xBE\r\nCOM=3\r\n[Net]\r\nPort=9\r\n");
        QTest::newRow("UTF-8")
            << QByteArray("[info]\nCO=\xE4\xB8\xAD\xE6\x96\x87\nCOM=1\n")
            << QByteArray("[info]\nCO=\xE4\xB8\xAD\xE6\x96\x87\nCOM=3\n[Net]\nPort=9\n");
        QTest::newRow("malformed lines")
            << QByteArray("\xFF\xFE\x01junk\n[info\n=\xC0\n  [info]  \n\tCOM = 1 \n;COM=7\nx\ry\n\n")
            << QByteArray("\xFF\xFE\x01junk\n[info\n=\xC0\n  [info]  \nCOM=3\n;COM=7\nx\ry\n\n[Net]\nPort=9\n");
        QTest::newRow("mixed line ends, no final one")
            << QByteArray("[info]\r\nA=1\nCOM=1\r\n[Net]\nx=\xE9")
            << QByteArray("[info]\r\nA=1\nCOM=3\r\n[Net]\nx=\xE9\r\nPort=9");
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[info]\nCOM=1\n")
            << QByteArray("\xEF\xBB\xBF[info]\nCOM=3\n[Net]\nPort=9\n");
    }
    void untouchedLinesKeepTheirBytes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = writeFile(dir, content);
        ProfileFile f(path);
        f.setInt("INFO", "com", 3);
        f.setInt("Net", "Port", 9);
        QVERIFY(f.save());
        QCOMPARE(readFile(path), expected);
        // Writing the same value again through a fresh instance leaves the bytes identical.
        ProfileFile again(path); // and a second save changes nothing more
        again.setInt("info", "COM", 3);
        QVERIFY(again.save());
        QCOMPARE(readFile(path), expected);
    }

    // The only temporary name is cleared by the next save (a save killed between
    // naming its copy and the rename leaves it); the saved file keeps its mode and a
    // link keeps pointing at it.
    void noTemporaryFileOutlivesASave()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "[S]\nk=1\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        // The half-written file sits at the name a save uses for its copy, so the next save has to
        // clear it.
        QFile stale(ProfileFile::temporaryPath(path));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("[S]\nk=half");
        stale.close();
        ProfileFile f(path);
        QVERIFY(f.writeString("S", "k", "2"));
        // System is added so that any leftover entry of any kind is listed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"p.ini"});
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Mode 0640 set above is kept after the copy replaces the file.
        QCOMPARE(st.st_mode & 0777, 0640u);
        const QString link = dir.filePath("link.ini");
        QVERIFY(QFile::link(path, link));
        // Writing through the symlink changes the target's content, and the link stays a link.
        QVERIFY(ProfileFile(link).writeString("S", "k", "3"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(path), QByteArray("[S]\nk=3\n"));
    }

    // Removing a key takes its line only; a later duplicate of it then counts.
    void removingAKeyKeepsTheRest()
    {
        QTemporaryDir dir;
        // The last line, "k=3", has no line end.
        const QString path = writeFile(dir, "[S]\r\nA=1\r\nk=caf\xE9\r\nk=2\r\n\r\n[T]\r\nk=3");
        ProfileFile f(path);
        f.removeKey("s", "K");
        // With the first k gone, the duplicate "k=2" is now what is read.
        QCOMPARE(f.readString("S", "k", ""), QString("2"));
        // Removing [T]'s only key leaves "[T]" still without a line end; removing from a missing
        // section does nothing.
        f.removeKey("T", "k");
        f.removeKey("None", "k");
        f.setString("S", "B", "4");
        QVERIFY(f.save());
        // B goes after "k=2" and before the blank line, with the file's CRLF.
        QCOMPARE(readFile(path), QByteArray("[S]\r\nA=1\r\nk=2\r\nB=4\r\n\r\n[T]"));
    }

    void listsSectionsAndKeys()
    {
        QTemporaryDir dir;
        // Section X has no keys but is still listed; "COM3 " is listed trimmed.
        ProfileFile f(writeFile(dir, "[Ports]\nCOM1=/dev/ttyUSB0\nCOM3 = /dev/pts/4\n[X]\n"));
        QCOMPARE(f.sections(), QStringList({"Ports", "X"}));
        // Sections keep their file order and case; keys() finds "ports" without regard to case.
        QCOMPARE(f.keys("ports"), QStringList({"COM1", "COM3"}));
    }
};

// The profile tests need no widgets, so QTEST_GUILESS_MAIN runs them without a display.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profile_file.moc"
