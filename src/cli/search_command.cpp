#include "cli/search_command.h"
#include "app/search_operation.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int RunSearch(const CliOptions &options)
{
    CliSession cli(options);
    SearchOperation search(cli.ctx, cli.port, cli.link);
    cli.port.setSearch(&search);
    cli.dispatcher.setSearch(&search);

    bool finished = false;
    auto finish = [&finished](int code) {
        if (finished)
            return;
        finished = true;
        QCoreApplication::exit(code);
    };
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::searchAnswered,
                     [&finish](const QString &hardware, const QString &software) {
                         std::printf("Hardware: %s\nSoftware: %s\n", hardware.toLocal8Bit().constData(),
                                     software.toLocal8Bit().constData());
                         std::fflush(stdout);
                         finish(ExitCode::Done);
                     });
    // The search went idle without an answer: the port closed or a send failed.
    QObject::connect(&search, &SearchOperation::searchingChanged, [&](bool searching) {
        if (!searching && !search.searching())
            finish(ExitCode::LinkFailure);
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        PrintError(QStringLiteral("no answer within %1 s").arg(options.timeoutMs / 1000.0));
        finish(ExitCode::NoAnswer);
    });

    search.toggle();
    if (!cli.port.portOpen())
        return ExitCode::LinkFailure;
    timeout.start(options.timeoutMs);
    return QCoreApplication::exec();
}
