// dtu-relay: a relay server of our own for DTU Setting, dtuctl and dtu-sim.
#include "relay_server.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {
// Shown by --help as the application description; the limits, defaults and wire layouts it
// describes are what the options below and the relay code enforce, so a change in either should be
// mirrored here.
const char *Description =
    "A relay server for DTU Setting, dtuctl and dtu-sim. Devices keep a connection\n"
    "to it; tools reach them through it by device ID.\n"
    "\n"
    "Messages (IDs are 11 ASCII characters, area codes 4; every check byte is the\n"
    "sum of the bytes before it, modulo 256):\n"
    "  heartbeat  A8 80 ID zone 02 00 check: answered A8 80 ID zone 03 00 check; it\n"
    "             registers the connection under ID. A heartbeat for an ID another\n"
    "             connection holds takes the ID over and closes the other connection\n"
    "             (a device that reconnected).\n"
    "  data       A8 83 LocalId 00 00 00 01 TargetId check payload: the payload goes\n"
    "             to the connection registered under TargetId (dropped when there is\n"
    "             none), and that connection's bytes without a header come back.\n"
    "             A data message never registers LocalId.\n"
    "  online     a data message whose payload is \"CheckOnLine?\" is answered\n"
    "             A8 80 TargetId \"FFFF\" 05 state check, state 01 when TargetId has a\n"
    "             connection, 00 when not.\n"
    "TCP keeps no message boundaries: a header split over reads is gathered (a part\n"
    "waits up to 250 ms for the rest; a lone A8 ending a read, mostly a frame's\n"
    "check byte, goes on at once), and bytes without a header from a tool continue\n"
    "its last data message, so a long payload arrives whole. On UDP every datagram\n"
    "holds whole messages; answers and data go back as datagrams.\n"
    "\n"
    "Limits: a client that does not read is closed when 256 KiB wait for it; a\n"
    "connection that sends 256 KiB without a valid message, or no valid message for\n"
    "--idle-timeout seconds, is closed; at the descriptor limit (or\n"
    "--max-connections) new connections wait in the kernel's queue.\n"
    "\n"
    "Security: the protocol has no credentials. Anyone who can reach the relay can\n"
    "address any registered device and register any ID; --tool-networks limits who\n"
    "may send data messages, --devices which IDs may register.\n"
    "\n"
    "Cluster: with --cluster redis://HOST:PORT nodes share their devices through\n"
    "Redis: a device directory (a key per device naming its node, living for the\n"
    "idle timeout and refreshed by heartbeats) and a channel per node for data and\n"
    "answers that cross nodes. Without Redis a node serves its own devices, counts\n"
    "other nodes' devices as offline and retries (1 s doubling to 30 s).\n"
    "\n"
    "Log: a line per connect, register, takeover, refusal and close on stderr.\n"
    "Output: the TCP port bound, then with --metrics \"metrics ADDR:PORT\".\n"
    "\n"
    "Example:\n"
    "  dtu-relay &\n"
    "  dtu-sim --relay 127.0.0.1:64251 --id 05597955001 &\n"
    "  dtuctl --relay 127.0.0.1:64251 --target 05597955001 read";

// Every bad option ends the process with exit code 3, kept apart from 4, which means the options
// were fine but the server could not bind.
int fail(const std::string &text)
{
    std::fprintf(stderr, "dtu-relay: %s (see --help)\n", text.c_str());
    return 3;
}

// Accepts any unsigned decimal from 0 up to max, so zero passes here; callers that need at least
// one test n == 0 themselves, as --threads and --idle-timeout do.
bool positive(const QString &text, unsigned long max, unsigned long &value)
{
    bool ok = false;
    // value is overwritten even when the text is not a number, so callers must act only on the
    // returned flag.
    value = text.toULong(&ok);
    return ok && value <= max;
}
} // namespace

