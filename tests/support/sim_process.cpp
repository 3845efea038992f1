/*
 * Finds our programs through DTU_BIN_DIR, starts one and waits up to 5 s for its first output
 * line, which becomes path(); each failure leaves path empty and a reason in errorText(). The
 * destructor terminates a program still running, then kills it if it does not end within 3 s.
 */
#include "sim_process.h"
#include <QDeadlineTimer>
#include <QDir>

QString SimProcess::Program(const QString &name)
{
    const QString dir = qEnvironmentVariable("DTU_BIN_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

SimProcess::SimProcess(const QStringList &arguments, const QString &name)
{
    const QString program = Program(name);
    if (program.isEmpty()) {
        error_ = QStringLiteral("DTU_BIN_DIR is not set");
        return;
    }
    process_.start(program, arguments);
    if (!process_.waitForStarted(5000)) {
        error_ = QStringLiteral("cannot start %1").arg(program);
        return;
    }
    const QDeadlineTimer deadline(5000);
    while (!process_.canReadLine() && !deadline.hasExpired() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    if (!process_.canReadLine()) {
        // Stderr goes into the reason, so a program that quit early shows why.
        error_ = QStringLiteral("%1 printed nothing: %2").arg(name, QString::fromLocal8Bit(process_.readAllStandardError()));
        return;
    }
    // Only the first line is consumed; later stdout stays for output().
    path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

SimProcess::~SimProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

QByteArray SimProcess::log()
{
    return process_.readAllStandardError();
}

QByteArray SimProcess::output()
{
    return process_.readAllStandardOutput();
}
