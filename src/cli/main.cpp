// dtuctl: the tool's operations from a terminal, for scripts and production lines.
#include "cli/cli_options.h"
#include "cli/device_command.h"
#include "cli/exit_codes.h"
#include "cli/file_commands.h"
#include "cli/print_presenter.h"
#include "cli/read_command.h"
#include "cli/search_command.h"
#include "cli/set_command.h"
#include "cli/sms_command.h"
#include <QCoreApplication>
#include <cstdio>

// Parses the arguments and hands each command to its Run function, whose return value becomes the
// process exit code. --version and --help are checked before a parse error, so either one exits 0
// even when other arguments are bad.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dtuctl"));
    const CliOptions options = ParseCli(QCoreApplication::arguments());
    if (options.version) {
        std::printf("dtuctl %s\n", DTU_VERSION);
        return ExitCode::Done;
    }
    if (options.help) {
        // The help text is converted to the terminal's local encoding.
        std::printf("%s", CliHelp().toLocal8Bit().constData());
        return ExitCode::Done;
    }
    if (!options.error.isEmpty()) {
        PrintError(QStringLiteral("dtuctl: ") + options.error);
        return ExitCode::InvalidInput;
    }
    if (options.command == QLatin1String("search"))
        return RunSearch(options);
    if (options.command == QLatin1String("read"))
        return RunRead(options);
    if (options.command == QLatin1String("set"))
        return RunSet(options);
    if (options.command == QLatin1String("save"))
        return RunSave(options);
    if (options.command == QLatin1String("load"))
        return RunLoad(options);
    if (options.command == QLatin1String("sms"))
        return RunSms(options);
    // These three commands share RunDeviceCommand, which tells them apart by options.command.
    if (options.command == QLatin1String("restart") || options.command == QLatin1String("factory")
        || options.command == QLatin1String("mode"))
        return RunDeviceCommand(options);
    // A command matching none of the names ends with exit 3.
    return ExitCode::InvalidInput;
}
