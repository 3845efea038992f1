/*
 * Turns dtuctl's arguments into a CliOptions and supplies the matching help text. A Parser bundles
 * a QCommandLineParser with every option, so ParseCli and CliHelp work from the same registered
 * set. ParseCli first reads the flags, then checks the command and its positional arguments, then
 * the rules between options, the choice of link, the baud rate and the time-out. It stops at the
 * first problem by setting error and returning the fields filled so far, so callers must test
 * error before using anything else. Help and version return before any of these checks.
 */
#include "cli/cli_options.h"
#include "links/line_settings.h"
#include <QCommandLineParser>
#include <algorithm>
#include <cmath>

namespace {
// The known commands, tested only after the per-command argument checks, so every branch below,
// including the ones for set, mode, save, load and sms, still passes through this test.
const QStringList Commands = {QStringLiteral("search"), QStringLiteral("read"), QStringLiteral("set"),
                              QStringLiteral("restart"), QStringLiteral("factory"), QStringLiteral("mode"),
                              QStringLiteral("save"), QStringLiteral("load"), QStringLiteral("sms")};

// Options are members so they live as long as the parser that is asked about them with isSet and
// value.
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
    QCommandLineOption smsTo{QStringLiteral("to"), QStringLiteral("sms: the target number."), QStringLiteral("NUMBER")};
    QCommandLineOption smsToFile{QStringLiteral("to-file"), QStringLiteral("sms: send to every number of FILE (one a line, blank lines skipped) in turn."), QStringLiteral("FILE")};
    QCommandLineOption smsType{QStringLiteral("type"), QStringLiteral("sms: data type ascii (default), hex or ucs2."), QStringLiteral("type")};
    QCommandLineOption relay{QStringLiteral("relay"), QStringLiteral("Reach the device through the relay server at HOST:PORT (with --target) instead of --port."), QStringLiteral("host:port")};
    QCommandLineOption target{QStringLiteral("target"), QStringLiteral("--relay: the device's ID, 11 digits."), QStringLiteral("ID")};
    QCommandLineOption localId{QStringLiteral("local-id"), QStringLiteral("--relay: this tool's own ID at the relay server (default 00000000000)."), QStringLiteral("ID")};
    QCommandLineOption wifi{QStringLiteral("wifi"), QStringLiteral("Reach the device over WiFi, at HOST:PORT, instead of --port."), QStringLiteral("host:port")};
    QCommandLineOption dryRun{QStringLiteral("dry-run"), QStringLiteral("set, load: read the device, print each field that would change (Name: old -> new) and the frames that would be sent; send nothing more.")};
    QCommandLineOption verify{QStringLiteral("verify"), QStringLiteral("set, load: read the device again after writing; exit 2 naming the fields it holds otherwise.")};
    QCommandLineOption nextId{QStringLiteral("next-id"), QStringLiteral("load: after writing, print the device ID that follows the one written.")};
    QCommandLineOption id{QStringLiteral("id"), QStringLiteral("load: write this device ID (11 digits) instead of the file's GPRSID."), QStringLiteral("ID")};
    // Registered as an ordinary option: ParseCli reads it with isSet and returns early, and
    // printing the help is left to the caller.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};

    // The order of the addOption calls is the order in which helpText lists the options.
    Parser()
    {
        p.setApplicationDescription(QStringLiteral("Configures a DTU from the terminal."));
        p.addOptions({port, baud, smsModem, timeout, factory, verbose, page, help, version});
        p.addOption(password);
        p.addOptions({relay, target, localId, wifi});
        p.addOptions({smsTo, smsToFile, smsType});
        p.addOptions({dryRun, verify, nextId, id});
        // Only one positional name is described, but ParseCli takes the further positional
        // arguments (assignments, mode, FILE, message words) from positionalArguments all the
        // same.
        p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("search, read, set, restart, factory, mode, save, load or sms"));
    }
};
} // namespace

