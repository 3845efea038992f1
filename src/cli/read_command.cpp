/*
 * Reads the device once and prints its fields. The flag passed with parametersRead picks the
 * SMS-Modem or the DTU pages, and printing ends the command with exit 0. A lost port gives exit 4,
 * and silence until the time-out gives exit 1.
 */
#include "cli/read_command.h"
#include "app/read_operation.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/field_lines.h"
#include <cstdio>

int RunRead(const CliOptions &options)
{
    CliSession cli(options);
    ReadOperation read(cli.ctx, cli.link);
    cli.attach(read);
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::parametersRead, [&](bool smsModem) {
        const QStringList lines = FieldLines(cli.form, smsModem ? SmsModemPageTabs() : DtuPageTabs());
        std::fputs(lines.join(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
        cli.finish(ExitCode::Done);
    });
    QObject::connect(&cli.link, &SerialLink::portLost, [&] { cli.finish(ExitCode::LinkFailure); });

    if (!cli.openLink() || !read.start())
        return ExitCode::LinkFailure;
    return cli.run(options.timeoutMs);
}
