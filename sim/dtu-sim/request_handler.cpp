/*
 * Turns bytes from a Transport into the simulated device's answers on the serial path. onReceived
 * sends them to an SMS frame buffer when the device is an SMS modem in work mode and the bytes
 * begin with 7B. Otherwise they go to reader_, which yields requests for handle, and each answer
 * goes back through reply and SendShaped. A quiet timer restarted after every read feeds leftover
 * SMS bytes to reader_ and then drops any request still unfinished, so both buffers are emptied
 * after a pause.
 */
#include "request_handler.h"
#include "device_commands.h"
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "protocol/read_reply.h"
#include "protocol/search_reply.h"
#include "protocol/sms_frame.h"
#include "protocol/ucs2_text.h"
#include "protocol/write_reply.h"
#include "transport.h"
#include <cstdio>

RequestHandler::RequestHandler(Transport &transport, DeviceState &state, bool verbose, QObject *parent)
    : QObject(parent), transport_(transport), state_(state), verbose_(verbose)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(QuietResetMs);
    connect(&quiet_, &QTimer::timeout, this, [this] {
        // Bytes that never made an SMS frame may be a request (the mode switch).
        if (!smsPending_.isEmpty()) {
            const QByteArray pending = smsPending_;
            smsPending_.clear();
            for (const DeviceRequest &r : reader_.feed(pending))
                handle(r);
        }
        if (reader_.hasPending()) {
            trace(QStringLiteral("dropped an unfinished request"));
            reader_.reset();
        }
    });
    connect(&transport_, &Transport::received, this, &RequestHandler::onReceived);
}

