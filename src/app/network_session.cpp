/*
 * Owns the relay link (TCP plus UDP), the WiFi link, one ReplyAssembler per link and the heartbeat
 * and online-check timers, and turns their signals into status texts, log lines and button states.
 * Relay TCP and UDP bytes both enter RelayReceived and the single relay assembler. Its whole
 * messages go to RelayMessage, which handles heartbeat and online-check answers itself and emits
 * the rest as replyReceived. WiFi replies are emitted straight from their own assembler. Each
 * relay send rebuilds the identity from the session, and each send sets an endpoint only when the
 * link has none.
 */
#include "app/network_session.h"
#include "app/comm_log.h"
#include "app/reply_dispatcher.h"
#include "app/text/network_texts.h"
#include "protocol/comm_fun.h"
#include "protocol/relay_messages.h"
#include <QDateTime>
#include <limits>

using namespace NetworkTexts;

namespace {
const QByteArray CheckOnLine = QByteArrayLiteral("CheckOnLine?");
const QString IndicatorGreen = QStringLiteral("#00ff00");

// A period from a hand-edited settings file may be too long for a timer: it is
// held at the longest one instead of overflowing into a negative interval.
int periodMs(int seconds)
{
    // The product is computed in 64 bits. For example, 3,000,000 s gives 3,000,000,000 ms, which
    // is above INT_MAX (2,147,483,647), so the timer gets INT_MAX ms instead of a wrapped negative
    // value.
    return int(qMin<qint64>(qint64(seconds) * 1000, std::numeric_limits<int>::max()));
}
}

NetworkSession::NetworkSession(AppContext &ctx, QObject *parent)
    : QObject(parent), ctx_(ctx)
{
    connect(&heart_, &QTimer::timeout, this, &NetworkSession::HeartbeatTick);
    connect(&online_, &QTimer::timeout, this, &NetworkSession::OnlineCheckTick);

    TcpLink &tcp = relay_.tcp();
    connect(&tcp, &TcpLink::connected, this, [this] {
        // Any ServerNo other than 1 names the second server, which matches selectedServer().
        const Pair &server = ctx_.session.ServerNo == 1 ? ServerNo1 : ServerNo2;
        ctx_.presenter.setStatus(1, Cn(ctx_, TcpConnectedStatus).arg(Cn(ctx_, server)));
        CommLog(Cn(ctx_, TcpConnectedLine));
        setConnectButtons(true);
    });
    connect(&tcp, &TcpLink::disconnected, this, [this] {
        ctx_.presenter.setStatus(1, Cn(ctx_, TcpDisconnectStatus));
        CommLog(Cn(ctx_, TcpDisconnectLine));
        setConnectButtons(false);
    });
    // The link itself tries again, paced by its retry timer.
    connect(&tcp, &TcpLink::failed, this, [this] {
        ctx_.presenter.setStatus(1, Cn(ctx_, TcpErrorStatus));
        CommLog(Cn(ctx_, TcpErrorLine));
        // After a failure SpeedButton2 is enabled again, as it is on a disconnect through
        // setConnectButtons(false).
        if (comm_)
            comm_->setEnabled(QStringLiteral("SpeedButton2"), true);
    });
    // After the error or disconnect text: when the next attempt comes.
    connect(&tcp, &TcpLink::retryScheduled, this, [this](int ms) {
        // Milliseconds become seconds with three significant digits, so 2500 shows as 2.5 and
        // 12345 as 12.3. The note is appended to whatever status 1 already holds.
        const QString note = Cn(ctx_, TcpRetryNote).arg(QString::number(ms / 1000.0, 'g', 3));
        ctx_.presenter.setStatus(1, ctx_.presenter.status(1).trimmed() + QLatin1Char(' ') + note);
        CommLog(note);
    });
    connect(&tcp, &TcpLink::sendFailed, this, [this] { ctx_.presenter.setStatus(2, Cn(ctx_, TcpSendError)); });
    connect(&tcp, &TcpLink::received, this, &NetworkSession::RelayReceived);
    connect(&relay_, &RelayLink::udpSendFailed, this, [this] { ctx_.presenter.setStatus(2, Cn(ctx_, UdpSendError)); });

    connect(&wifi_, &TcpLink::connected, this, [this] { ctx_.presenter.setStatus(2, Cn(ctx_, WiFiConnected)); });
    connect(&wifi_, &TcpLink::disconnected, this, [this] { ctx_.presenter.setStatus(2, Cn(ctx_, WiFiDisconnect)); });
    connect(&wifi_, &TcpLink::failed, this, [this] { ctx_.presenter.setStatus(2, Cn(ctx_, WiFiError)); });
    connect(&wifi_, &TcpLink::sendFailed, this, [this] { ctx_.presenter.setStatus(2, Cn(ctx_, WiFiSendError)); });
    connect(&wifi_, &TcpLink::received, this, &NetworkSession::WiFiReceived);
    // UDP datagrams share RelayReceived with TCP, so both feed relayAssembler_ and both mark
    // traffic.
    connect(&relay_, &RelayLink::datagramReceived, this, &NetworkSession::RelayReceived);
    connect(&tcp, &TcpLink::written, this, &NetworkSession::logSent);
    connect(&relay_, &RelayLink::datagramSent, this, &NetworkSession::logSent);
    connect(&wifi_, &TcpLink::written, this, &NetworkSession::logSent);

    connect(&relayAssembler_, &ReplyAssembler::replyReady, this, &NetworkSession::RelayMessage);
    connect(&wifiAssembler_, &ReplyAssembler::replyReady, this, &NetworkSession::replyReceived);
    for (ReplyAssembler *a : {&relayAssembler_, &wifiAssembler_}) {
        ReplyDispatcher::ConfigureAssembler(*a, ctx_);
        connect(a, &ReplyAssembler::replyIncomplete, this, &NetworkSession::replyIncomplete);
        connect(a, &ReplyAssembler::noiseDropped, this, &NetworkSession::noiseDropped);
    }
    // What a closed connection left half-way belongs to no reply of the next one.
    connect(&tcp, &TcpLink::connected, &relayAssembler_, &ReplyAssembler::reset);
    connect(&wifi_, &TcpLink::connected, &wifiAssembler_, &ReplyAssembler::reset);
}

