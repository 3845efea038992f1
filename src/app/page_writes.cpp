/*
 * Turns a button click on the parameter pages into a frame on the configured path. Table holds one
 * PageWriteRow per button: its kind, page selector, optional check, allowed paths and progress
 * texts. click looks the button up. Page and SMS Modem writes go through prepare, which checks the
 * input and builds a PreparedWrite, and then through send; group reads build and send at once.
 * sendOn picks the serial link or the injected network or WiFi sender, and outcome_ records
 * whether the last attempt stopped, was sent or failed to send.
 */
#include "app/page_writes.h"
#include "links/serial_link.h"
#include "pages/batch_id.h"
#include "pages/page_clear.h"
#include "pages/page_controls.h"
#include "pages/parameter_encoder.h"

using namespace WriteTexts;

namespace {
using R = PageWriteRow;
// Com, Network and WiFi are separate bits, so a row's paths is a mask, and a path outside that
// mask gives 0 when ANDed with it.
constexpr int AllPaths = R::Com | R::Network | R::WiFi;
constexpr int NoWiFi = R::Com | R::Network;

bool subscription1(const PageCheckContext &c) { return ValidateMqttSubscription(c, 1); }
bool subscription2(const PageCheckContext &c) { return ValidateMqttSubscription(c, 2); }
bool subscription3(const PageCheckContext &c) { return ValidateMqttSubscription(c, 3); }
bool publication1(const PageCheckContext &c) { return ValidateMqttPublication(c, 1); }
bool publication2(const PageCheckContext &c) { return ValidateMqttPublication(c, 2); }
bool publication3(const PageCheckContext &c) { return ValidateMqttPublication(c, 3); }

// Set-all: the three checks in page order, stopping at the first that fails.
bool allThreePages(const PageCheckContext &c)
{
    return ValidateLocalPage(c) && ValidateApnServerPage(c) && ValidateSerialPage(c);
}

// In the order of the pages; selectors 0x91 (serial) and 0x81 (network) for every write.
const QList<PageWriteRow> Table = {
    {"SpeedButton4", R::PageWrite, 1, "ValidateLocalPage", ValidateLocalPage, AllPaths, LocalProgress},
    {"SpeedButton6", R::PageWrite, 2, "ValidateApnServerPage", ValidateApnServerPage, AllPaths, ApnServerProgress, true},
    {"SpeedButton7", R::PageWrite, 3, "ValidateSerialPage", ValidateSerialPage, AllPaths, SerialProgress},
    {"SpeedButton16", R::PageWrite, 4, "ValidateGpsPage", ValidateGpsPage, NoWiFi, GpsProgress},
    {"SpeedButton18", R::PageWrite, 5, "ValidateSourceNumberOutput", ValidateSourceNumberOutput, NoWiFi, SourceNumberProgress, true},
    {"SpeedButton19", R::PageWrite, 6, "ValidateIoAlarmMessages", ValidateIoAlarmMessages, NoWiFi, IoAlarmProgress, true},
    {"SpeedButton22", R::PageWrite, 7, "", nullptr, NoWiFi, LightProgress},
    {"SpeedButton25", R::PageWrite, 8, "ValidateMqttServer", ValidateMqttServer, AllPaths, MqttServerProgress},
    {"SpeedButton26", R::PageWrite, 9, "ValidateMqttSubscription(1)", subscription1, AllPaths, MqttSubscribeProgress},
    {"SpeedButton27", R::PageWrite, 10, "ValidateMqttPublication(1)", publication1, AllPaths, MqttPublishProgress},
    {"SpeedButton28", R::PageWrite, 11, "ValidateMqttWill", ValidateMqttWill, AllPaths, MqttWillProgress},
    {"SpeedButton31", R::PageWrite, 12, "ValidateMqttWillTopic", ValidateMqttWillTopic, AllPaths, MqttWillTopicProgress},
    {"SpeedButton32", R::PageWrite, 13, "ValidateMqttWillContent", ValidateMqttWillContent, AllPaths, MqttWillContentProgress},
    {"SpeedButton29", R::PageWrite, 14, "ValidateHttpServer", ValidateHttpServer, AllPaths, HttpServerProgress},
    {"SpeedButton30", R::PageWrite, 15, "ValidateHttpOther", ValidateHttpOther, AllPaths, HttpOtherProgress},
    {"SpeedButton33", R::PageWrite, 16, "ValidateMqttSubscription(2)", subscription2, AllPaths, MqttSubscribeProgress},
    {"SpeedButton34", R::PageWrite, 17, "ValidateMqttSubscription(3)", subscription3, AllPaths, MqttSubscribeProgress},
    {"SpeedButton35", R::PageWrite, 18, "ValidateMqttPublication(2)", publication2, AllPaths, MqttPublishProgress},
    {"SpeedButton36", R::PageWrite, 19, "ValidateMqttPublication(3)", publication3, AllPaths, MqttPublishProgress},
    {"SpeedButton5", R::PageWrite, 99, "ValidateLocalPage, ValidateApnServerPage, ValidateSerialPage", allThreePages,
     AllPaths, AllProgress},
    {"SpeedButton11", R::SmsModemWrite, 1, "", nullptr, R::Com, SmsModemProgress},
    {"SpeedButton14", R::SmsModemWrite, 2, "", nullptr, R::Com, SmsModemProgress},
    {"SpeedButton15", R::SmsModemWrite, 3, "", nullptr, R::Com, SmsModemProgress},
    {"SpeedButton20", R::GroupRead, 5, "", nullptr, NoWiFi, SmsGroupReadProgress, false, Cmd::ReadSmsGroup},
    {"SpeedButton21", R::GroupRead, 6, "", nullptr, NoWiFi, IoAlarmReadProgress, false, Cmd::ReadIoAlarmGroup},
};

// click handles these two names before the table lookup, so they have no rows.
const QString SpinUp = QStringLiteral("SpinButton1Up");
const QString SpinDown = QStringLiteral("SpinButton1Down");

int pathBit(const QString &configPath)
{
    if (configPath == QLatin1String("Com"))
        return R::Com;
    if (configPath == QLatin1String("Network"))
        return R::Network;
    if (configPath == QLatin1String("WiFi"))
        return R::WiFi;
    // Any other ConfigPath, including a different case such as "com", gives 0 and matches no row's
    // paths, so writes and group reads stop without a message.
    return 0;
}
} // namespace

