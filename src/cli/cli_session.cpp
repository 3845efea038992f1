#include "cli/cli_session.h"
#include "app/main_window_setup.h"
#include "cli/exit_codes.h"
#include <QCoreApplication>
#include <QTimer>

CliSession::CliSession(const CliOptions &options) : presenter(options.verbose)
{
    session.UiLanguage = QStringLiteral("EN");
    session.VariantKey = options.factory ? 7053 : 1;
    session.ConfigPath = QStringLiteral("Com");
    session.ComPort = 1;
    session.BaudIndex = options.baudIndex;
    session.PortPaths = {{1, options.port}};
    session.ShowCodes = options.verbose;
    session.FirstCom = options.smsModem ? 1 : 0; // the work-mode type: SMS modem or DTU
    CreateMainWindow(ctx);
    port.fillLists();
    QObject::connect(&link, &SerialLink::replyReceived, &dispatcher, &ReplyDispatcher::DispatchReply);
}

void CliSession::finish(int code)
{
    if (finished_)
        return;
    finished_ = true;
    QCoreApplication::exit(code);
}

int CliSession::run(int timeoutMs)
{
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        PrintError(QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000.0));
        finish(ExitCode::NoAnswer);
    });
    timeout.start(timeoutMs);
    return QCoreApplication::exec();
}
