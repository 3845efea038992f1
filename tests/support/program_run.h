#pragma once
// Runs one of our programs (dtuctl, dtu-sim, ...) from DTU_BIN_DIR to its end and
// keeps what it printed. A program that does not end in time is killed (exit -1).
#include <QByteArray>
#include <QStringList>

struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ProgramRun RunProgram(const QString &name, const QStringList &arguments, int timeoutMs = 30000);

inline ProgramRun dtuctl(const QStringList &arguments) { return RunProgram(QStringLiteral("dtuctl"), arguments); }