PageWrites::PageWrites(AppContext &ctx, SerialLink &serial) : ctx_(ctx), serial_(serial)
{
}

const QList<PageWriteRow> &PageWrites::Rows()
{
    return Table;
}

const PageWriteRow *PageWrites::Row(const QString &buttonName)
{
    for (const PageWriteRow &row : Table)
        if (buttonName == QLatin1String(row.button))
            return &row;
    return nullptr;
}

QStringList PageWrites::ButtonNames()
{
    QStringList names;
    for (const PageWriteRow &row : Table)
        names << QLatin1String(row.button);
    return names;
}

// Only PageWrite rows are searched, so selector 1 gives SpeedButton4 and never SpeedButton11,
// whose SMS Modem row also uses 1. Selector 99 gives SpeedButton5, and an unknown selector gives
// an empty name.
QString PageWrites::ButtonOfPageSelector(int pageSelector)
{
    for (const PageWriteRow &row : Table)
        if (row.kind == PageWriteRow::PageWrite && row.pageSelector == pageSelector)
            return QLatin1String(row.button);
    return {};
}

bool PageWrites::click(const QString &buttonName)
{
    if (buttonName == SpinUp)
        return stepIdUp();
    if (buttonName == SpinDown)
        return stepIdDown();
    // outcome_ is reset before every lookup, so a refused click reports Stopped rather than the
    // previous outcome. The spin buttons return earlier and leave outcome_ as it was.
    outcome_ = Outcome::Stopped;
    const PageWriteRow *row = Row(buttonName);
    if (!row)
        return false;
    // Group reads bypass prepare and send, which handle only the two write kinds.
    if (row->kind == PageWriteRow::GroupRead)
        return groupRead(*row);
    const std::optional<PreparedWrite> write = prepare(buttonName);
    return write && send(*write);
}