CliOptions ParseCli(const QStringList &arguments)
{
    CliOptions o;
    Parser parser;
    // parse fails on an unknown option or an option missing its value; only error is filled then.
    if (!parser.p.parse(arguments)) {
        o.error = parser.p.errorText();
        return o;
    }
    // Returning here lets "dtuctl --help" or "--version" run with no command and no --port.
    o.help = parser.p.isSet(parser.help);
    o.version = parser.p.isSet(parser.version);
    if (o.help || o.version)
        return o;
    o.smsModem = parser.p.isSet(parser.smsModem);
    o.factory = parser.p.isSet(parser.factory);
    o.verbose = parser.p.isSet(parser.verbose);
    o.port = parser.p.value(parser.port);
    o.dryRun = parser.p.isSet(parser.dryRun);
    o.verify = parser.p.isSet(parser.verify);
    o.nextId = parser.p.isSet(parser.nextId);
    // id and password stay empty optionals when their option is absent, so a given but empty
    // --password "" still counts as present for the factory check below.
    if (parser.p.isSet(parser.id))
        o.id = parser.p.value(parser.id);
    if (parser.p.isSet(parser.password))
        o.password = parser.p.value(parser.password);

    const QStringList positional = parser.p.positionalArguments();
    // Options alone, for example "--port /dev/ttyUSB0", end here.
    if (positional.isEmpty()) {
        o.error = QStringLiteral("no command given (see --help)");
        return o;
    }
    o.command = positional.first();
    // For set, every positional argument after the command is one assignment.
    if (o.command == QLatin1String("set")) {
        o.assignments = positional.mid(1);
        if (o.assignments.isEmpty()) {
            o.error = QStringLiteral("set needs at least one Name=value (see --help)");
            return o;
        }
        // indexOf < 1 rejects both a missing '=' (-1) and an empty name ("=x" gives 0);
        // "Edit16=internet" gives 6 and passes, and "Edit16=" with an empty value passes too.
        for (const QString &a : o.assignments)
            if (a.indexOf(QLatin1Char('=')) < 1) {
                o.error = QStringLiteral("\"%1\" is not Name=value").arg(a);
                return o;
            }
        // --page is only parsed and checked for set; any other command ignores it.
        if (parser.p.isSet(parser.page)) {
            bool ok = false;
            o.pageSelector = parser.p.value(parser.page).toInt(&ok);
            // Accepts 1 to 19 and 99 alone, so 0, 20 or 98 fail; text that is not an integer fails
            // through ok.
            if (!ok || ((o.pageSelector < 1 || o.pageSelector > 19) && o.pageSelector != 99)) {
                o.error = QStringLiteral("--page %1 is not a page selector (1-19 or 99)").arg(parser.p.value(parser.page));
                return o;
            }
        }
    } else if (o.command == QLatin1String("mode")) {
        // value(1) yields an empty string when the argument is missing, so "mode" alone fails the
        // size test instead of reading past the list.
        o.mode = positional.value(1);
        if (positional.size() != 2 || (o.mode != QLatin1String("config") && o.mode != QLatin1String("work"))) {
            o.error = QStringLiteral("mode needs config or work (see --help)");
            return o;
        }
    } else if (o.command == QLatin1String("save") || o.command == QLatin1String("load")) {
        // isEmpty also catches an explicitly empty FILE argument such as "".
        o.file = positional.value(1);
        if (positional.size() != 2 || o.file.isEmpty()) {
            o.error = QStringLiteral("%1 needs one FILE (see --help)").arg(o.command);
            return o;
        }
    } else if (o.command == QLatin1String("sms")) {
        // The message words are joined with single blanks, so several words collapse their
        // spacing, while a quoted single argument keeps its own.
        o.smsText = positional.mid(1).join(QLatin1Char(' '));
        o.smsTo = parser.p.value(parser.smsTo);
        o.smsToFile = parser.p.value(parser.smsToFile);
        if (parser.p.isSet(parser.smsType))
            o.smsType = parser.p.value(parser.smsType).toLower();
        if (o.smsText.isEmpty()) {
            o.error = QStringLiteral("sms needs the message text (see --help)");
            return o;
        }
        // Equal emptiness means both are missing or both are given; exactly one of --to and
        // --to-file must be present.
        if (o.smsTo.isEmpty() == o.smsToFile.isEmpty()) {
            o.error = QStringLiteral("sms needs either --to NUMBER or --to-file FILE");
            return o;
        }
        // The type was lowercased, so "HEX" passes; without --type the struct's "ascii" default
        // remains.
        if (o.smsType != QLatin1String("ascii") && o.smsType != QLatin1String("hex") && o.smsType != QLatin1String("ucs2")) {
            o.error = QStringLiteral("--type %1 is not ascii, hex or ucs2").arg(parser.p.value(parser.smsType));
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
    // Only set and load write to the device, so only they take --dry-run and --verify.
    const bool writes = o.command == QLatin1String("set") || o.command == QLatin1String("load");
    if ((o.dryRun || o.verify) && !writes) {
        o.error = QStringLiteral("--dry-run and --verify go with set and load");
        return o;
    }
    if (o.dryRun && o.verify) {
        o.error = QStringLiteral("--dry-run writes nothing to verify: give one of the two");
        return o;
    }
    // o.id tests whether the optional holds a value, not whether the string is empty.
    if ((o.nextId || o.id) && o.command != QLatin1String("load")) {
        o.error = QStringLiteral("--next-id and --id go with load");
        return o;
    }
    // isDigit alone would admit digits of other scripts; the unicode() < 128 test keeps only ASCII
    // 0 to 9, so an ID must be exactly 11 of those.
    if (o.id && (o.id->size() != 11 || !std::all_of(o.id->begin(), o.id->end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))) {
        o.error = QStringLiteral("--id %1 is not a device ID of 11 digits").arg(*o.id);
        return o;
    }
    // Only the presence of the password is checked here; its value is not examined in this
    // function.
    if (o.command == QLatin1String("factory") && !o.password) {
        o.error = QStringLiteral("factory needs --password P");
        return o;
    }
    // HOST:PORT of --relay or --wifi; false when malformed.
    auto hostPort = [&](const QCommandLineOption &option, QString *host, quint16 *port) {
        const QString value = parser.p.value(option);
        const int colon = int(value.lastIndexOf(QLatin1Char(':')));
        bool ok = false;
        const uint n = colon > 0 ? value.mid(colon + 1).toUInt(&ok) : 0;
        if (!ok || n == 0 || n > 65535)
            return false;
        *host = value.left(colon);
        *port = quint16(n);
        return true;
    };
    // Each link choice counts one; two or more are rejected, so after this at most one of --port,
    // --relay and --wifi is set.
    const int links = int(!o.port.isEmpty()) + int(parser.p.isSet(parser.relay)) + int(parser.p.isSet(parser.wifi));
    if (links > 1) {
        o.error = QStringLiteral("--port, --relay and --wifi are alternatives: give one");
        return o;
    }
    if (parser.p.isSet(parser.relay) || parser.p.isSet(parser.wifi)) {
        const bool relay = parser.p.isSet(parser.relay);
        // Only one of relay and wifi can be set here, and relay picks which pair of host and port
        // fields is filled.
        if (relay ? !hostPort(parser.relay, &o.relayHost, &o.relayPort) : !hostPort(parser.wifi, &o.wifiHost, &o.wifiPort)) {
            o.error = QStringLiteral("--%1 takes HOST:PORT").arg(relay ? QStringLiteral("relay") : QStringLiteral("wifi"));
            return o;
        }
        // --target and --local-id are read for WiFi too, but only the relay path requires a
        // target; localId keeps its default when not given.
        o.targetId = parser.p.value(parser.target);
        if (parser.p.isSet(parser.localId))
            o.localId = parser.p.value(parser.localId);
        if (relay && o.targetId.isEmpty()) {
            o.error = QStringLiteral("--relay needs --target ID");
            return o;
        }
        // The network paths carry only read and set, so every other command is refused before a
        // link is opened.
        if (o.command != QLatin1String("read") && o.command != QLatin1String("set")) {
            o.error = QStringLiteral("over --relay or --wifi only read and set run");
            return o;
        }
        if (o.smsModem) {
            o.error = QStringLiteral("--sms-modem runs on --port only");
            return o;
        }
    } else if (o.port.isEmpty()) {
        o.error = QStringLiteral("--port PATH is required");
        return o;
    }
    // Without --baud the default index from CliOptions stays. A failed integer parse is turned
    // into -1 so it reaches the same message as a rate that BaudIndexOfRate does not accept (a
    // negative result).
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
        // Seconds become milliseconds, and qMax keeps tiny positive values from truncating to 0:
        // 0.0004 s gives int(0.4) = 0, raised to 1 ms; the upper bound gives 86,400,000, which
        // fits an int.
        o.timeoutMs = qMax(1, int(seconds * 1000));
    }
    return o;
}

// A fresh Parser is built only for its generated option list; the command descriptions, network
// paths and exit codes are fixed text appended after it.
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
        "           0 or 1) and write every page that holds one of the names, or with\n"
        "           --page N that page selector only (99: the local, APN/server and\n"
        "           serial pages in one write). Every page's check runs and every frame\n"
        "           is built before the first write goes out: a check or a value a page\n"
        "           cannot carry prints its message, nothing is written and the exit\n"
        "           code is 3. The writes then go out one after the other, each after\n"
        "           the device confirmed the one before; a refused write (7B 93) exits\n"
        "           2. The device is not restarted.\n"
        "           With --sms-modem the names are fields of the SMS-Modem pages and the\n"
        "           modem's three Set buttons write them (each button its own group);\n"
        "           run restart afterwards to make them take effect.\n"
        "           --dry-run: read, print \"Name: old -> new\" for each field that would\n"
        "           change and \"Send: <hex>\" for each frame, and send nothing more.\n"
        "           --verify: read the device again after writing; exit 2, naming the\n"
        "           fields, when it holds other values than were written.\n"
        "           Example: dtuctl --port /dev/ttyUSB0 set Edit16=internet --verify\n"
        "  restart  Send the restart 7B 9A 00 00 7C (with --sms-modem the SMS modem's\n"
        "           restart) and wait for the device's confirmation, 7B 92 (an SMS\n"
        "           modem: 7B 9B); a restarted device leaves configuration mode.\n"
        "  factory  With --password P: restore the factory parameters (7B 95 00 00 7C)\n"
        "           and wait for the confirmation 7B 92. A wrong password sends\n"
        "           nothing and exits 3.\n"
        "  mode config|work\n"
        "           Switch the device to configuration or work mode (7B 99 00 01 m 7C)\n"
        "           and wait for its answer 7B 99; exits 2 when it names the other mode.\n"
        "  save FILE\n"
        "           Read the device (as read does) and save the local, APN/server,\n"
        "           serial, MQTT and HTTP values into the parameter file FILE, as the\n"
        "           window's \"Save Parameters To File...\" does: an extension other\n"
        "           than .ini becomes .ini, other sections and keys of the file are\n"
        "           kept, a new file is written in the code page (GBK), an existing\n"
        "           one keeps its encoding. With --sms-modem the SMS-Modem pages go to\n"
        "           the sections [SMSModemParameters], [SMSModemNumbers] and\n"
        "           [SMSModemIOAlarm]. Prints the name of the file written. A file\n"
        "           that cannot be written is left as it was (exit 3).\n"
        "  load FILE [--next-id] [--id ID]\n"
        "           Read the device, load the parameter file FILE into the fields (as\n"
        "           \"Get Parameters From File...\" does: a missing key takes its\n"
        "           default) and write them as set does (all checks first, --dry-run\n"
        "           and --verify as there): the local, APN/server and serial pages in\n"
        "           one write (as set-all), then the MQTT pages when the file has\n"
        "           [MQTTParameters] and its protocol is MQTT, or the HTTP pages when\n"
        "           it has [HTTPParameters] and its protocol is HTTP; with --sms-modem\n"
        "           the three groups of the SMS-Modem pages. Fields the file does not\n"
        "           hold keep the device's values. A file that cannot be read, holds\n"
        "           binary data or lacks [LocalParameters], [APNParameters] or\n"
        "           [COMParameters] (an SMS modem's: its three sections) is refused\n"
        "           before anything is sent (exit 3).\n"
        "           --id ID writes that device ID (11 digits) instead of the file's;\n"
        "           --next-id prints, after a successful write, the ID that follows\n"
        "           the one written, for the next device of a production line.\n"
        "           Example: id=$(dtuctl --port /dev/ttyUSB0 load site1.ini --next-id --id $id)\n"
        "  sms --to NUMBER | --to-file FILE [--type ascii|hex|ucs2] TEXT\n"
        "           Send TEXT through an SMS modem in work mode (give --sms-modem), as\n"
        "           the window's SMS sending page does with protocol type A, new\n"
        "           version: 7B head number length(2) content 7D. hex reads TEXT as hex\n"
        "           digits, ucs2 sends it as UCS-2 hex. With --to-file every number of\n"
        "           FILE (one a line, blank lines skipped) gets the message in turn: the\n"
        "           next as soon as the modem answers, or after 5 s without an answer.\n"
        "           Prints \"Send to:NUMBER Successfully!\" or \"... Failed!\" per answer.\n"
        "           Exit 0 when every number was sent, 2 when the modem reported a\n"
        "           failure, 1 when a number got no answer; a modem in configuration\n"
        "           mode stays silent (run restart first).\n"
        "           Example: dtuctl --port /dev/ttyUSB0 --sms-modem sms --to 13800138000 Hello\n"
        "\nNetwork paths (read and set, DTU pages):\n"
        "  --relay HOST:PORT --target ID  the addressed requests go through a relay server\n"
        "           in \"SendData\" messages to device ID (the tool registers as --local-id);\n"
        "           set asks no questions but needs the remote --password P.\n"
        "  --wifi HOST:PORT  the addressed requests go straight to the device's access point.\n"
        "           Example: dtuctl --relay 127.0.0.1:64251 --target 05597955001 read\n"
        "\nExit codes:\n"
        "  0  done\n"
        "  1  no answer in time\n"
        "  2  refused by the device\n"
        "  3  invalid input (arguments or values)\n"
        "  4  link failure (the port could not be opened or written; the reason is on stderr)\n");
}
