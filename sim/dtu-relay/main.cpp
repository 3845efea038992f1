// dtu-relay: a relay server of our own for DTU Setting and dtu-sim.
#include "relay_server.h"
#include "platform/unix_signals.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>

namespace {
const char *Description =
    "A relay server for DTU Setting, dtuctl and dtu-sim. Tools and devices keep a\n"
    "TCP connection to it; it forwards data between them by device ID.\n"
    "\n"
    "Messages (IDs are 11 ASCII digits, area codes 4; every check byte is the sum\n"
    "of the bytes before it, modulo 256):\n"
    "  heartbeat  A8 80 ID zone 02 00 check: registers the connection under ID and\n"
    "             is answered A8 80 ID zone 03 00 check.\n"
    "  data       A8 83 LocalId 00 00 00 01 TargetId check payload: registers the\n"
    "             sender under LocalId; the payload alone goes to the connection\n"
    "             registered under TargetId (dropped when there is none).\n"
    "  online     a data message whose payload is \"CheckOnLine?\" is answered\n"
    "             A8 80 TargetId \"FFFF\" 05 state check, state 01 when TargetId has\n"
    "             a connection, 00 when not.\n"
    "Data without a header (a device's reply) goes back to the connection that last\n"
    "sent that device a data message. A read is split at every header whose check\n"
    "byte is right; a payload runs to the next header or the end of the read. Only\n"
    "TCP is served; datagrams are not.\n"
    "\n"
    "Example:\n"
    "  dtu-relay &\n"
    "  dtu-sim --relay 127.0.0.1:64251 --id 05597955001 &\n"
    "  dtuctl --relay 127.0.0.1:64251 --target 05597955001 read\n"
    "\n"
    "It listens on 127.0.0.1 unless --listen names another address, and runs until\n"
    "interrupted.";
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dtu-relay"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DTU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port to listen on (default 64251; 0 picks a free one)."), QStringLiteral("n"), QStringLiteral("64251"));
    const QCommandLineOption listenAddress(QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log connections and bytes on stderr."));
    parser.addOptions({port, listenAddress, verbose});
    parser.process(app);

    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    QHostAddress address;
    if (!ok || portNumber > 65535 || !address.setAddress(parser.value(listenAddress))) {
        std::fprintf(stderr, "dtu-relay: bad --port or --listen (see --help)\n");
        return 3;
    }
    RelayServer server(parser.isSet(verbose));
    QString error;
    if (!server.listen(address, quint16(portNumber), &error)) {
        std::fprintf(stderr, "dtu-relay: %s\n", error.toLocal8Bit().constData());
        return 4;
    }
    // The port actually bound, first line of the output (useful with --port 0).
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);

    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &app, [] { QCoreApplication::quit(); });
    return app.exec();
}