NetworkSession::~NetworkSession()
{
    // Members are destroyed after this body, and their closing sockets emit disconnected. Cutting
    // these connections first keeps those signals from reaching lambdas that write to comm_ and
    // the presenter.
    relay_.tcp().disconnect(this);
    relay_.disconnect(this);
    wifi_.disconnect(this);
    comm_ = nullptr;
}

QString NetworkSession::selectedServer() const
{
    return ctx_.session.ServerNo == 1 ? ctx_.session.ServerIp1 : ctx_.session.ServerIp2;
}

void NetworkSession::start()
{
    const Session &s = ctx_.session;
    // The assemblers are configured again from the session as it stands now. The constructor's
    // configuration used whatever the session held at construction.
    for (ReplyAssembler *a : {&relayAssembler_, &wifiAssembler_})
        ReplyDispatcher::ConfigureAssembler(*a, ctx_);
    // Only Network with TCP, and WiFi, open a link here. Network with UDP opens nothing, and Com
    // or any other path goes straight to the timers.
    if (s.ConfigPath == QLatin1String("Network")) {
        if (s.NetProtocol == QLatin1String("TCP") && !connectRelay(selectedServer(), PortOf(s.TcpPort)))
            ctx_.presenter.setStatus(2, Cn(ctx_, StartConnectError));
    } else if (s.ConfigPath == QLatin1String("WiFi")) {
        if (!connectWiFi(s.WiFiIp, PortOf(s.WiFiPort)))
            ctx_.presenter.setStatus(2, Cn(ctx_, WiFiStartError));
    }
    applyTimers();
}

void NetworkSession::applyTimers()
{
    Session &s = ctx_.session;
    // qMax also lifts a period of 0, or a negative one, to 5.
    s.HeartPeriod = qMax(s.HeartPeriod, MinPeriodSeconds);
    s.OnlineCheckPeriod = qMax(s.OnlineCheckPeriod, MinPeriodSeconds);
    heart_.setInterval(periodMs(s.HeartPeriod));
    online_.setInterval(periodMs(s.OnlineCheckPeriod));
    if (s.HeartOn)
        heart_.start();
    else
        heart_.stop();
    if (s.OnlineCheckOn)
        online_.start();
    else
        online_.stop();
}

void NetworkSession::syncIdentity()
{
    const Session &s = ctx_.session;
    // The identity is rebuilt from the session on every send, so IDs changed in the options dialog
    // reach the next message.
    relay_.setIdentity({s.LocalId.toLatin1(), s.LocalZone.toLatin1(), s.TargetId.toLatin1(), s.RawSend});
}

void NetworkSession::logSent(const QByteArray &message)
{
    if (ctx_.session.ShowCodes && !message.isEmpty())
        ctx_.presenter.log(QStringLiteral("Send:") + QString::fromLatin1(TCommFun::BytesToHex(message, true)));
}

bool NetworkSession::NetworkSend(const QString &commandWord, const QByteArray &data)
{
    syncIdentity();
    const Session &s = ctx_.session;
    // The endpoint is set only when the TCP link has none, so one set by connectRelay is kept even
    // if ServerNo changes later.
    if (s.NetProtocol == QLatin1String("TCP") && relay_.tcp().host().isEmpty())
        relay_.tcp().setEndpoint(selectedServer(), PortOf(s.TcpPort));
    QByteArray message;
    // "Send:" is logged when the bytes are written (RelayLink::written).
    switch (relay_.NetworkSend(commandWord, data, s.NetProtocol, selectedServer(), PortOf(s.UdpPort), &message)) {
    case RelayLink::SendResult::Sent:
        return true;
    case RelayLink::SendResult::TcpFailed:
        ctx_.presenter.setStatus(2, Cn(ctx_, TcpSendError));
        return false;
    case RelayLink::SendResult::UdpFailed:
        ctx_.presenter.setStatus(2, Cn(ctx_, UdpSendError));
        return false;
    // Nothing means no message went out and no failure text was set; the result is still false.
    case RelayLink::SendResult::Nothing:
        break;
    }
    return false;
}

