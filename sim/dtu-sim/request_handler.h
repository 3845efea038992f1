#pragma once
// Reads the tool's requests from a transport and answers them from the device
// state: the search, and the reads of all parameters or of named ones. Noise is
// dropped; a request left half-sent is dropped once the line has been quiet for
// QuietResetMs.
#include "device_state.h"
#include "protocol/device_requests.h"
#include "protocol/sms_frame.h"
#include <QObject>
#include <QTimer>

class Transport;

class RequestHandler : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietResetMs = 200;

    RequestHandler(Transport &transport, DeviceState &state, bool verbose, QObject *parent = nullptr);

private:
    void onReceived(const QByteArray &bytes);
    void handle(const DeviceRequest &request);
    void reply(const QByteArray &bytes);
    void trace(const QString &line) const;
    // An SMS modem in work mode: SMS frames 7B head number length(2) content 7D
    // gathered from the line, each answered 7B head number 00 01 status 7D.
    void takeSmsFrames();
    void sendSms(const SmsFrame &frame);

    Transport &transport_;
    DeviceState &state_;
    bool verbose_;
    DeviceRequestReader reader_;
    QByteArray smsPending_;
    QTimer quiet_;
};
