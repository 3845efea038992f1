#include "app/reply_dispatcher.h"
#include "app/io_states.h"
#include "app/enabling_rules.h"
#include "app/main_window_setup.h"
#include "app/port_set_logic.h"
#include "app/search_operation.h"
#include "app/text/device_texts.h"
#include "app/text/read_texts.h"
#include "app/text/serial_texts.h"
#include "app/text/write_texts.h"
#include "app/network_session.h"
#include "links/reply_assembler.h"
#include "links/serial_link.h"
#include "pages/batch_id.h"
#include "pages/page_clear.h"
#include "app/batch_step.h"
#include "pages/parameter_decoder.h"
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include "protocol/frames.h"
#include "protocol/read_reply.h"
#include "protocol/search_reply.h"
#include "tools/sms_sending.h"
#include <utility>

using namespace SerialTexts;

namespace {
constexpr quint8 DirectStart = 0x7B;
constexpr quint8 DirectEnd = 0x7C;
const QByteArray AddressedStart = "A881";
constexpr int DirectCodePosition = 3;
constexpr int AddressedCodePosition = 35;
constexpr int TargetIdOffset = 2;   // raw bytes 3..13
constexpr int TargetIdLength = 11;
constexpr int TargetZoneOffset = 13; // raw bytes 14..17
constexpr int TargetZoneLength = 4;

// The reply as the log shows it: control characters as dots, so a hostile reply
// cannot break the log's lines.
QString printable(const QByteArray &raw)
{
    QString text = TextCodec::decode(raw);
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('.');
    return text;
}

// An ID or area code holding a control character (a line break above all) would
// forge keys in Config.ini, where both are kept.
bool holdsControlCharacter(const QByteArray &raw)
{
    for (const char c : raw)
        if (uchar(c) < 0x20 || uchar(c) == 0x7F)
            return true;
    return false;
}

// A long reply is echoed by its head and its length, so a device that streams
// without pause cannot grow the log by megabytes a line.
constexpr int EchoWholeUpTo = 4096;
constexpr int EchoHead = 1024;

QString echoTail(const QByteArray &reply)
{
    return reply.size() > EchoWholeUpTo ? QStringLiteral("... (%1 bytes)").arg(reply.size()) : QString();
}

QByteArray echoed(const QByteArray &reply)
{
    return reply.size() > EchoWholeUpTo ? reply.left(EchoHead) : reply;
}

// At most the first 64 bytes as spaced hex, then the count of the rest.
QString shortHex(const QByteArray &bytes)
{
    constexpr int Shown = 64;
    QString hex = QString::fromLatin1(TCommFun::BytesToHex(bytes.left(Shown), true)).trimmed();
    if (bytes.size() > Shown)
        hex += QStringLiteral(" ... (+%1)").arg(bytes.size() - Shown);
    return hex;
}
} // namespace

ReplyDispatcher::ReplyDispatcher(AppContext &ctx, QObject *parent) : QObject(parent), ctx_(ctx)
{
}

int ReplyDispatcher::ByteAt(const QByteArray &hex, int position)
{
    if (position < 1 || position + 1 > hex.size())
        return -1;
    return TCommFun::HexPairToByte(hex.at(position - 1), hex.at(position));
}

qsizetype ReplyDispatcher::FindByte(const QByteArray &hex, quint8 byte)
{
    const QByteArray digits = TCommFun::IntToHex(byte, 1);
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        if (hex.at(i) == digits.at(0) && hex.at(i + 1) == digits.at(1))
            return i;
    return -1;
}

bool ReplyDispatcher::AwaitsConfigurationReply(const Session &session)
{
    const QString &op = session.CurrentOperation;
    return op == QLatin1String("Search") || op == QLatin1String("Read") || op == QLatin1String("Set")
        || op == QLatin1String("Restar");
}

FrameRules ReplyDispatcher::CurrentFrameRules(const AppContext &ctx)
{
    return {!AwaitsConfigurationReply(ctx.session), ctx.form.checked(QStringLiteral("CheckBox3"))};
}

