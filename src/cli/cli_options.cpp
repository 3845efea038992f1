#include "cli/cli_options.h"
#include "links/line_settings.h"
#include <QCommandLineParser>
#include <cmath>

namespace {
const QStringList Commands = {QStringLiteral("search"), QStringLiteral("read"), QStringLiteral("set"),
                              QStringLiteral("restart"), QStringLiteral("factory"), QStringLiteral("mode")};

struct Parser {
    QCommandLineParser p;
    QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Serial device of the DTU (bound to COM1)."), QStringLiteral("path")};
    QCommandLineOption baud{QStringLiteral("baud"), QStringLiteral("Baud rate, one of 300 ... 921600 (default 115200)."), QStringLiteral("rate")};
    QCommandLineOption smsModem{QStringLiteral("sms-modem"), QStringLiteral("The device is an SMS modem (search with ten 0xBB, read its own pages).")};
    QCommandLineOption timeout{QStringLiteral("timeout"), QStringLiteral("Seconds to wait for the answer (default 10)."), QStringLiteral("seconds")};
    QCommandLineOption factory{QStringLiteral("factory"), QStringLiteral("Print the version texts whole (factory variant).")};
    QCommandLineOption verbose{QStringLiteral("verbose"), QStringLiteral("Show status texts, messages and frames on stderr.")};
    QCommandLineOption page{QStringLiteral("page"), QStringLiteral("set: write this page selector (1-19, 99 = the first three pages) instead of the pages that hold the names."), QStringLiteral("N")};
    QCommandLineOption password{QStringLiteral("password"), QStringLiteral("factory: the password the tool asks for before a factory restore."), QStringLiteral("P")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};

    Parser()
    {
        p.setApplicationDescription(QStringLiteral("Configures a DTU from the terminal."));
        p.addOptions({port, baud, smsModem, timeout, factory, verbose, page, help, version});
        p.addOption(password);
        p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("search, read, set, restart, factory or mode"));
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
    if (parser.p.isSet(parser.password))
        o.password = parser.p.value(parser.password);

    const QStringList positional = parser.p.positionalArguments();
    if (positional.isEmpty()) {
        o.error = QStringLiteral("no command given (see --help)");
        return o;
    }
    o.command = positional.first();
    if (o.command == QLatin1String("set")) {
        o.assignments = positional.mid(1);
        if (o.assignments.isEmpty()) {
            o.error = QStringLiteral("set needs at least one Name=value (see --help)");
            return o;
        }
        for (const QString &a : o.assignments)
            if (a.indexOf(QLatin1Char('=')) < 1) {
                o.error = QStringLiteral("\"%1\" is not Name=value").arg(a);
                return o;
            }
        if (parser.p.isSet(parser.page)) {
            bool ok = false;
            o.pageSelector = parser.p.value(parser.page).toInt(&ok);
            if (!ok || ((o.pageSelector < 1 || o.pageSelector > 19) && o.pageSelector != 99)) {
                o.error = QStringLiteral("--page %1 is not a page selector (1-19 or 99)").arg(parser.p.value(parser.page));
                return o;
            }
        }
    } else if (o.command == QLatin1String("mode")) {
        o.mode = positional.value(1);
        if (positional.size() != 2 || (o.mode != QLatin1String("config") && o.mode != QLatin1String("work"))) {
            o.error = QStringLiteral("mode needs config or work (see --help)");
            return o;
        }
    } else if (positional.size() != 1) {
        o.error = QStringLiteral("one command at a time (see --help)");
        return o;
    }
    if (!Commands.contains(o.command)) {
        o.error = QStringLiteral("unknown command \"%1\" (see --help)").arg(o.command);
        return o;
    }
    if (o.command == QLatin1String("factory") && !o.password) {
        o.error = QStringLiteral("factory needs --password P");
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
        "  set      Read the device first (as read does), put each Name=value into its\n"
        "           field (texts as given; lists by item index, -1 for none; check boxes\n"
        "           0 or 1), run the page's checks and write every page that holds one\n"
        "           of the names, or with --page N that page selector only (99: the\n"
        "           local, APN/server and serial pages in one write), one after the\n"
        "           other, each after the device confirmed the one before. A check or a\n"
        "           value the page cannot carry prints its message and exits 3; a\n"
        "           refused write (7B 93) exits 2. The device is not restarted.\n"
        "           DTU pages only (not with --sms-modem).\n"
        "           Example: dtuctl --port /dev/ttyUSB0 set Edit16=internet\n"
        "  restart  Send the restart 7B 9A 00 00 7C (with --sms-modem the SMS modem's\n"
        "           restart) and wait for the device's confirmation, 7B 92 (an SMS\n"
        "           modem: 7B 9B); a restarted device leaves configuration mode.\n"
        "  factory  With --password P: restore the factory parameters (7B 95 00 00 7C)\n"
        "           and wait for the confirmation 7B 92. A wrong password sends\n"
        "           nothing and exits 3.\n"
        "  mode config|work\n"
        "           Switch the device to configuration or work mode (7B 99 00 01 m 7C)\n"
        "           and wait for its answer 7B 99; exits 2 when it names the other mode.\n"
        "\nExit codes:\n"
        "  0  done\n"
        "  1  no answer in time\n"
        "  2  refused by the device\n"
        "  3  invalid input (arguments or values)\n"
        "  4  link failure (the port could not be opened or written; the reason is on stderr)\n");
}
