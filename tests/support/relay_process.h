/*
 * Starts dtu-relay on a port the system picks and reads that port, and the metrics port when
 * asked, from its first printed lines; RelayClient then connects to it over loopback, writes
 * messages piece by piece and gathers the answers. Log, memory, CPU and metrics readers let a test
 * watch the relay while it runs, and destroying RelayProcess terminates it, killing it if it
 * lingers.
 */
#pragma once
// dtu-relay for tests: the program started with --port 0, and clients that speak
// its raw messages over loopback.
#include "protocol/relay_messages.h"
#include "resident_memory.h"
#include "sim_process.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>
#include <sys/resource.h>

// The zone registerAs puts in its heartbeat and expects back in the answer.
inline const QByteArray RelayTestZone = "0571";

// dtu-relay with --port 0 and the arguments given; stopped when destroyed.
struct RelayProcess {
    QProcess process;
    quint16 port = 0;
    quint16 metricsPort = 0;
    QByteArray log_;

    explicit RelayProcess(const QStringList &arguments = {}, int fileLimit = 0)
    {
        // The limit is set in the child before the relay starts, so only the relay gets the lower
        // open-file ceiling, soft and hard alike.
        if (fileLimit > 0)
            process.setChildProcessModifier([fileLimit] {
                const rlimit limit{rlim_t(fileLimit), rlim_t(fileLimit)};
                setrlimit(RLIMIT_NOFILE, &limit);
            });
        process.start(SimProcess::Program(QStringLiteral("dtu-relay")), QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        // With --metrics the relay prints a second line with the metrics address, so the loop
        // waits for two lines.
        const int lines = arguments.contains(QStringLiteral("--metrics")) ? 2 : 1;
        const QDeadlineTimer deadline(5000);
        QByteArray out;
        // Ends early on the deadline or when the relay exits; a relay that printed nothing leaves
        // port 0.
        while (out.count('\n') < lines && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            out += process.readAllStandardOutput();
        }
        const QList<QByteArray> printed = out.split('\n');
        port = quint16(printed.value(0).toUInt());
        if (printed.value(1).startsWith("metrics "))
            metricsPort = quint16(printed.value(1).mid(printed.value(1).lastIndexOf(':') + 1).toUInt());
    }
    ~RelayProcess()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished(3000);
    }
    QByteArray log()
    {
        // Each read empties the process buffer, so stderr is kept in log_ and later calls still
        // see earlier lines.
        log_ += process.readAllStandardError();
        return log_;
    }
    bool logs(const QByteArray &text, int ms = 5000)
    {
        // Polls the kept stderr while the event loop runs, until text appears or ms pass.
        return QTest::qWaitFor([&] { return log().contains(text); }, ms);
    }
    // What /proc says about the relay: resident kilobytes, CPU clock ticks.
    qint64 residentKb() const { return ResidentKiB(process.processId()); }
    qint64 cpuTicks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray line = stat.readAll();
        // The command name in parentheses may hold spaces, so fields are counted from after the
        // last ')': index 0 is then the state, and 11 and 12 are utime and stime.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong(); // utime, stime
    }
    QByteArray metrics()
    {
        QTcpSocket http;
        http.connectToHost(QHostAddress::LocalHost, metricsPort);
        if (!http.waitForConnected(3000))
            return {};
        // Reads until 3 s pass without new data; the last readAll takes bytes left when the wait
        // ends because the relay closed.
        http.write("GET /metrics HTTP/1.0\r\n\r\n");
        QByteArray answer;
        while (http.waitForReadyRead(3000))
            answer += http.readAll();
        return answer + http.readAll();
    }
};

// A TCP client of the relay, speaking its raw messages.
struct RelayClient {
    QTcpSocket socket;
    QByteArray got;

    explicit RelayClient(quint16 port)
    {
        // Turning off Nagle's algorithm sends each small piece at once instead of merging it with
        // the next.
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(3000);
    }
    // Writes the pieces one by one, letting each reach the relay on its own.
    void send(const QList<QByteArray> &pieces)
    {
        for (const QByteArray &piece : pieces) {
            // Once the connection has dropped, the remaining pieces are not written.
            if (socket.state() != QAbstractSocket::ConnectedState)
                return;
            socket.write(piece);
            socket.flush();
            socket.waitForBytesWritten(1000);
            // The 30 ms pause lets the relay read this piece before the next arrives.
            QTest::qWait(30);
        }
    }
    void send(const QByteArray &bytes) { send(QList<QByteArray>{bytes}); }
    // Collects bytes until n have come or ms have passed; returns all collected.
    QByteArray receive(int n, int ms = 3000)
    {
        (void)QTest::qWaitFor([&] {
            // Bytes pile up in got across calls until take clears it.
            if (socket.isOpen())
                got += socket.readAll();
            return got.size() >= n;
        }, ms);
        if (socket.isOpen())
            got += socket.readAll();
        // What comes back can be fewer than n bytes after a time-out, or more when extra bytes
        // came.
        return got;
    }
    QByteArray take(int n, int ms = 3000)
    {
        // Returns everything collected, not just n bytes: take(4) with 10 bytes waiting returns
        // all 10 and leaves got empty.
        receive(n, ms);
        const QByteArray out = got;
        got.clear();
        return out;
    }
    bool closedByRelay(int ms = 5000)
    {
        return QTest::qWaitFor([&] {
            if (socket.isOpen())
                got += socket.readAll();
            // Reading on each turn keeps whatever the relay sent before it closed.
            return socket.state() == QAbstractSocket::UnconnectedState;
        }, ms);
    }
    // Registers id and waits for the answer.
    bool registerAs(const QByteArray &id)
    {
        send(BuildHeartData(id, RelayTestZone));
        // take returns every byte collected, so a short, late or longer answer makes the
        // comparison fail.
        return take(RelayAnswerSize) == BuildHeartbeatAnswer(id, RelayTestZone);
    }
};