void ReplyDispatcher::ConfigureAssembler(ReplyAssembler &assembler, const AppContext &ctx)
{
    assembler.setRules([&ctx] { return CurrentFrameRules(ctx); });
    assembler.setReplyWaitMs(ctx.session.ReplyWaitMs);
    assembler.setWaitQuietGap(ctx.session.WaitQuietGap);
}

void ReplyDispatcher::listenTo(SerialLink &link)
{
    ConfigureAssembler(link.assembler(), ctx_);
    connect(&link, &SerialLink::replyReceived, this, &ReplyDispatcher::DispatchReply);
    connect(&link, &SerialLink::replyIncomplete, this, &ReplyDispatcher::ReplyIncomplete);
    connect(&link, &SerialLink::noiseDropped, this, &ReplyDispatcher::NoiseDropped);
}

void ReplyDispatcher::listenTo(NetworkSession &net)
{
    connect(&net, &NetworkSession::replyReceived, this, &ReplyDispatcher::DispatchReply);
    connect(&net, &NetworkSession::replyIncomplete, this, &ReplyDispatcher::ReplyIncomplete);
    connect(&net, &NetworkSession::noiseDropped, this, &ReplyDispatcher::NoiseDropped);
}

void ReplyDispatcher::ReplyIncomplete(const QByteArray &bytes)
{
    const QString text = ReadTexts::Cn(ctx_, ReadTexts::IncompleteReply);
    TrimLog(ctx_.presenter);
    ctx_.presenter.log(text + QStringLiteral(" (%1): ").arg(bytes.size()) + shortHex(bytes));
    ctx_.presenter.setStatus(2, text);
    ctx_.session.FullReadAwaited = false;
    emit replyFailed(text);
}

void ReplyDispatcher::NoiseDropped(const QByteArray &bytes)
{
    TrimLog(ctx_.presenter);
    ctx_.presenter.log(ReadTexts::Cn(ctx_, ReadTexts::NoiseDropped) + shortHex(bytes));
}

void ReplyDispatcher::DispatchReply(const QByteArray &reply)
{
    if (stopped_)
        return;
    if (holding_) {
        hold(reply);
        return;
    }
    const QByteArray hex = TCommFun::BytesToHex(reply);
    if (ctx_.session.ShowCodes)
        logReply(reply);

    if (!AwaitsConfigurationReply(ctx_.session))
        smsSendingReply(hex);
    else if (ctx_.session.SmsModemMode == 0)
        dtuReply(hex);
    else
        smsModemReply(hex);
}

void ReplyDispatcher::logReply(const QByteArray &reply)
{
    TrimLog(ctx_.presenter);
    const QByteArray shown = echoed(reply);
    const QString tail = echoTail(reply);
    ctx_.presenter.log(QStringLiteral("Receive(ASCII):") + printable(shown)
                       + (tail.isEmpty() ? QString() : QLatin1Char(' ') + tail));
    ctx_.presenter.log(QStringLiteral("Receive(HEX):") + QString::fromLatin1(TCommFun::BytesToHex(shown, true)) + tail);
}

void ReplyDispatcher::hold(const QByteArray &reply)
{
    if (held_.size() >= MaxHeldReplies || heldBytes_ + reply.size() > MaxHeldBytes) {
        if (!droppedWhileHolding_) {
            droppedWhileHolding_ = true;
            ctx_.presenter.log(ReadTexts::En(ctx_, ReadTexts::HeldRepliesDropped));
        }
        return;
    }
    held_.append(reply);
    heldBytes_ += reply.size();
}

void ReplyDispatcher::stop()
{
    stopped_ = true;
    held_.clear();
    heldBytes_ = 0;
}

// Branch A: the modem's answer to an SMS message; SMS sending reports it and
// moves a group on.
void ReplyDispatcher::smsSendingReply(const QByteArray &hex)
{
    if (sms_)
        sms_->AnswerArrived(hex);
}

