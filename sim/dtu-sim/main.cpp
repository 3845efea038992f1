// dtu-sim: a simulated DTU or SMS modem on a serial line. It opens a
// pseudo-terminal pair and prints the path of the tool's end (or serves an
// existing port), answers the search and drops what it does not understand.
#include "device_state.h"
#include "port_transport.h"
#include "pty_transport.h"
#include "request_handler.h"
#include "links/line_settings.h"
#include "platform/text_codec.h"
#include "platform/unix_signals.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

namespace {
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
    "modem (ten 0xBB) instead. Other bytes are ignored. It runs until interrupted.";

void fail(const QString &message)
{
    std::fprintf(stderr, "dtu-sim: %s\n", message.toLocal8Bit().constData());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dtu-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DTU_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    parser.addHelpOption();
    parser.addVersionOption();
    const DeviceState defaults;
    const QCommandLineOption hardware(QStringLiteral("hardware"), QStringLiteral("Hardware version text (default \"%1\").").arg(defaults.hardware), QStringLiteral("text"), defaults.hardware);
    const QCommandLineOption software(QStringLiteral("software"), QStringLiteral("Software version text (default \"%1\").").arg(defaults.software), QStringLiteral("text"), defaults.software);
    const QCommandLineOption smsModem(QStringLiteral("sms-modem"), QStringLiteral("Be an SMS modem: answer ten 0xBB instead of ten 0xAA."));
    const QCommandLineOption link(QStringLiteral("link"), QStringLiteral("Also make a symbolic link <path> to the tool's end of the pseudo-terminal."), QStringLiteral("path"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Serve this existing serial port instead of a pseudo-terminal."), QStringLiteral("path"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Baud rate for --port (default 115200)."), QStringLiteral("rate"), QStringLiteral("115200"));
    const QCommandLineOption codePage(QStringLiteral("code-page"), QStringLiteral("8-bit encoding of the version texts (default GBK)."), QStringLiteral("name"), QStringLiteral("GBK"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log received and sent bytes on stderr."));
    parser.addOptions({hardware, software, smsModem, link, port, baud, codePage, verbose});
    parser.process(app);

    if (!parser.positionalArguments().isEmpty()) {
        fail(QStringLiteral("unexpected argument %1 (see --help)").arg(parser.positionalArguments().first()));
        return 3;
    }
    if (!TextCodec::setCodePage(parser.value(codePage).toLatin1())) {
        fail(QStringLiteral("unknown code page %1").arg(parser.value(codePage)));
        return 3;
    }
    bool rateOk = false;
    const qint32 rate = parser.value(baud).toInt(&rateOk);
    if (!rateOk || Line::BaudIndexOfRate(rate) < 0) {
        fail(QStringLiteral("baud rate %1 is not one of the tool's rates").arg(parser.value(baud)));
        return 3;
    }
    if (parser.isSet(port) && parser.isSet(link)) {
        fail(QStringLiteral("--link makes a link to a pseudo-terminal; it does not go with --port"));
        return 3;
    }

    DeviceState state;
    state.smsModem = parser.isSet(smsModem);
    state.hardware = parser.value(hardware);
    state.software = parser.value(software);

    std::unique_ptr<Transport> transport;
    QString error;
    if (parser.isSet(port)) {
        auto serial = std::make_unique<PortTransport>();
        if (!serial->open(parser.value(port), rate, &error)) {
            fail(error);
            return 4;
        }
        std::printf("%s\n", parser.value(port).toLocal8Bit().constData());
        transport = std::move(serial);
    } else {
        auto pty = std::make_unique<PtyTransport>();
        if (!pty->open(&error) || (parser.isSet(link) && !pty->makeLink(parser.value(link), &error))) {
            fail(error);
            return 4;
        }
        std::printf("%s\n", pty->slavePath().toLocal8Bit().constData());
        transport = std::move(pty);
    }
    std::fflush(stdout);

    RequestHandler handler(*transport, state, parser.isSet(verbose));
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &app, [] { QCoreApplication::quit(); });
    return app.exec();
}