bool PageWrites::stepIdUp()
{
    return StepDeviceIdUp(ctx_.form, ctx_.presenter);
}

bool PageWrites::stepIdDown()
{
    return StepDeviceIdDown(ctx_.form, ctx_.presenter);
}

QString PageWrites::progressText(Pair text, Pair fallback) const
{
    // A Pair whose en pointer is null counts as unset. For example, a row without its own network
    // text shows the serial one.
    return Cn(ctx_, text.en ? text : fallback);
}

bool PageWrites::buildBlock(const PageWriteRow &row, ParameterBlock *out)
{
    const BlockBuild build = row.kind == PageWriteRow::SmsModemWrite
        ? BuildSmsModemParameterBlock(row.pageSelector, ctx_.form)
        : BuildParameterBlock(row.pageSelector, ctx_.form);
    if (!build.ok()) {
        // The refusal names a control. Its caption comes from the control table when the name is
        // found there and is empty otherwise; the focus moves to that control either way.
        const ControlRow *row = FindControl(build.refusal.control);
        const QString caption = row ? FieldCaption(*row, UseEnglishTexts(ctx_.session.UiLanguage)) : QString();
        ctx_.form.setFocus(build.refusal.control);
        ctx_.presenter.warning(RefusalMessage(build.refusal, caption, ctx_.session.UiLanguage));
        return false;
    }
    *out = build.block;
    return true;
}

// A cancelled box gives no text, which is never the password.
bool PageWrites::passwordAccepted(const PageWriteRow &row)
{
    const std::optional<QString> typed = ctx_.presenter.askPassword(
        Cn(ctx_, PasswordPrompt), Cn(ctx_, row.lowerCasePasswordCaption ? PasswordCaptionLower : PasswordCaption));
    return typed && *typed == QLatin1String(RemotePassword);
}

bool PageWrites::sendOn(const QString &path, const QByteArray &frame)
{
    // Any path other than Network or WiFi goes to the serial link. A sender that was never set
    // counts as a failed send, not as stopped.
    bool sent = false;
    if (path == QLatin1String("Network"))
        sent = networkSend_ && networkSend_(frame);
    else if (path == QLatin1String("WiFi"))
        sent = wifiSend_ && wifiSend_(frame);
    else
        sent = serial_.send(frame);
    outcome_ = sent ? Outcome::Sent : Outcome::SendFailed;
    return sent;
}

namespace {
DeviceAddress targetOf(const Session &s)
{
    DeviceAddress address;
    address.targetId = s.TargetId.toLatin1();
    address.targetZone = s.TargetZone.toLatin1();
    address.zoneValid = s.TargetZoneValid;
    return address;
}
} // namespace

std::optional<PreparedWrite> PageWrites::preparePageWrite(const PageWriteRow &row)
{
    Session &s = ctx_.session;
    s.CurrentOperation = QStringLiteral("Set"); // stays so when a later step stops the write
    const PageCheckContext check{ctx_.form, ctx_.presenter, s.UiLanguage, s.factoryVariant()};
    // Rows without a check, such as SpeedButton22, go straight to the path test.
    if (row.check && !row.check(check))
        return std::nullopt;
    const int path = pathBit(s.ConfigPath);
    // A WiFi click on a row limited to Com and Network returns here without a message of its own.
    if (!(row.paths & path))
        return std::nullopt;
    // The block is built before the password is asked, so a refused value never
    // costs the user a password.
    ParameterBlock block;
    if (!buildBlock(row, &block))
        return std::nullopt;
    PreparedWrite w{QLatin1String(row.button), s.ConfigPath, {}, {}, false};
    // The serial frame carries no target address; only the Network and WiFi frames below get
    // targetOf.
    if (path == PageWriteRow::Com) {
        w.frame = BuildFrame(QStringLiteral("Com"), Cmd::WriteSerial, row.pageSelector, block);
        w.progress = progressText(row.progress.serial, row.progress.serial);
        return w;
    }
    // WiFi writes use the network frame and WriteNetwork but ask for no password; only the Network
    // path asks for one.
    if (path == PageWriteRow::Network && !passwordAccepted(row))
        return std::nullopt;
    w.frame = BuildFrame(QStringLiteral("Network"), Cmd::WriteNetwork, row.pageSelector, block, targetOf(s));
    // For example, on WiFi the row's wifi text is used, and the serial text when the wifi one is
    // unset.
    w.progress = progressText(path == PageWriteRow::Network ? row.progress.network : row.progress.wifi,
                              row.progress.serial);
    return w;
}

