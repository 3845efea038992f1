#include "cli/read_command.h"
#include "app/read_operation.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/field_lines.h"
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int RunRead(const CliOptions &options)
{
    CliSession cli(options);
    ReadOperation read(cli.ctx, cli.link);

    bool finished = false;
    auto finish = [&finished](int code) {
        if (finished)
            return;
        finished = true;
        QCoreApplication::exit(code);
    };
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::parametersRead, [&](bool smsModem) {
        const QStringList lines = FieldLines(cli.form, smsModem ? SmsModemPageTabs() : DtuPageTabs());
        std::fputs(lines.join(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
        finish(ExitCode::Done);
    });
    QObject::connect(&cli.link, &SerialLink::portLost, [&] { finish(ExitCode::LinkFailure); });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        PrintError(QStringLiteral("no answer within %1 s").arg(options.timeoutMs / 1000.0));
        finish(ExitCode::NoAnswer);
    });

    if (!cli.port.open() || !read.start())
        return ExitCode::LinkFailure;
    timeout.start(options.timeoutMs);
    return QCoreApplication::exec();
}
