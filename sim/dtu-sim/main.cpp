// dtu-sim: a simulated DTU or SMS modem on a serial line. It opens a
// pseudo-terminal pair and prints the path of the tool's end (or serves an
// existing port), answers the search and the parameter reads from the block it
// holds, and drops what it does not understand.
#include "platform/whole_file.h"
#include "device_state.h"
#include "factory_parameters.h"
#include "port_transport.h"
#include "pty_transport.h"
#include "request_handler.h"
#include "network_device.h"
#include "links/line_settings.h"
#include "platform/text_codec.h"
#include "platform/unix_signals.h"
#include "protocol/comm_fun.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

namespace {
// Shown by --help as the application description; it states the serial, SMS and network behaviour
// that main sets up.
const char *Description =
    "A simulated DTU (or SMS modem) for DTU Setting and dtuctl.\n"
    "\n"
    "Without --port it creates a pseudo-terminal pair and prints the path of the\n"
    "tool's end on the first line of its output; bind a port number to it in\n"
    "Config.ini ([Ports] COM1=/dev/pts/N) or pass it to dtuctl --port. With --link\n"
    "it also makes a symbolic link with a fixed name to that end, e.g.\n"
    "  dtu-sim --link /tmp/dtu-sim-tty &\n"
    "  dtuctl --port /tmp/dtu-sim-tty search\n"
    "\n"
    "It answers the search of a DTU (ten 0xAA) with 7B 90 length text 7C, the text\n"
    "being \"hardware,software\"; with --sms-modem it answers the search of an SMS\n"
    "modem (ten 0xBB) instead.\n"
    "\n"
    "It holds a parameter block and answers the read 7B 94 00 00 7C with all of it\n"
    "in 7B 91 length block 7C. A read that names identifiers (7B 94 00 11 83 50..5F\n"
    "7C, 7B 94 00 10 60..6F 7C) is answered with the items held under those\n"
    "identifiers only, in the order asked. It answers reads at any time, as a device\n"
    "in configuration mode does; no search is needed first. A DTU holds one value for\n"
    "every identifier of the tool's page writes (0x50-0x5F, 0x60-0x67 and 0x70 with\n"
    "their MQTT and HTTP meaning); an SMS modem holds the items of its own pages.\n"
    "--print-items shows the block as hex; --items FILE replaces it with the block in\n"
    "FILE, written as hex digits (blanks and line breaks ignored, # starts a comment),\n"
    "sent exactly as written, malformed items included, e.g.\n"
    "  04 0B 3035353937393535303031   # 0x04 device ID, 11 bytes\n"
    "  0C 01 09                       # 0x0C debug output, an index out of range\n"
    "\n"
    "It answers the restart 7B 9A 00 00 7C with 7B 92 00 00 7C (an SMS modem with\n"
    "7B 9B 00 00 7C) and then runs in work mode; the factory restore 7B 95 00 00 7C\n"
    "brings back the factory parameters (whatever --items gave) and is answered\n"
    "7B 92 00 00 7C; the mode switch 7B 99 00 01 m 7C (m 00 configuration, 01 work)\n"
    "is answered 7B 99 00 m 7C. In work mode it answers only the search, which\n"
    "brings it back to configuration mode, and the mode switch.\n"
    "\n"
    "It takes a parameter write 7B 91 length block 7C item by item (each item\n"
    "replaces the one held under its identifier, or is added) and answers\n"
    "7B 92 00 00 7C; later reads return what was written. With --refuse-writes, or\n"
    "for a block whose last item runs past its end, it keeps its parameters and\n"
    "answers 7B 93 00 00 7C. With --forget-writes it answers 7B 92 00 00 7C but keeps\n"
    "its parameters as they were (a device that does not store what it confirms).\n"
    "\n"
    "An SMS modem in work mode (after a restart, or from the start with\n"
    "--work-mode) takes SMS frames 7B head number length(2) content 7D, prints\n"
    "\"SMS to NUMBER: TEXT\" for each and answers 7B head number 00 01 status 7D,\n"
    "status 01 sent or, with --sms-fail, 02 failed. The head byte is the number\n"
    "length, or data type code x 64 + length (1 HEX, 2 ASCII, 3 UCS2). Bytes that\n"
    "start no frame are printed as a type B message. A mode switch still works in\n"
    "work mode (it is taken once the line has been quiet).\n"
    "\n"
    "On the network paths (--wifi-port, --relay; no serial line then) it takes\n"
    "addressed frames A8 81 ID zone code flag ... check and answers with its own\n"
    "--id and --zone: 0x80 read -> 0x81 length block, 0x81 write -> 0xA0 (0xA1\n"
    "refused), 0x9A restart and 0x82 factory restore -> 0xA0, 0x04 set outputs ->\n"
    "0x05 pin5 pin8, 0x06 read IO -> 0x07 pin6 pin10 (the inputs of --inputs).\n"
    "--wifi-port N serves a WiFi access point: a TCP server on 127.0.0.1:N (0 picks\n"
    "a free port; the port is the first line of the output). --relay HOST:PORT\n"
    "connects to a relay server, registers with a heartbeat (A8 80 ID zone 02 00\n"
    "check) at once and every 20 s, and answers the frames the relay forwards, e.g.\n"
    "  dtu-relay & dtu-sim --relay 127.0.0.1:64251 --id 05597955001 &\n"
    "\n"
    "Other bytes are ignored. It runs until interrupted.";

// The block as hex, one item a line: what --items reads back.
QByteArray ItemLines(const QByteArray &block)
{
    QByteArray out;
    qsizetype pos = 0;
    while (pos < block.size()) {
        // An item spans its identifier, its length byte and its value. A lone last byte with no
        // length counts as 2, so the loop always advances and ends. For 04 0B and eleven bytes,
        // the line holds 13 bytes and the next item starts at 13.
        const qsizetype size = 2 + (pos + 1 < block.size() ? quint8(block.at(pos + 1)) : 0);
        // mid stops at the end of the block, so a last item whose value runs past it is printed as
        // far as it goes.
        out += TCommFun::BytesToHex(block.mid(pos, size), true).trimmed() + '\n';
        pos += size;
    }
    return out;
}

void fail(const QString &message)
{
    // Messages go to stderr, so stdout carries only the path, port or relay line and printed
    // items.
    std::fprintf(stderr, "dtu-sim: %s\n", message.toLocal8Bit().constData());
}
} // namespace

