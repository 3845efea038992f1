// dtu-setting as a process: closed by SIGTERM or SIGHUP it saves Config.ini in the folder it
// started in; a folder it cannot write keeps the old file byte for byte.
#include "platform/profile_file.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>

namespace {
// True once the process has installed its own handler for the signal.
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigCgt is a hex mask of caught signals, bit n-1 for signal n: SIGTERM, 15, is bit 14.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << (signalNumber - 1));
    return false;
}

// Starts the tool in dir, ends it with the signal; returns its stderr.
QByteArray runAndTerminate(const QString &dir, int signalNumber = SIGTERM)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProgram(QDir(qEnvironmentVariable("DTU_BIN_DIR")).filePath("dtu-setting"));
    p.start();
    if (!p.waitForStarted(5000))
        return "not started";
    QElapsedTimer t;
    t.start();
    // The signal is sent only once the tool has its handler, up to 20 s; sent earlier, the default
    // action would end the tool without saving.
    while (!catches(p.processId(), signalNumber) && t.elapsed() < 20000)
        QThread::msleep(20);
    ::kill(pid_t(p.processId()), signalNumber);
    // A tool that hangs after the signal is killed, and the checks on Config.ini that follow then
    // fail.
    if (!p.waitForFinished(20000)) {
        p.kill();
        return "did not end";
    }
    return p.readAllStandardError();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}

class TestAppClose : public QObject {
    Q_OBJECT
private slots:
    void emptyFolderGetsTheWrittenKeys_data()
    {
        QTest::addColumn<int>("signalNumber");
        // The same check runs for each of three ending signals.
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void emptyFolderGetsTheWrittenKeys()
    {
        QFETCH(int, signalNumber);
        QTemporaryDir dir;
        runAndTerminate(dir.path(), signalNumber);
        const QString path = dir.filePath("Config.ini");
        QVERIFY(QFile::exists(path));
        const QByteArray content = readAll(path);
        // The saved file holds exactly 23 assignments; a key added or dropped changes the count.
        QCOMPARE(content.count('='), 23);
        // The [info] keys come first, then the [Network] target ID, in that order and with LF line
        // ends.
        QVERIFY(content.startsWith("[info]\nCOM=1\nBaudRate=9\n[Network]\nTargetGPRSID=00000000000\n"));
        // The leading newline matches each name only as a key at the start of a line, not as the
        // end of a longer key.
        for (const char *readOnly : {"CEO=", "Ori=", "CO=", "Protect=", "ShowCMD=", "SearchInterval=", "ServerIP="})
            QVERIFY2(!content.contains(QByteArray("\n") + readOnly), readOnly);
    }

    void handEditedValuesComeBackCorrected()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // CRLF line ends and values out of range: Serial as the type, 2 as Interval, 7 as BLHeart.
        f.write("[Network]\r\nCommunicationType=Serial\r\n[Heart]\r\nInterval=2\r\nBLHeart=7\r\n");
        f.close();
        runAndTerminate(dir.path());
        ProfileFile saved(path);
        // The tool writes these back as Com, 5 and 1.
        QCOMPARE(saved.readString("Network", "CommunicationType", ""), QString("Com"));
        QCOMPARE(saved.readString("Heart", "Interval", ""), QString("5"));
        QCOMPARE(saved.readString("Heart", "BLHeart", ""), QString("1"));
    }

    void readOnlyFolderKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Config.ini");
        const QByteArray old = "[info]\nCOM=3\n[Heart]\nInterval=2\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(old);
        f.close();
        // Only the folder loses write permission; both the stderr message and the unchanged bytes
        // must show the refusal.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray err = runAndTerminate(dir.path());
        // Permission comes back before the checks, so QTemporaryDir can remove the folder even
        // when a check fails.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(err.contains("Unable to write to " + path.toUtf8()), err.constData());
        QCOMPARE(readAll(path), old);
    }
};

// The tool runs as a separate process, so the test needs no GUI application of its own.
QTEST_GUILESS_MAIN(TestAppClose)
#include "test_app_close.moc"
