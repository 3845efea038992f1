#include "cli/cli_session.h"
#include "app/main_window_setup.h"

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