// Exits with 3 for bad arguments or input files, and with 4 when the serial port, pseudo-terminal
// or WiFi server cannot be set up, a bad --wifi-port value included. It exits with 0 after
// --print-items and otherwise with the event loop's result.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dtu-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DTU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    // A default DeviceState supplies the version texts shown as defaults in --help, so the help
    // and the state agree.
    const DeviceState defaults;
    const QCommandLineOption hardware(QStringLiteral("hardware"), QStringLiteral("Hardware version text (default \"%1\").").arg(defaults.hardware), QStringLiteral("text"), defaults.hardware);
    const QCommandLineOption software(QStringLiteral("software"), QStringLiteral("Software version text (default \"%1\").").arg(defaults.software), QStringLiteral("text"), defaults.software);
    const QCommandLineOption smsModem(QStringLiteral("sms-modem"), QStringLiteral("Be an SMS modem: answer ten 0xBB instead of ten 0xAA."));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Also make a symbolic link <path> to the tool's end of the pseudo-terminal."), QStringLiteral("path"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Serve this existing serial port instead of a pseudo-terminal."), QStringLiteral("path"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Baud rate for --port (default 115200)."), QStringLiteral("rate"), QStringLiteral("115200"));
    const QCommandLineOption codePage(QStringLiteral("code-page"), QStringLiteral("8-bit encoding of the version texts and factory parameters (default GBK)."), QStringLiteral("name"), QStringLiteral("GBK"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log received and sent bytes on stderr."));
    const QCommandLineOption items(QStringLiteral("items"), QStringLiteral("Hold the parameter block written as hex in <file> instead of the factory one."), QStringLiteral("file"));
    const QCommandLineOption printItems(QStringLiteral("print-items"), QStringLiteral("Print the parameter block held, as hex, one item a line, and exit."));
    const QCommandLineOption refuseWrites(QStringLiteral("refuse-writes"), QStringLiteral("Refuse every parameter write (answer 7B 93 00 00 7C)."));
    parser.addOption(refuseWrites);
    const QCommandLineOption forgetWrites(QStringLiteral("forget-writes"), QStringLiteral("Confirm every parameter write (7B 92 00 00 7C) but keep the parameters as they were."));
    parser.addOption(forgetWrites);
    const QCommandLineOption wifiPort(QStringLiteral("wifi-port"), QStringLiteral("Serve the WiFi path: a TCP server on 127.0.0.1:<n>."), QStringLiteral("n"));
    const QCommandLineOption relay(QStringLiteral("relay"), QStringLiteral("Serve the internet path: a client of the relay server at <host:port>."), QStringLiteral("host:port"));
    const QCommandLineOption deviceId(QStringLiteral("id"), QStringLiteral("Device ID on the network paths, 11 digits (default 00000000000)."), QStringLiteral("id"), QStringLiteral("00000000000"));
    const QCommandLineOption zone(QStringLiteral("zone"), QStringLiteral("Area code on the network paths, 4 digits (default 0000)."), QStringLiteral("zone"), QStringLiteral("0000"));
    const QCommandLineOption inputs(QStringLiteral("inputs"), QStringLiteral("Input levels of pins 6 and 10, two digits 0/1 (default 10)."), QStringLiteral("levels"), QStringLiteral("10"));
    parser.addOptions({wifiPort, relay, deviceId, zone, inputs});
    const QCommandLineOption smsFail(QStringLiteral("sms-fail"), QStringLiteral("An SMS modem answers every SMS frame with status 2 (send failed)."));
    const QCommandLineOption workMode(QStringLiteral("work-mode"), QStringLiteral("Start in work mode instead of configuration mode."));
    parser.addOptions({smsFail, workMode});
    const QCommandLineOption splitReplies(QStringLiteral("split-replies"), QStringLiteral("Send each reply in two halves, <ms> apart."), QStringLiteral("ms"));
    const QCommandLineOption cutReplies(QStringLiteral("cut-replies"), QStringLiteral("Send only the first half of each reply (a device that stops mid-reply)."));
    const QCommandLineOption paced(QStringLiteral("paced"), QStringLiteral("Put replies out at the --baud rate, ten bits a byte, as a real serial line does."));
    parser.addOptions({splitReplies, cutReplies, paced});
    parser.addOptions({hardware, software, smsModem, link, port, baud, codePage, verbose, items, printItems});
    // process exits on its own for --help, --version and unknown options.
    parser.process(app);

    // No positional arguments are taken; the first one is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("unexpected argument %1 (see --help)").arg(parser.positionalArguments().first()));
        return 3;
    }
    // The code page is set before the factory block is built, since text values are encoded
    // through it.
    if (!TextCodec::setCodePage(parser.value(codePage).toLatin1())) {
        fail(QStringLiteral("unknown code page %1").arg(parser.value(codePage)));
        return 3;
    }
    bool rateOk = false;
    const qint32 rate = parser.value(baud).toInt(&rateOk);
    // The rate is checked even without --port, because --paced paces replies at it.
    if (!rateOk || Line::BaudIndexOfRate(rate) < 0) {
        fail(QStringLiteral("baud rate %1 is not one of the tool's rates").arg(parser.value(baud)));
        return 3;
    }
    QString error;
    // --link names the pseudo-terminal's end, so with --port there would be nothing to link.
    if (parser.isSet(port) && parser.isSet(link)) {
        fail(QStringLiteral("--link makes a link to a pseudo-terminal; it does not go with --port"));
        return 3;
    }

    DeviceState state;
    state.smsModem = parser.isSet(smsModem);
    state.refuseWrites = parser.isSet(refuseWrites);
    state.forgetWrites = parser.isSet(forgetWrites);
    state.failSms = parser.isSet(smsFail);
    // --work-mode starts the device outside configuration mode, as it is after a restart.
    state.configurationMode = !parser.isSet(workMode);
    state.replyShape.cut = parser.isSet(cutReplies);
    if (parser.isSet(paced))
        state.replyShape.lineBaud = rate;
    if (parser.isSet(splitReplies)) {
        bool msOk = false;
        state.replyShape.splitPauseMs = parser.value(splitReplies).toInt(&msOk);
        // Zero is accepted; a negative or non-numeric pause is refused.
        if (!msOk || state.replyShape.splitPauseMs < 0) {
            fail(QStringLiteral("--split-replies takes milliseconds"));
            return 3;
        }
    }
    // Without --hardware or --software these are DeviceState's own texts, through the option
    // defaults.
    state.hardware = parser.value(hardware);
    state.software = parser.value(software);
    QByteArray block;
    if (parser.isSet(items)) {
        const QString path = parser.value(items);
        // 1 << 20 is 1048576 bytes, the largest items file that is read.
        constexpr qint64 MaxItemsBytes = 1 << 20;
        const WholeFile::Contents file = WholeFile::Read(path, MaxItemsBytes);
        if (!file.ok()) {
            fail(QStringLiteral("cannot read %1: %2").arg(path, WholeFile::Reason(file, MaxItemsBytes, false)));
            return 3;
        }
        // On failure, error holds the reason, and it is reported after the file's path.
        if (!ParseItemsText(file.bytes, &block, &error)) {
            fail(QStringLiteral("%1: %2").arg(path, error));
            return 3;
        }
    } else {
        // The factory builders return an empty block and set error when they fail, so error, not
        // the block, is tested.
        block = state.smsModem ? FactorySmsModemBlock(&error) : FactoryDtuBlock(&error);
        if (!error.isEmpty()) {
            fail(error);
            return 3;
        }
    }
    // Only the block held at start comes from --items; a later factory restore rebuilds the
    // factory set instead.
    state.parameters = ParameterStore(block);
    if (parser.isSet(printItems)) {
        // Printed before any port or server is opened, so --print-items never touches a serial
        // line or the network.
        std::printf("%s", ItemLines(block).constData());
        return 0;
    }

    // With --wifi-port or --relay, no serial port or pseudo-terminal is opened.
    if (parser.isSet(wifiPort) || parser.isSet(relay)) {
        NetworkDeviceState net;
        net.id = parser.value(deviceId).toLatin1();
        net.zone = parser.value(zone).toLatin1();
        const QString levels = parser.value(inputs);
        // Exactly two characters, each 0 or 1; for 10, inputs[0] becomes 1 and inputs[1] becomes
        // 0.
        if (levels.size() != 2 || !QStringLiteral("01").contains(levels.at(0)) || !QStringLiteral("01").contains(levels.at(1))) {
            fail(QStringLiteral("--inputs takes two digits 0 or 1, e.g. 10"));
            return 3;
        }
        // digitValue turns '0' or '1' into 0 or 1.
        net.inputs[0] = quint8(levels.at(0).digitValue());
        net.inputs[1] = quint8(levels.at(1).digitValue());
        // Both objects are built even when only one path is asked for, and both work on the same
        // state and network identity.
        WiFiDeviceServer wifi(state, net, parser.isSet(verbose));
        RelayDeviceClient relayClient(state, net, parser.isSet(verbose));
        if (parser.isSet(wifiPort)) {
            bool portOk = false;
            const uint n = parser.value(wifiPort).toUInt(&portOk);
            // n is checked against 65535 before the quint16 cast, so a larger number cannot wrap
            // to another port; 0 is let through and picks a free port.
            if (!portOk || n > 65535 || !wifi.listen(quint16(n), &error)) {
                // The listen error is shown only when the number itself was valid.
                fail(portOk && n <= 65535 ? error : QStringLiteral("bad --wifi-port"));
                return 4;
            }
            // The listening port is printed rather than the one asked for, so --wifi-port 0
            // reports the port chosen.
            std::printf("%u\n", unsigned(wifi.port()));
        }
        if (parser.isSet(relay)) {
            const QString hostPort = parser.value(relay);
            const int colon = int(hostPort.lastIndexOf(QLatin1Char(':')));
            bool portOk = false;
            const uint n = colon > 0 ? hostPort.mid(colon + 1).toUInt(&portOk) : 0;
            if (!portOk || n == 0 || n > 65535) {
                fail(QStringLiteral("--relay takes HOST:PORT"));
                return 3;
            }
            relayClient.start(hostPort.left(colon), quint16(n));
            // The line names the device ID taken from --id.
            std::printf("relay %s\n", net.id.constData());
        }
        // stdout is flushed so a reader of the pipe sees the port or relay line while the
        // simulator keeps running.
        std::fflush(stdout);
        UnixSignals networkSignals;
        // A termination signal quits the event loop, so exec returns and the objects on main's
        // stack are destroyed in order.
        QObject::connect(&networkSignals, &UnixSignals::terminationRequested, &app, [] { QCoreApplication::quit(); });
        return app.exec();
    }

    std::unique_ptr<Transport> transport;
    if (parser.isSet(port)) {
        auto serial = std::make_unique<PortTransport>();
        if (!serial->open(parser.value(port), rate, &error)) {
            fail(error);
            return 4;
        }
        // The port path is printed as well, so the first output line names the tool's end on both
        // serial paths.
        std::printf("%s\n", parser.value(port).toLocal8Bit().constData());
        transport = std::move(serial);
    } else {
        auto pty = std::make_unique<PtyTransport>();
        // makeLink runs only with --link and only after the pseudo-terminal opened; either failure
        // leaves its reason in error.
        if (!pty->open(&error) || (parser.isSet(link) && !pty->makeLink(parser.value(link), &error))) {
            fail(error);
            return 4;
        }
        std::printf("%s\n", pty->slavePath().toLocal8Bit().constData());
        transport = std::move(pty);
    }
    std::fflush(stdout);

    // The handler refers to the transport and the state, which are declared before it and so are
    // destroyed after it.
    RequestHandler handler(*transport, state, parser.isSet(verbose));
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &app, [] { QCoreApplication::quit(); });
    return app.exec();
}
