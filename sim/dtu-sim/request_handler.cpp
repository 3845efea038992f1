#include "request_handler.h"
#include "device_commands.h"
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "protocol/read_reply.h"
#include "protocol/search_reply.h"
#include "protocol/write_reply.h"
#include "transport.h"
#include <cstdio>

RequestHandler::RequestHandler(Transport &transport, DeviceState &state, bool verbose, QObject *parent)
    : QObject(parent), transport_(transport), state_(state), verbose_(verbose)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(QuietResetMs);
    connect(&quiet_, &QTimer::timeout, this, [this] {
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
    const QList<DeviceRequest> requests = reader_.feed(bytes);
    const QByteArray noise = reader_.takeDropped();
    if (!noise.isEmpty())
        trace(QStringLiteral("ignored ") + QString::fromLatin1(TCommFun::BytesToHex(noise, true)));
    for (const DeviceRequest &r : requests)
        handle(r);
    quiet_.start();
}

void RequestHandler::handle(const DeviceRequest &request)
{
    switch (request.kind) {
    case DeviceRequest::SearchDtu:
    case DeviceRequest::SearchSmsModem: {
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
        if (IgnoredInWorkMode(state_, request)) {
            trace(QStringLiteral("work mode: frame with code %1 ignored").arg(QString::fromLatin1(TCommFun::IntToHex(request.code, 1))));
            return;
        }
        if (const DeviceCommandAnswer answer = AnswerDeviceCommand(state_, request); answer.handled) {
            trace(answer.note);
            if (!answer.reply.isEmpty())
                reply(answer.reply);
            return;
        }
        if (request.code == Cmd::WriteSerial) {
            // A write: 0x92 when every item was stored, 0x93 when refused (by
            // --refuse-writes, or a block whose last item runs past its end).
            const bool stored = !state_.refuseWrites && state_.parameters.write(request.payload);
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
    transport_.send(bytes);
}