// Branch B. Leading bytes are dropped only when the reply holds both a start and
// an end byte; the search is byte-aligned, so noise cannot shift the digit pairs.
// An addressed reply is taken as it stands: its ID, area code and parameter values
// may well hold the bytes 7B and 7C, and cutting in front of them would turn the
// rest into a direct reply.
void ReplyDispatcher::dtuReply(QByteArray hex)
{
    if (hex.startsWith(AddressedStart)) {
        dtuAddressedReply(hex);
        return;
    }
    const qsizetype start = FindByte(hex, DirectStart);
    if (start > 0 && FindByte(hex, DirectEnd) >= 0)
        hex.remove(0, start);
    if (ByteAt(hex, 1) == DirectStart)
        dtuDirectReply(hex);
    else if (hex.startsWith(AddressedStart))
        dtuAddressedReply(hex);
}

void ReplyDispatcher::dtuDirectReply(const QByteArray &hex)
{
    switch (ByteAt(hex, DirectCodePosition)) {
    case Cmd::SearchReply:
        searchAnswer(hex, false);
        break;
    case Cmd::WriteSerial: // 0x91 answers a read
        readAnswer(hex, EnablingEvent::ParametersReadOverSerial);
        break;
    case Cmd::ModeSwitch:
        modeAnswer(hex);
        break;
    case Cmd::WriteOk:
        writeConfirmed(false);
        break;
    case Cmd::WriteFailed:
        writeRefused(false);
        break;
    default:
        break; // codes outside the table are ignored
    }
}

// Every addressed reply names the device it came from; a reply too short to hold
// the ID and the area code, or one whose ID or area code holds a control
// character, leaves both as they were.
void ReplyDispatcher::dtuAddressedReply(const QByteArray &hex)
{
    const QByteArray raw = TCommFun::HexToBytes(hex);
    if (raw.size() >= TargetZoneOffset + TargetZoneLength
        && !holdsControlCharacter(raw.mid(TargetIdOffset, TargetIdLength + TargetZoneLength))) {
        ctx_.session.TargetId = QString::fromLatin1(raw.mid(TargetIdOffset, TargetIdLength));
        ctx_.session.TargetZone = QString::fromLatin1(raw.mid(TargetZoneOffset, TargetZoneLength));
    }
    switch (ByteAt(hex, AddressedCodePosition)) {
    case Cmd::WriteNetwork: // 0x81 answers a read
        readAnswer(hex, EnablingEvent::ParametersReadOverNetwork);
        break;
    case Cmd::NetWriteOk:
        writeConfirmed(true);
        break;
    case Cmd::NetWriteFailed:
        writeRefused(true);
        break;
    case Cmd::SetIoReply:
    case Cmd::ReadIoReply:
        ShowIoStates(ctx_, commForm_, ctx_.session.TargetId, hex);
        break;
    default:
        break;
    }
}

// Branch C: serial path only, direct frames only.
void ReplyDispatcher::smsModemReply(QByteArray hex)
{
    const qsizetype start = FindByte(hex, DirectStart);
    if (start > 0)
        hex.remove(0, start);
    if (ByteAt(hex, 1) != DirectStart)
        return;
    switch (ByteAt(hex, DirectCodePosition)) {
    case Cmd::SearchReply:
        searchAnswer(hex, true);
        break;
    case Cmd::WriteSerial:
        readAnswer(hex, EnablingEvent::ParametersReadFromSmsModem);
        break;
    case Cmd::WriteOk:
        smsModemWriteConfirmed();
        break;
    case Cmd::WriteFailed:
        smsModemWriteRefused();
        break;
    case Cmd::WriteRestartOk:
        smsModemRestarted();
        break;
    case Cmd::ModeSwitch:
        modeAnswer(hex);
        break;
    default:
        break;
    }
}

