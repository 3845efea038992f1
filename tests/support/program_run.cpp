/*
 * Runs the program to its end and keeps both output streams; a failed start or a time-out kills it
 * and returns the empty default run.
 */
#include "program_run.h"
#include "sim_process.h"
#include <QProcess>

ProgramRun RunProgram(const QString &name, const QStringList &arguments, int timeoutMs)
{
    ProgramRun r;
    QProcess p;
    p.start(SimProcess::Program(name), arguments);
    if (!p.waitForStarted(5000) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    // A program that crashed also reports -1, even when it ended in time.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}
