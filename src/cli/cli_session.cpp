/*
 * Builds the state every dtuctl command shares and runs its event loop. The constructor fills the
 * Session from the options, choosing the serial ("Com"), relay ("Network") or WiFi path, wires
 * link and reply failures to finish(), and sets up the in-memory window and port lists. A command
 * then calls openLink(), sends its request and calls run(), which returns the code passed to the
 * first finish().
 */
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
    // When both a relay host and a WiFi host are given, only the relay settings are used.
    if (!options.relayHost.isEmpty()) {
        session.ConfigPath = QStringLiteral("Network");
        session.ServerIp1 = options.relayHost;
        session.ServerNo = 1;
        session.TcpPort = options.relayPort;
        session.TargetId = options.targetId;
        session.LocalId = options.localId;
    } else if (!options.wifiHost.isEmpty()) {
        session.ConfigPath = QStringLiteral("WiFi");
        session.WiFiIp = options.wifiHost;
        session.WiFiPort = options.wifiPort;
        if (!options.targetId.isEmpty())
            session.TargetId = options.targetId;
    }
    // Only the relay and WiFi paths get the password, the link-failure handlers and the dispatcher
    // listening to the network session.
    if (session.ConfigPath != QLatin1String("Com")) {
        presenter.setPassword(options.password);
        auto failed = [this](const QString &reason) {
            PrintError(QStringLiteral("dtuctl: %1").arg(reason));
            finish(ExitCode::LinkFailure);
        };
        QObject::connect(&net.relay().tcp(), &TcpLink::failed, failed);
        QObject::connect(&net.wifi(), &TcpLink::failed, failed);
        dispatcher.listenTo(net);
    }
    CreateMainWindow(ctx);
    port.fillLists();
    dispatcher.listenTo(link);
    // A reply that stayed short ends every command that waits for one.
    QObject::connect(&dispatcher, &ReplyDispatcher::replyFailed, [this](const QString &text) {
        PrintError(QStringLiteral("dtuctl: %1").arg(text));
        finish(ExitCode::NoAnswer);
    });
}

bool CliSession::openLink()
{
    if (session.ConfigPath == QLatin1String("Com"))
        return port.open();
    net.relay().tcp().setRetryPaceMs(0); // a refused connection ends the command
    net.start();
    return true;
}

void CliSession::finish(int code)
{
    // The first code wins: a late reply or the time-out firing after a result cannot replace the
    // exit code already set.
    if (finished_)
        return;
    finished_ = true;
    QCoreApplication::exit(code);
}

int CliSession::run(int timeoutMs)
{
    QTimer timeout;
    timeout.setSingleShot(true);
    // The lambda captures by reference; the timer and timeoutMs stay alive because exec() runs
    // inside this function. With 5000 ms the message reads "no answer within 5 s".
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        PrintError(QStringLiteral("no answer within %1 s").arg(timeoutMs / 1000.0));
        finish(ExitCode::NoAnswer);
    });
    timeout.start(timeoutMs);
    return QCoreApplication::exec();
}