// 0x90: L at positions 5-8, the text in the 2L characters from position 9.
void ReplyDispatcher::searchAnswer(const QByteArray &hex, bool smsModem)
{
    if (search_)
        search_->stop();
    Form &form = ctx_.form;
    EnableFor(form, smsModem ? EnablingEvent::SearchAnsweredBySmsModem : EnablingEvent::SearchAnsweredByDtu);

    const qint64 length = TCommFun::HexToInt(hex.mid(4, 4));
    const QByteArray text = TCommFun::HexToBytes(hex.mid(8, int(qMin<qint64>(2 * length, hex.size()))));
    const SearchVersions v = SplitSearchText(TextCodec::decode(text), ctx_.session.factoryVariant());

    if (smsModem) {
        ctx_.presenter.setStatus(2, En(ctx_, SmsModemFoundStatus).arg(v.hardware, v.software));
        ctx_.presenter.information(En(ctx_, SmsModemFoundBox).arg(v.hardware, v.software));
    } else {
        const QString found = En(ctx_, DtuFound).arg(v.hardware, v.software);
        ctx_.presenter.setStatus(2, found);
        ctx_.presenter.information(found);
    }
    emit searchAnswered(v.hardware, v.software, smsModem);
    if (search_) {
        search_->showIdle();
    } else {
        form.setText(QStringLiteral("SpeedButton2"), En(ctx_, SearchCaption));
        form.setText(QStringLiteral("N6"), En(ctx_, StartSearchEntry));
    }
}

// 0x91 (direct: L at positions 5-8, the block from 9) and 0x81 (addressed: L at
// 39-42, the block from 43). The decoders apply what the block holds and touch no
// other control, however the reply lies about its length.
void ReplyDispatcher::readAnswer(const QByteArray &hex, EnablingEvent event)
{
    if (std::exchange(ctx_.session.FullReadAwaited, false))
        ClearParameterPages(ctx_.form);
    EnableFor(ctx_.form, event);
    const bool smsModem = event == EnablingEvent::ParametersReadFromSmsModem;
    if (smsModem)
        ApplySmsModemParameterBlock(DirectReplyBlock(hex), ctx_.form);
    else if (event == EnablingEvent::ParametersReadOverNetwork)
        ApplyParameterBlock(AddressedReplyBlock(hex), ctx_.form);
    else
        ApplyParameterBlock(DirectReplyBlock(hex), ctx_.form);

    const QString done = ReadTexts::En(ctx_, ReadTexts::ReadDone);
    ctx_.presenter.setStatus(2, done);
    if (smsModem)
        ctx_.presenter.log(done);
    ctx_.presenter.information(done);
    emit parametersRead(smsModem);
}

// 0x99: the fourth byte names the mode the device now runs in, 00 configuration
// and 01 work; any other value, or a reply too short to hold it, shows nothing.
void ReplyDispatcher::modeAnswer(const QByteArray &hex)
{
    using namespace DeviceTexts;
    constexpr int ModePosition = 7;
    const int mode = ByteAt(hex, ModePosition);
    if (mode == 0x00) {
        const QString done = DeviceTexts::En(ctx_, NowSettingMode);
        ctx_.presenter.setStatus(2, done);
        ctx_.presenter.information(done);
    } else if (mode == 0x01) {
        ctx_.presenter.setStatus(2, DeviceTexts::En(ctx_, NowWorkModeStatus));
        ctx_.presenter.information(DeviceTexts::En(ctx_, NowWorkModeBox));
    } else {
        return;
    }
    emit modeSwitched(mode == 0x01);
}

