/*
 * Runs one search through the port dialog's logic. The search is registered with the port logic
 * and with the dispatcher, toggle() starts it, and the hardware and software texts of the answer
 * go to stdout. A search that goes idle without an answer ends with exit 4.
 */
#include "cli/search_command.h"
#include "app/search_operation.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include <cstdio>

int RunSearch(const CliOptions &options)
{
    CliSession cli(options);
    SearchOperation search(cli.ctx, cli.port, cli.link);
    cli.port.setSearch(&search);
    cli.dispatcher.setSearch(&search);
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::searchAnswered,
                     [&cli](const QString &hardware, const QString &software) {
                         std::printf("Hardware: %s\nSoftware: %s\n", hardware.toLocal8Bit().constData(),
                                     software.toLocal8Bit().constData());
                         std::fflush(stdout);
                         cli.finish(ExitCode::Done);
                     });
    // The search went idle without an answer: the port closed or a send failed.
    QObject::connect(&search, &SearchOperation::searchingChanged, [&](bool searching) {
        // Both the signal's value and the current state must say idle before the command ends.
        if (!searching && !search.searching())
            cli.finish(ExitCode::LinkFailure);
    });

    search.toggle();
    // If the port is still closed after toggle(), the command ends with exit 4 before the event
    // loop runs.
    if (!cli.port.portOpen())
        return ExitCode::LinkFailure;
    return cli.run(options.timeoutMs);
}
