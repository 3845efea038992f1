#pragma once
// dtu-sim (or another program of ours, such as dtu-relay) started from DTU_BIN_DIR
// for end-to-end tests; stopped when destroyed.
#include <QProcess>
#include <QStringList>

class SimProcess {
public:
    explicit SimProcess(const QStringList &arguments = {}, const QString &name = QStringLiteral("dtu-sim"));
    ~SimProcess();

    // The first line the program printed (dtu-sim: its pseudo-terminal end, its WiFi
    // port or "relay ID"; dtu-relay: its port), "" when it did not start.
    QString path() const { return path_; }
    QString errorText() const { return error_; }
    // What the simulator wrote to stderr so far (with --verbose: the bytes it saw).
    QByteArray log();
    // What the simulator wrote to stdout after the path line so far.
    QByteArray output();

    // DTU_BIN_DIR/name, or "" when the variable is missing.
    static QString Program(const QString &name);

private:
    QProcess process_;
    QString path_;
    QString error_;
};