// 0x92 (direct) and 0xA0 (addressed): the write, a restart or a factory restore was
// confirmed; CurrentOperation words the answer. The answer to a page write or
// set-all steps the batch ID (on every path, in both languages) before the
// question is asked.
void ReplyDispatcher::writeConfirmed(bool addressed)
{
    using namespace WriteTexts;
    ctx_.presenter.setStatus(2, WriteTexts::En(ctx_, addressed ? NetSetOk : SetOk));
    EnableFor(ctx_.form, EnablingEvent::WriteConfirmed);
    holding_ = true;
    StepBatchIdAfterConfirmedWrite(ctx_);
    emit writeAnswered(true);
    const QString &op = ctx_.session.CurrentOperation;
    if (op == QLatin1String("Set")) {
        if (ctx_.presenter.ask(WriteTexts::En(ctx_, addressed ? NetRestartQuestion : RestartQuestion)))
            emit restartRequested();
    } else if (op == QLatin1String("Restar")) {
        ctx_.presenter.information(WriteTexts::En(ctx_, addressed ? NetRestarted : Restarted));
    } else {
        ctx_.presenter.information(WriteTexts::En(ctx_, addressed ? NetSetOkBox : SetOk));
    }
    holding_ = false;
    droppedWhileHolding_ = false;
    while (!held_.isEmpty() && !holding_) {
        const QByteArray next = held_.takeFirst();
        heldBytes_ -= next.size();
        DispatchReply(next);
    }
}

// 0x93 (direct, with a warning box) and 0xA1 (addressed, status text only).
void ReplyDispatcher::writeRefused(bool addressed)
{
    using namespace WriteTexts;
    ctx_.presenter.setStatus(2, WriteTexts::En(ctx_, addressed ? NetSetFailed : SetFailed));
    ctx_.session.PageWriteAwaited = false;
    emit writeAnswered(false);
    if (!addressed)
        ctx_.presenter.warning(WriteTexts::En(ctx_, SetFailedBox));
}

// An SMS modem's 0x92: the modem is in its configuration state until the restart
// that follows at once confirms with 0x9B; the serial settings written are kept
// for reopening the port then.
void ReplyDispatcher::smsModemWriteConfirmed()
{
    using namespace WriteTexts;
    ctx_.session.ModemWorking = false;
    const QString done = WriteTexts::En(ctx_, ModemSetOk);
    ctx_.presenter.setStatus(2, done);
    ctx_.presenter.log(done);
    EnableFor(ctx_.form, EnablingEvent::WriteConfirmedBySmsModem);
    pendingSerial_.clear();
    for (const char *list : {"ComboBox_8", "ComboBox_9", "ComboBox_10", "ComboBox_11"})
        pendingSerial_ << ctx_.form.index(QLatin1String(list));
    emit writeAnswered(true);
    emit smsModemRestartRequested();
}

void ReplyDispatcher::smsModemWriteRefused()
{
    using namespace WriteTexts;
    ctx_.presenter.setStatus(2, WriteTexts::En(ctx_, SetFailed));
    ctx_.presenter.log(WriteTexts::En(ctx_, ModemSetFailedLog));
    emit writeAnswered(false);
    ctx_.presenter.warning(WriteTexts::En(ctx_, SetFailedBox));
}

// 0x9B: written and restarted. The port is reopened with the serial settings the
// modem now runs with; without a confirmed write before it (nothing pending) the
// port stays as it is, and a list the SMS page left unchosen keeps its setting.
void ReplyDispatcher::smsModemRestarted()
{
    using namespace WriteTexts;
    ctx_.presenter.setStatus(2, WriteTexts::En(ctx_, ModemRestartedStatus));
    const QString done = WriteTexts::En(ctx_, ModemRestarted);
    ctx_.presenter.log(done);
    ctx_.presenter.information(done);
    ctx_.session.ModemWorking = true;
    emit smsModemRestartConfirmed();
    if (!port_ || pendingSerial_.size() != 4)
        return;
    const char *dialogLists[] = {"ComboBox2", "ComboBox4", "ComboBox6", "ComboBox3"};
    Form &dialog = port_->dialog();
    for (int i = 0; i < 4; ++i) {
        const QString list = QLatin1String(dialogLists[i]);
        if (pendingSerial_.at(i) >= 0 && pendingSerial_.at(i) < dialog.items(list).size())
            dialog.setIndex(list, pendingSerial_.at(i));
    }
    port_->close();
    port_->open();
}
