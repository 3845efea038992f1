#pragma once
// The network paths of the main window: the relay server link (ClientSocket1) and
// the WiFi link (ClientSocket2), their event texts, the heartbeat (Timer3) and
// online-check (Timer4) timers, and the read path that hands device data on.
// Nothing here waits: a send on a closed link connects and goes out on connect.
//
//   NetworkSession net(ctx);
//   net.setCommForm(&commWindowForm);                  // TForm5's controls
//   connect(&net, &NetworkSession::replyReceived, &dispatcher, &ReplyDispatcher::DispatchReply);
//   read.setNetworkSend(net.networkSender());
//   read.setWiFiSend(net.wifiSender());
//   net.start();                                       // after the settings are loaded
#include "app/app_context.h"
#include "links/relay_link.h"
#include "links/reply_assembler.h"
#include "links/wifi_link.h"
#include <QObject>
#include <QTimer>
#include <functional>

class NetworkSession : public QObject {
    Q_OBJECT
public:
    using Send = std::function<bool(const QByteArray &frame)>;

    // Shortest heartbeat and online-check period, seconds.
    static constexpr int MinPeriodSeconds = 5;

    // A TCP or UDP port from a settings value or an edit; 0 (no port, so nothing
    // connects) outside 1..65535 instead of wrapping round to another port.
    static quint16 PortOf(qint64 number) { return number >= 1 && number <= 65535 ? quint16(number) : 0; }

    explicit NetworkSession(AppContext &ctx, QObject *parent = nullptr);
    // Closing sockets report a disconnect: nothing may reach the windows by then.
    ~NetworkSession() override;

    // The controls of the communication setting window (Shape1, Edit1, Memo1,
    // SpeedButton2, SpeedButton5); nullptr = none. Shape1's text is its colour.
    void setCommForm(Form *form) { comm_ = form; }
    Form *commForm() const { return comm_; }

    RelayLink &relay() { return relay_; }
    WiFiLink &wifi() { return wifi_; }
    // Whole replies out of each link's bytes (relay TCP and UDP share one).
    ReplyAssembler &relayAssembler() { return relayAssembler_; }
    ReplyAssembler &wifiAssembler() { return wifiAssembler_; }
    QTimer &heartbeatTimer() { return heart_; }
    QTimer &onlineCheckTimer() { return online_; }

    // The second stage of the start-up: opens the connection of ConfigPath
    // ("Network" with TCP: the relay link; "WiFi": the WiFi link) and sets the timers.
    void start();
    // Timer3 and Timer4 from HeartOn/HeartPeriod and OnlineCheckOn/OnlineCheckPeriod;
    // periods below 5 s are raised to 5 s (in the session too).
    void applyTimers();

    // The relay server of ServerNo: ServerIp1 for 1, ServerIp2 otherwise.
    QString selectedServer() const;

    // One relay message with the session's IDs, protocol, server and UDP port.
    // False (and the failure text in status panel 2) when it could not go out.
    bool NetworkSend(const QString &commandWord, const QByteArray &data);
    // A device frame on the WiFi link as it is.
    bool WiFiSend(const QByteArray &frame);
    Send networkSender() { return [this](const QByteArray &f) { return NetworkSend(QStringLiteral("SendData"), f); }; }
    Send wifiSender() { return [this](const QByteArray &f) { return WiFiSend(f); }; }

    // The heartbeat tick (also the communication test): on TCP the link is opened
    // when closed, then the heartbeat goes out.
    void HeartbeatTick();
    // The online-check tick: "CheckOnLine?" addressed to TargetId.
    void OnlineCheckTick();

    // Closes the relay link and opens it to host and port.
    bool connectRelay(const QString &host, quint16 port);
    void disconnectRelay() { relay_.tcp().close(); }
    bool relayOpen() const { return relay_.tcp().isOpen(); }
    bool connectWiFi(const QString &host, quint16 port);

    // The read events of the two links: bytes for the assemblers.
    void RelayReceived(const QByteArray &bytes);
    void WiFiReceived(const QByteArray &bytes);
    // One whole message from the relay server: its answer, or device data.
    void RelayMessage(const QByteArray &message);

    // A line for the communication log (Memo1 of the communication window).
    void CommLog(const QString &line);
    // ID, then ":Online" or ":Offline", after the date and time.
    void ShowOnlineState(const QByteArray &id, bool online);

signals:
    // Device data for the reply dispatcher, one whole reply at a time.
    void replyReceived(const QByteArray &bytes);
    // A reply that stayed short, and bytes dropped in front of a reply.
    void replyIncomplete(const QByteArray &bytes);
    void noiseDropped(const QByteArray &bytes);
    void heartbeatAnswered();
    void onlineStateShown(const QByteArray &id, bool online);

private:
    void syncIdentity();
    void logSent(const QByteArray &message);
    void markTraffic();
    void setConnectButtons(bool connected);

    AppContext &ctx_;
    Form *comm_ = nullptr;
    RelayLink relay_;
    WiFiLink wifi_;
    ReplyAssembler relayAssembler_;
    ReplyAssembler wifiAssembler_;
    QTimer heart_;
    QTimer online_;
};