bool NetworkSession::WiFiSend(const QByteArray &frame)
{
    const Session &s = ctx_.session;
    // The same rule as for the relay link applies: the session's WiFi address is used only until
    // an endpoint is set.
    if (wifi_.host().isEmpty())
        wifi_.setEndpoint(s.WiFiIp, PortOf(s.WiFiPort));
    if (!wifi_.WiFiSend(frame)) {
        ctx_.presenter.setStatus(2, Cn(ctx_, WiFiSendError));
        return false;
    }
    return true;
}

void NetworkSession::HeartbeatTick()
{
    const Session &s = ctx_.session;
    // isConnecting is checked too, so a tick during a pending connect does not start another one.
    if (s.NetProtocol == QLatin1String("TCP") && !relay_.tcp().isOpen() && !relay_.tcp().isConnecting()) {
        if (relay_.tcp().host().isEmpty())
            relay_.tcp().setEndpoint(selectedServer(), PortOf(s.TcpPort));
        relay_.tcp().open(); // the heartbeat below waits in the link's queue
    }
    NetworkSend(QStringLiteral("HeartData"), {});
}

void NetworkSession::OnlineCheckTick()
{
    NetworkSend(QStringLiteral("SendData"), CheckOnLine);
}

bool NetworkSession::connectRelay(const QString &host, quint16 port)
{
    relay_.tcp().close();
    relay_.tcp().setEndpoint(host, port);
    return relay_.tcp().open();
}

bool NetworkSession::connectWiFi(const QString &host, quint16 port)
{
    wifi_.close();
    wifi_.setEndpoint(host, port);
    return wifi_.open();
}

void NetworkSession::RelayReceived(const QByteArray &bytes)
{
    // Only relay traffic turns Shape1 green and stamps Edit1; WiFi bytes do not.
    markTraffic();
    relayAssembler_.append(bytes);
}

void NetworkSession::WiFiReceived(const QByteArray &bytes)
{
    wifiAssembler_.append(bytes);
}

// A heartbeat or online-check answer is one 20-byte message of its own; anything
// else is device data, from which answers for this tool that came glued to it
// (an unsized message ended by the gap) are cut.
void NetworkSession::RelayMessage(const QByteArray &message)
{
    const Session &s = ctx_.session;
    const QByteArray localId = s.LocalId.toLatin1();
    // Heartbeat and online-check answers are consumed here and never reach replyReceived.
    const RelayAnswer a = ClassifyRelayMessage(message, localId, s.LocalZone.toLatin1());
    if (a.kind == RelayAnswer::Heartbeat) {
        ctx_.presenter.setStatus(2, Cn(ctx_, HeartAnswer));
        emit heartbeatAnswered();
        return;
    }
    if (a.kind == RelayAnswer::OnlineCheck) {
        ShowOnlineState(a.deviceId, a.online);
        ctx_.presenter.setStatus(2, Cn(ctx_, OnlineAnswer));
        return;
    }
    // A frame that says its own size came whole: an A8 80 inside it is data.
    const bool framed = message.startsWith('\x7B') || message.startsWith(QByteArrayLiteral("\xA8\x81"));
    const QByteArray data = framed ? message : StripRelayAnswers(message, localId);
    // The status says device data even when stripping leaves nothing, but in that case no reply is
    // emitted.
    ctx_.presenter.setStatus(2, Cn(ctx_, DeviceData));
    if (!data.isEmpty())
        emit replyReceived(data);
}

void NetworkSession::markTraffic()
{
    if (!comm_)
        return;
    comm_->setText(QStringLiteral("Shape1"), IndicatorGreen);
    // The time uses the default locale's short format, so its look follows the system settings.
    comm_->setText(QStringLiteral("Edit1"), QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void NetworkSession::CommLog(const QString &line)
{
    if (!comm_)
        return;
    AppendCommLog(*comm_, line);
}

void NetworkSession::ShowOnlineState(const QByteArray &id, bool online)
{
    const QString now = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    // The line is the time, a colon, the ID and then the Online or Offline text, with no separator
    // added between the ID and that text.
    CommLog(now + QLatin1Char(':') + QString::fromLatin1(id) + Cn(ctx_, online ? Online : Offline));
    emit onlineStateShown(id, online);
}

void NetworkSession::setConnectButtons(bool connected)
{
    if (!comm_)
        return;
    // SpeedButton2 is enabled only while disconnected, and SpeedButton5 only while connected.
    comm_->setEnabled(QStringLiteral("SpeedButton2"), !connected);
    comm_->setEnabled(QStringLiteral("SpeedButton5"), connected);
}
