/*
 * Sends SMS messages through the modem on the serial link, to one number or to every number of the
 * list in turn. SendClicked checks the form and starts. SendSms builds and sends one frame from
 * the form's settings. In a group, the modem's answer (AnswerArrived) or a timer5_ tick moves on
 * through continueGroup. awaiting_ marks a sent frame not yet answered, and stopFlag_ asks a
 * running group to halt.
 */
#include "tools/sms_sending.h"
#include "links/serial_link.h"
#include "platform/form.h"
#include "platform/presenter.h"
#include "platform/text_codec.h"
#include "protocol/comm_fun.h"
#include "protocol/sms_frame.h"
#include "tools/sms_texts.h"
#include <limits>

using namespace SmsTexts;

namespace {
const QString Target = QStringLiteral("ComboBox_4");
const QString Message = QStringLiteral("Memo2");
const QString Group = QStringLiteral("CheckBox1");
const QString Interval = QStringLiteral("SpinEdit1");
const QString Progress = QStringLiteral("ProgressBar1");
const QString HexEcho = QStringLiteral("CheckBox2");
constexpr int LogLimit = 1000;

// The controls locked while a message is on its way.
const char *const LockedWhileSending[] = {
    "SpeedButton_14", "ComboBox_4", "CheckBox1", "ComboBox_5", "ComboBox_7", "SpeedButton_8", "SpinEdit1",
};

// A number as the log shows it: control characters of a hostile answer as dots.
QString printable(const QByteArray &raw)
{
    // Bytes below 0x20 and DEL become dots, so a number holding a line break cannot split a log
    // line.
    QString text = TextCodec::decode(raw);
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('.');
    return text;
}
} // namespace

SmsSending::SmsSending(const SmsSendingContext &ctx, SerialLink &link, QObject *parent)
    : QObject(parent), ctx_(ctx), link_(link)
{
    timer5_.setInterval(DefaultIntervalMs);
    connect(&timer5_, &QTimer::timeout, this, &SmsSending::timer5Tick);
}

bool SmsSending::chinese() const
{
    return ctx_.uiLanguage == QLatin1String("CN");
}

bool SmsSending::groupSending() const
{
    return ctx_.form.checked(Group);
}

void SmsSending::show(const QString &line)
{
    if (ctx_.presenter.logLineCount() > LogLimit)
        ctx_.presenter.clearLog();
    ctx_.presenter.log(line);
}

void SmsSending::setProgress(int position)
{
    progress_ = position;
    emit progressChanged(progress_, progressMax_);
}

void SmsSending::SendClicked()
{
    Form &form = ctx_.form;
    ctx_.currentOperation = QStringLiteral("SMS");
    if (form.text(Target).isEmpty() || form.text(Message).isEmpty()) {
        ctx_.presenter.warning(Text(EmptyTarget, chinese()));
        return;
    }
    if (!ctx_.modemWorking) {
        ctx_.presenter.warning(Text(NotWorking, chinese()));
        return;
    }
    if (groupSending()) {
        const QStringList numbers = form.items(Target);
        if (!numbers.isEmpty()) {
            form.setIndex(Target, 0);
            form.setText(Target, numbers.first());
        }
        progressMax_ = int(numbers.size());
        form.setVisible(Progress, true);
        setProgress(1);
        bool ok = false;
        int seconds = form.text(Interval).toInt(&ok);
        // An empty, non-numeric or too small interval is replaced by MinIntervalSeconds, and the
        // box then shows the value used.
        if (!ok || seconds < MinIntervalSeconds) {
            seconds = MinIntervalSeconds;
            form.setText(Interval, QString::number(seconds));
        }
        // A box holding more seconds than a timer counts in milliseconds waits as long as it can.
        timer5_.setInterval(int(qMin<qint64>(qint64(seconds) * secondMs_, std::numeric_limits<int>::max())));
    }
    // SetSmsSending starts timer5_ for every send; SendSms stops it again when the send is not to
    // a group.
    SetSmsSending(true);
    stopFlag_ = false;
    SendSms();
}

