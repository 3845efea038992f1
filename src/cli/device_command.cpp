#include "cli/device_command.h"
#include "app/device_operations.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "protocol/frames.h"

int RunDeviceCommand(const CliOptions &options)
{
    CliSession cli(options);
    cli.presenter.setPassword(options.password);
    DeviceOperations operations(cli.ctx, cli.link);
    cli.attach(operations);
    QObject::connect(&cli.link, &SerialLink::portLost, [&] { cli.finish(ExitCode::LinkFailure); });

    const bool modeCommand = options.command == QLatin1String("mode");
    if (modeCommand) {
        const bool workMode = options.mode == QLatin1String("work");
        QObject::connect(&cli.dispatcher, &ReplyDispatcher::modeSwitched, [&cli, workMode](bool nowWork) {
            if (nowWork != workMode)
                PrintError(QStringLiteral("the device stays in %1 mode").arg(nowWork ? "work" : "configuration"));
            cli.finish(nowWork == workMode ? ExitCode::Done : ExitCode::Refused);
        });
    } else {
        // The confirmation of a restart or a factory restore is the write answer;
        // an SMS modem's restart is confirmed by its 0x9B.
        const bool modemRestart = options.command == QLatin1String("restart") && options.smsModem;
        QObject::connect(&cli.dispatcher, &ReplyDispatcher::writeAnswered, [&cli, modemRestart](bool confirmed) {
            if (!confirmed) {
                PrintError(QStringLiteral("the device refused"));
                cli.finish(ExitCode::Refused);
            } else if (!modemRestart) {
                cli.finish(ExitCode::Done);
            }
        });
        QObject::connect(&cli.dispatcher, &ReplyDispatcher::smsModemRestartConfirmed,
                         [&cli] { cli.finish(ExitCode::Done); });
    }

    // The factory restore asks for the password before anything else; a wrong one
    // ends it without a frame, which a script learns from the exit code.
    const bool factoryCommand = options.command == QLatin1String("factory");
    if (factoryCommand && options.password != QLatin1String(DeviceOperations::Password)) {
        PrintError(QStringLiteral("dtuctl: wrong password"));
        return ExitCode::InvalidInput;
    }
    if (!cli.openLink())
        return ExitCode::LinkFailure;
    bool sent = false;
    if (modeCommand)
        sent = operations.switchMode(options.mode == QLatin1String("work"));
    else if (factoryCommand)
        sent = operations.restoreFactory();
    else
        sent = options.smsModem ? operations.restartSmsModem() : operations.restart();
    if (!sent)
        return ExitCode::LinkFailure;
    return cli.run(options.timeoutMs);
}