// Reads and checks every option into RelayOptions, stopping at the first bad one, then binds,
// prints the bound port and runs the relay until it stops.
int main(int argc, char **argv)
{
    // Qt only reads the command line here; the relay runs on its own event loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dtu-relay"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DTU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    // Options given a default text always yield a value, so port, listen, threads, idle-timeout
    // and max-connections are checked even when absent from the command line.
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP (and UDP) port to listen on (default 64251; 0 picks a free one)."), QStringLiteral("n"), QStringLiteral("64251"));
    const QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1; :: or 0.0.0.0 for every interface)."), QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption udp(QStringLiteral("udp"), QStringLiteral("Serve UDP on the same address and port as well."));
    const QCommandLineOption threads(QStringLiteral("threads"), QStringLiteral("Event loops to run, one thread each (default 1)."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption toolNetworks(QStringLiteral("tool-networks"), QStringLiteral("Only these sources may send data messages, e.g. 10.0.0.0/8,2001:db8::/32 (default: any)."), QStringLiteral("cidr,..."));
    const QCommandLineOption devices(QStringLiteral("devices"), QStringLiteral("Only the device IDs in this file (one a line, # comments) may register."), QStringLiteral("file"));
    const QCommandLineOption metrics(QStringLiteral("metrics"), QStringLiteral("Serve counters in Prometheus text format over HTTP at ADDR:PORT."), QStringLiteral("addr:port"));
    const QCommandLineOption idle(QStringLiteral("idle-timeout"), QStringLiteral("Close a connection after this many seconds without a valid message (default 90: three 30 s heartbeat periods)."), QStringLiteral("seconds"), QStringLiteral("90"));
    const QCommandLineOption maxConnections(QStringLiteral("max-connections"), QStringLiteral("Accept no more connections than this (default: as many as descriptors allow)."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Also log every dropped data message."));
    const QCommandLineOption cluster(QStringLiteral("cluster"), QStringLiteral("Join the relay nodes that share this Redis: redis://HOST:PORT."), QStringLiteral("url"));
    const QCommandLineOption node(QStringLiteral("node"), QStringLiteral("This node's name in the cluster, unique (default: host name and port)."), QStringLiteral("name"));
    parser.addOptions({port, listen, udp, threads, toolNetworks, devices, metrics, idle, maxConnections, verbose, cluster, node});
    // Handles --help and --version and rejects unknown options itself, exiting before any of the
    // checks below.
    parser.process(app);

    RelayOptions options;
    unsigned long n = 0;
    // Port 0 passes the check on purpose: the server then binds a free port and the printed first
    // line reports it.
    if (!positive(parser.value(port), 65535, n))
        return fail("bad --port");
    // The narrowing cast keeps the value because it was bounded at 65535 just above.
    options.port = static_cast<unsigned short>(n);
    asio::error_code ec;
    // The error_code overload reports bad text through ec instead of throwing; only a literal IPv4
    // or IPv6 address is accepted, not a host name.
    options.listen = asio::ip::make_address(parser.value(listen).toStdString(), ec);
    if (ec)
        return fail("bad --listen address");
    options.udp = parser.isSet(udp);
    // Both ends are enforced: "0" fails on n == 0 and, for example, "300" fails on the 256 bound.
    if (!positive(parser.value(threads), 256, n) || n == 0)
        return fail("--threads takes 1 to 256");
    options.threads = int(n);
    if (!positive(parser.value(idle), 86400, n) || n == 0)
        return fail("--idle-timeout takes 1 to 86400 seconds");
    options.idleSeconds = int(n);
    // Zero is allowed here; by the option's help text it means no limit beyond the descriptor
    // limit.
    if (!positive(parser.value(maxConnections), 100000000, n))
        return fail("bad --max-connections");
    options.maxConnections = n;
    options.verbose = parser.isSet(verbose);
    std::string error;
    // Left unset, no network filter is parsed, which the option's help describes as any source
    // being allowed.
    if (parser.isSet(toolNetworks) && !ParseToolNetworks(parser.value(toolNetworks).toStdString(), options, error))
        return fail(error);
    if (parser.isSet(devices) && !ReadDeviceList(parser.value(devices).toStdString(), options, error))
        return fail(error);
    if (parser.isSet(metrics)) {
        asio::ip::tcp::endpoint at;
        if (!ParseEndpoint(parser.value(metrics).toStdString(), at))
            return fail("--metrics takes ADDR:PORT");
        options.metrics = at;
    }

    // The node name travels in a single length byte of the cluster's data messages, so the
    // 200-character bound keeps it well below 256.
    if (parser.isSet(cluster)) {
        ClusterOptions clusterOptions;
        if (!ParseClusterAddress(parser.value(cluster).toStdString(), clusterOptions, error))
            return fail(error);
        clusterOptions.node = parser.value(node).toStdString();
        if (clusterOptions.node.size() > 200)
            return fail("--node: a name of at most 200 characters");
        options.cluster = clusterOptions;
    } else if (parser.isSet(node)) {
        return fail("--node goes with --cluster");
    }

    RelayServer server(std::move(options));
    if (!server.listen(error)) {
        std::fprintf(stderr, "dtu-relay: %s\n", error.c_str());
        return 4;
    }
    // The port actually bound, first line of the output (useful with --port 0).
    std::printf("%u\n", unsigned(server.port()));
    // Printed only when --metrics was set, as the second line, so scripts can read both endpoints
    // from stdout in order.
    if (const auto at = server.metricsEndpoint())
        std::printf("metrics %s\n", EndpointText(at->address(), at->port()).c_str());
    // stdout is block-buffered when it is a pipe; without this flush a parent process waiting for
    // the port would see nothing while run() blocks.
    std::fflush(stdout);
    server.run();
    return 0;
}
