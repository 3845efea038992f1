#pragma once
// The resident memory of a process in KiB, from /proc (pid 0: this process); -1
// when it cannot be read (the process has ended).
#include <QByteArray>
#include <QFile>
#include <QList>

inline qint64 ResidentKiB(qint64 pid = 0)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
