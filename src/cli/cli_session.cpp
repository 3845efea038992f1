#include "cli/cli_session.h"

CliSession::CliSession(const CliOptions &options) : presenter(options.verbose)
{
    session.UiLanguage = QStringLiteral("EN");
    session.VariantKey = options.factory ? 7053 : 1;
    session.ConfigPath = QStringLiteral("Com");
    session.ComPort = 1;
    session.BaudIndex = options.baudIndex;
    session.PortPaths = {{1, options.port}};
    session.ShowCodes = options.verbose;
    session.SmsModemMode = options.smsModem ? 1 : 0;
    form.setChecked(QStringLiteral("RadioButton1"), !options.smsModem);
    form.setChecked(QStringLiteral("RadioButton2"), options.smsModem);
    port.fillLists();
    QObject::connect(&link, &SerialLink::replyReceived, &dispatcher, &ReplyDispatcher::DispatchReply);
}