bool SmsSending::SendSms()
{
    const Form &form = ctx_.form;
    SmsMessage message;
    // ComboBox_7 index 0 is protocol B and any other index A. ComboBox_5 index 0 is HEX, index 2
    // UCS2 and anything else ASCII.
    message.protocol = form.index(QStringLiteral("ComboBox_7")) == 0 ? SmsProtocol::B : SmsProtocol::A;
    const int type = form.index(QStringLiteral("ComboBox_5"));
    message.dataType = type == 0 ? SmsDataType::Hex : type == 2 ? SmsDataType::Ucs2 : SmsDataType::Ascii;
    message.newVersion = form.checked(QStringLiteral("CheckBox3"));
    message.number = form.text(Target);
    // The memo holds its lines with CR LF, as the modem expects them.
    message.text = form.text(Message);
    message.text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    // The head byte and the two-byte length cannot carry more; a cut frame would
    // send a wrong message, or send it to a wrong number.
    const int maxNumber = SmsMaxNumberBytes(message.newVersion);
    // Type B sends no number, so only type A is held to the head byte's limit.
    const bool numberTooLong = message.protocol == SmsProtocol::A && TextCodec::encode(message.number).size() > maxNumber;
    if (numberTooLong || SmsContent(message.dataType, message.text).size() > SmsMaxContent) {
        ctx_.presenter.warning(numberTooLong ? Text(NumberTooLong, chinese()).arg(maxNumber) : Text(TooLong, chinese()));
        // A refusal ends the whole run, a group included, and hides the bar.
        SetSmsSending(false);
        stopFlag_ = true;
        ctx_.form.setVisible(Progress, false);
        return false;
    }
    const QByteArray frame = BuildSmsFrame(message);
    if (!link_.send(frame)) {
        // The link has said why; the rest of a group would fail the same way.
        awaiting_ = false;
        SetSmsSending(false);
        stopFlag_ = true;
        ctx_.form.setVisible(Progress, false);
        return false;
    }
    // Set only after the link took the frame, so each frame lets an answer continue the group
    // once.
    awaiting_ = true;
    const QString spaced = QString::fromLatin1(TCommFun::BytesToHex(frame, true));
    ctx_.presenter.setStatus(2, Text(Sending, chinese()));
    show(Text(Sending, chinese()));
    if (ctx_.showCodes)
        show(QStringLiteral("Sending:") + spaced);
    if (form.checked(HexEcho))
        show(QStringLiteral("(HEX:)") + spaced);
    // In a group the timer restarts for every frame, so a silent modem still moves on after the
    // interval.
    if (groupSending())
        timer5_.start();
    else
        timer5_.stop();
    return true;
}

void SmsSending::SetSmsSending(bool sending)
{
    for (const char *name : LockedWhileSending)
        ctx_.form.setEnabled(QString::fromLatin1(name), !sending);
    if (sending)
        timer5_.start();
    else
        timer5_.stop();
    // Comparing with the old state keeps repeated stop calls from emitting sendingEnded twice.
    const bool was = sending_;
    sending_ = sending;
    if (was != sending) {
        emit sendingChanged(sending);
        if (!sending)
            emit sendingEnded();
    }
}

void SmsSending::StopClicked()
{
    SetSmsSending(false);
    stopFlag_ = true;
    // The group timer is stopped, so no tick would hide the bar for a silent modem.
    ctx_.form.setVisible(Progress, false);
    // The modem is marked as working again, so the next Send is not refused.
    ctx_.modemWorking = true;
}

void SmsSending::AnswerArrived(const QByteArray &hex)
{
    // The answer is read with the new-version box as it stands now, not as it was when the frame
    // was sent.
    const std::optional<SmsAnswer> answer = ParseSmsAnswer(hex, ctx_.form.checked(QStringLiteral("CheckBox3")));
    if (!answer)
        return;
    const QString number = printable(answer->number);
    const bool ch = chinese();
    if (answer->status == SmsStatus::Sent) {
        show(Text(SentLog, ch).arg(number));
        ctx_.presenter.setStatus(2, Text(SentStatus, ch).arg(number));
    } else if (answer->status == SmsStatus::Failed) {
        show(Text(FailedLog, ch).arg(number));
        ctx_.presenter.setStatus(2, Text(FailedStatus, ch).arg(number));
    }
    // An answer with any other status leaves the timer running, but it still goes through the
    // steps below.
    if ((answer->status == SmsStatus::Sent || answer->status == SmsStatus::Failed) && groupSending())
        timer5_.stop();
    // answered is emitted even for an answer nobody waits for, with status -1 when the answer was
    // too short.
    emit answered(number, answer->status);

    // An answer nobody waits for (a repeat, or one after the time-out moved on)
    // must not send anything.
    if (!awaiting_)
        return;
    awaiting_ = false;
    if (!groupSending()) {
        SetSmsSending(false);
        stopFlag_ = true;
        return;
    }
    continueGroup();
}

void SmsSending::timer5Tick()
{
    if (!groupSending())
        return;
    // A tick means the modem stayed silent for the interval. Clearing awaiting_ makes a late
    // answer to that frame send nothing.
    awaiting_ = false;
    continueGroup();
}

void SmsSending::continueGroup()
{
    Form &form = ctx_.form;
    const bool ch = chinese();
    const QStringList numbers = form.items(Target);
    const int current = form.index(Target);
    // An index at or past the last item ends the group. With an empty list, current is -1 and
    // size-1 is -1, so the group ends at once.
    if (current >= numbers.size() - 1) {
        setProgress(int(numbers.size()));
        SetSmsSending(false);
        stopFlag_ = true;
        show(Text(GroupDone, ch));
        ctx_.presenter.setStatus(2, Text(GroupDone, ch));
        form.setVisible(Progress, false);
    } else if (stopFlag_) {
        SetSmsSending(false);
        form.setVisible(Progress, false);
        show(Text(GroupStoppedLog, ch));
        ctx_.presenter.setStatus(2, Text(GroupStoppedStatus, ch));
    } else {
        const int next = current + 1;
        form.setIndex(Target, next);
        form.setText(Target, numbers.at(next));
        // Items count from zero, so moving to item 2 shows progress 3 of the list's size.
        setProgress(next + 1);
        SendSms();
    }
}