void RequestHandler::trace(const QString &line) const
{
    if (!verbose_)
        return;
    std::fprintf(stderr, "dtu-sim: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void RequestHandler::onReceived(const QByteArray &bytes)
{
    trace(QStringLiteral("rx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
    // A request already half read by reader_ keeps going to it, even on an SMS modem.
    const bool smsLine = state_.smsModem && !state_.configurationMode && !reader_.hasPending();
    // Once an SMS frame has begun, later reads join it whatever their first byte.
    if (smsLine && (!smsPending_.isEmpty() || bytes.startsWith('\x7B'))) {
        smsPending_ += bytes;
        takeSmsFrames();
        quiet_.start();
        return;
    }
    const QList<DeviceRequest> requests = reader_.feed(bytes);
    const QByteArray noise = reader_.takeDropped();
    if (!noise.isEmpty())
        trace(QStringLiteral("ignored ") + QString::fromLatin1(TCommFun::BytesToHex(noise, true)));
    // A modem at work sends what is not a request as it stands (protocol type B).
    if (!noise.isEmpty() && smsLine)
        std::printf("SMS (type B): %s\n", TCommFun::BytesToHex(noise, true).trimmed().constData());
    std::fflush(stdout);
    for (const DeviceRequest &r : requests)
        handle(r);
    // Restarted on every read, so the quiet handling runs QuietResetMs after the last byte.
    quiet_.start();
}

void RequestHandler::takeSmsFrames()
{
    for (;;) {
        SmsFrame frame;
        // Each pass takes one frame from the front. The loop ends when the buffer is empty or
        // holds the start of a frame still arriving.
        const SmsFrameScan scan = ScanSmsFrame(smsPending_, &frame);
        if (scan == SmsFrameScan::Incomplete)
            return;
        if (scan == SmsFrameScan::Complete) {
            smsPending_.remove(0, frame.size);
            sendSms(frame);
            continue;
        }
        // Not a frame: drop up to the next start byte.
        const qsizetype next = smsPending_.indexOf('\x7B', 1);
        // The search starts at 1 so the 7B that began the bad frame is dropped; e.g. 7B 00 7B ...
        // loses two bytes, and scanning retries at the second 7B.
        trace(QStringLiteral("ignored ") + QString::fromLatin1(TCommFun::BytesToHex(smsPending_.left(next < 0 ? smsPending_.size() : next), true)));
        smsPending_.remove(0, next < 0 ? smsPending_.size() : next);
        if (smsPending_.isEmpty())
            return;
    }
}

void RequestHandler::sendSms(const SmsFrame &frame)
{
    QString text;
    switch (frame.dataType) {
    case SmsDataType::Hex: text = QString::fromLatin1(TCommFun::BytesToHex(frame.content, true).trimmed()); break;
    case SmsDataType::Ascii: text = TextCodec::decode(frame.content); break;
    case SmsDataType::Ucs2: text = Ucs2HexToText(frame.content); break;
    }
    // failSms makes every SMS report failure, both in the printed line and in the status of the
    // answer sent back.
    const int status = state_.failSms ? SmsStatus::Failed : SmsStatus::Sent;
    std::printf("SMS to %s%s: %s\n", TextCodec::decode(frame.number).toLocal8Bit().constData(),
                status == SmsStatus::Sent ? "" : " (failed)", text.toLocal8Bit().constData());
    std::fflush(stdout);
    reply(BuildSmsAnswer(frame.head, frame.number, status));
}

void RequestHandler::handle(const DeviceRequest &request)
{
    switch (request.kind) {
    case DeviceRequest::SearchDtu:
    case DeviceRequest::SearchSmsModem: {
        // A DTU search and an SMS modem search are answered only by the matching device type; the
        // other only leaves a trace.
        const bool forSmsModem = request.kind == DeviceRequest::SearchSmsModem;
        if (forSmsModem != state_.smsModem) {
            trace(QStringLiteral("search for another device type, not answered"));
            return;
        }
        state_.configurationMode = true; // the search holds the device in configuration mode
        reply(BuildSearchReply(TextCodec::encode(state_.searchText())));
        return;
    }
    case DeviceRequest::DirectFrame:
        // Work-mode filtering comes first, so a frame ignored there reaches neither the device
        // commands nor the read and write below.
        if (IgnoredInWorkMode(state_, request)) {
            trace(QStringLiteral("work mode: frame with code %1 ignored").arg(QString::fromLatin1(TCommFun::IntToHex(request.code, 1))));
            return;
        }
        // Device commands get first claim on a direct frame; only frames they do not handle fall
        // through to write and read.
        if (const DeviceCommandAnswer answer = AnswerDeviceCommand(state_, request); answer.handled) {
            trace(answer.note);
            if (!answer.reply.isEmpty())
                reply(answer.reply);
            return;
        }
        if (request.code == Cmd::WriteSerial) {
            // A write: 0x92 when every item was stored, 0x93 when refused (by
            // --refuse-writes, or a block whose last item runs past its end).
            const bool stored = !state_.refuseWrites
                && (state_.forgetWrites ? ParameterStore(state_.parameters).write(request.payload)
                                        : state_.parameters.write(request.payload));
            // With forgetWrites the block is written to a temporary copy, so the answer shows
            // whether it was accepted while state_.parameters stays unchanged.
            trace(stored ? QStringLiteral("parameters written") : QStringLiteral("write refused"));
            reply(BuildWriteAnswer(stored));
            return;
        }
        if (request.code == Cmd::ReadAllSerial) {
            // No payload: every parameter; otherwise the identifiers named (the grouped reads).
            reply(BuildReadReply(request.payload.isEmpty() ? state_.parameters.block()
                                                           : state_.parameters.itemsFor(request.payload)));
            return;
        }
        trace(QStringLiteral("frame with code %1 not handled").arg(QString::fromLatin1(TCommFun::IntToHex(request.code, 1))));
        return;
    }
}

void RequestHandler::reply(const QByteArray &bytes)
{
    trace(QStringLiteral("tx ") + QString::fromLatin1(TCommFun::BytesToHex(bytes, true)));
    // This handler is the shaping context, so a second half still waiting is not sent once the
    // handler is destroyed.
    SendShaped(state_.replyShape, this, [this](const QByteArray &b) { transport_.send(b); }, bytes);
}
