#include "cli/cli_options.h"
#include "links/line_settings.h"
#include <QCommandLineParser>
#include <cmath>

namespace {
const QStringList Commands = {QStringLiteral("search"), QStringLiteral("read")};

struct Parser {
    QCommandLineParser p;
    QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Serial device of the DTU (bound to COM1)."), QStringLiteral("path")};
    QCommandLineOption baud{QStringLiteral("baud"), QStringLiteral("Baud rate, one of 300 ... 921600 (default 115200)."), QStringLiteral("rate")};
    QCommandLineOption smsModem{QStringLiteral("sms-modem"), QStringLiteral("The device is an SMS modem (search with ten 0xBB, read its own pages).")};
    QCommandLineOption timeout{QStringLiteral("timeout"), QStringLiteral("Seconds to wait for the answer (default 10)."), QStringLiteral("seconds")};
    QCommandLineOption factory{QStringLiteral("factory"), QStringLiteral("Print the version texts whole (factory variant).")};
    QCommandLineOption verbose{QStringLiteral("verbose"), QStringLiteral("Show status texts, messages and frames on stderr.")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};

    Parser()
    {
        p.setApplicationDescription(QStringLiteral("Configures a DTU from the terminal."));
        p.addOptions({port, baud, smsModem, timeout, factory, verbose, help, version});
        p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("search or read"));
    }
};
} // namespace

CliOptions ParseCli(const QStringList &arguments)
{
    CliOptions o;
    Parser parser;
    if (!parser.p.parse(arguments)) {
        o.error = parser.p.errorText();
        return o;
    }
    o.help = parser.p.isSet(parser.help);
    o.version = parser.p.isSet(parser.version);
    if (o.help || o.version)
        return o;
    o.smsModem = parser.p.isSet(parser.smsModem);
    o.factory = parser.p.isSet(parser.factory);
    o.verbose = parser.p.isSet(parser.verbose);
    o.port = parser.p.value(parser.port);

    const QStringList positional = parser.p.positionalArguments();
    if (positional.size() != 1) {
        o.error = positional.isEmpty() ? QStringLiteral("no command given (see --help)")
                                       : QStringLiteral("one command at a time (see --help)");
        return o;
    }
    o.command = positional.first();
    if (!Commands.contains(o.command)) {
        o.error = QStringLiteral("unknown command \"%1\" (see --help)").arg(o.command);
        return o;
    }
    if (o.port.isEmpty()) {
        o.error = QStringLiteral("--port PATH is required");
        return o;
    }
    if (parser.p.isSet(parser.baud)) {
        bool ok = false;
        const int rate = parser.p.value(parser.baud).toInt(&ok);
        o.baudIndex = ok ? Line::BaudIndexOfRate(rate) : -1;
        if (o.baudIndex < 0) {
            o.error = QStringLiteral("--baud %1 is not one of 300, 600, 1200, 2400, 4800, 9600, 19200, "
                                     "38400, 57600, 115200, 230400, 460800, 921600").arg(parser.p.value(parser.baud));
            return o;
        }
    }
    if (parser.p.isSet(parser.timeout)) {
        bool ok = false;
        const double seconds = parser.p.value(parser.timeout).toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
            o.error = QStringLiteral("--timeout %1 is not a number of seconds between 0 and 86400").arg(parser.p.value(parser.timeout));
            return o;
        }
        o.timeoutMs = qMax(1, int(seconds * 1000));
    }
    return o;
}

QString CliHelp()
{
    Parser parser;
    return parser.p.helpText() + QStringLiteral(
        "\nCommands:\n"
        "  search   Send the search request every 300 ms until the device answers or the\n"
        "           time-out passes; then print \"Hardware: ...\" and \"Software: ...\".\n"
        "  read     Send the read request 7B 94 00 00 7C once and wait for the answer\n"
        "           (up to the time-out); then print every field of the DTU pages, or with\n"
        "           --sms-modem of the SMS-Modem pages, one \"Name=value\" line each in the\n"
        "           window's order: texts as UTF-8, choices as their item index (-1 for\n"
        "           none), check boxes 0 or 1. In a text, \\\\ stands for a backslash,\n"
        "           \\n and \\r for line breaks, \\t for a tab and \\xHH for other\n"
        "           control characters.\n"
        "           No search is needed first: a device in configuration mode answers a\n"
        "           read at any time. A device in work mode stays silent (exit 1); run\n"
        "           search first, which holds it in configuration mode.\n"
        "\nExit codes:\n"
        "  0  done\n"
        "  1  no answer in time\n"
        "  2  refused by the device\n"
        "  3  invalid input (arguments or values)\n"
        "  4  link failure (the port could not be opened or written; the reason is on stderr)\n");
}