std::optional<PreparedWrite> PageWrites::prepareSmsModemWrite(const PageWriteRow &row)
{
    Session &s = ctx_.session;
    // This branch always builds a Com frame and returns the path "Com" without reading ConfigPath
    // or the row's paths.
    s.ModemWorking = false;
    s.CurrentOperation = QStringLiteral("Set");
    ParameterBlock block;
    if (!buildBlock(row, &block))
        return std::nullopt;
    return PreparedWrite{QLatin1String(row.button), QStringLiteral("Com"),
                         BuildFrame(QStringLiteral("Com"), Cmd::WriteSerial, row.pageSelector, block),
                         progressText(row.progress.serial, row.progress.serial), true};
}

std::optional<PreparedWrite> PageWrites::prepare(const QString &buttonName)
{
    outcome_ = Outcome::Stopped;
    const PageWriteRow *row = Row(buttonName);
    if (!row)
        return std::nullopt;
    switch (row->kind) {
    case PageWriteRow::PageWrite: return preparePageWrite(*row);
    case PageWriteRow::SmsModemWrite: return prepareSmsModemWrite(*row);
    // prepare gives nothing for group reads, so a caller that prepares and sends separately cannot
    // start one; click runs them through groupRead.
    case PageWriteRow::GroupRead: break;
    }
    return std::nullopt;
}

bool PageWrites::send(const PreparedWrite &write)
{
    Session &s = ctx_.session;
    // Set again here so that a PreparedWrite sent without a fresh prepare still marks the
    // operation as a set.
    s.CurrentOperation = QStringLiteral("Set");
    if (write.smsModem)
        s.ModemWorking = false;
    // The progress text goes to status 2 before the send is attempted.
    ctx_.presenter.setStatus(2, write.progress);
    const bool sent = sendOn(write.path, write.frame);
    // Only the answer to a page write or set-all steps the batch ID; a restart or a
    // factory restore that follows clears this before its own answer arrives.
    s.PageWriteAwaited = sent && !write.smsModem;
    return sent;
}

bool PageWrites::groupRead(const PageWriteRow &row)
{
    Session &s = ctx_.session;
    s.CurrentOperation = QStringLiteral("Read");
    // Cleared so that this read is not awaited as a full read.
    s.FullReadAwaited = false;
    const int path = pathBit(s.ConfigPath);
    if (!(row.paths & path))
        return false;
    QByteArray frame;
    // Only Network reaches the else branch, since both group-read rows exclude WiFi, which already
    // returned above.
    if (path == PageWriteRow::Com) {
        // On Com only the fields of the group being read are emptied; the Network branch empties
        // all parameter pages.
        if (row.readSelector == Cmd::ReadSmsGroup)
            ClearBackupNumbers(ctx_.form);
        else
            ClearIoAlarmFields(ctx_.form);
        frame = BuildFrame(QStringLiteral("Com"), row.readSelector, row.pageSelector);
        ctx_.presenter.setStatus(2, progressText(row.progress.serial, row.progress.serial));
    } else {
        ClearParameterPages(ctx_.form);
        frame = BuildFrame(QStringLiteral("Network"), row.readSelector, row.pageSelector, {}, targetOf(s));
        ctx_.presenter.setStatus(2, progressText(row.progress.network, row.progress.serial));
    }
    // The frame is sent on ConfigPath, which pathBit has already matched to Com or Network.
    return sendOn(s.ConfigPath, frame);
}
