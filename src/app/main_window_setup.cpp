/*
 * Sets up the main window's controls through the shared Form and Session, without touching
 * widgets. CreateMainWindow runs the steps in a fixed order: furniture from the WindowFurniture
 * table first, then the path, device type, protocol lock and variant, each overriding states that
 * earlier steps set. Status panel 0 ends up showing CompanyText, because that is written after
 * ApplyPathSetup's path text. The remaining functions each serve a single event: a device-type
 * click, a focused field, or the log growing too long.
 */
#include "app/main_window_setup.h"
#include "app/batch_step.h"
#include "app/window_furniture.h"
#include "app/text/field_hints.h"
#include "pages/form_setup.h"
#include "pages/page_clear.h"

namespace {
const char *const DtuPages[] = {"TabSheet1", "TabSheet2", "TabSheet3"};
const char *const SmsModemHides[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet7", "TabSheet8"};
const char *const SmsModemShows[] = {"TabSheet4", "TabSheet5", "TabSheet6"};
const char *const SmsRelatedButtons[] = {"SpeedButton20", "SpeedButton21", "SpeedButton18", "SpeedButton19"};
}

void SetUpFurniture(AppContext &ctx)
{
    // The main window's show handler tests for "EN".
    const bool english = ctx.session.UiLanguage == QLatin1String("EN");
    for (const FurnitureRow &r : WindowFurniture()) {
        const QString name = QLatin1String(r.name);
        const QString cn = QString::fromUtf8(r.chinese);
        // An empty English caption falls back to the Chinese one, and the hint below does the
        // same.
        const QString en = *r.english ? QString::fromUtf8(r.english) : cn;
        ctx.form.setText(name, english ? en : cn);
        const QString hintCn = QString::fromUtf8(r.hintCn);
        ctx.form.setHint(name, english && *r.hintEn ? QString::fromUtf8(r.hintEn) : hintCn);
        ctx.form.setEnabled(name, r.enabled);
        ctx.form.setVisible(name, r.visible);
    }
    SetUpPageControls(ctx.form, ctx.session.UiLanguage);
    ctx.form.setText(QLatin1String(PageControlName), QStringLiteral("TabSheet1"));
    ctx.form.setVisible(QStringLiteral("TabSheet9"), ctx.session.ShowLightOnOff);
}

QString ApplyVariant(AppContext &ctx)
{
    Session &s = ctx.session;
    const bool factory = s.factoryVariant();
    ctx.form.setVisible(QStringLiteral("N8"), factory);
    if (factory) {
        s.AppTitle = s.cn(QStringLiteral("DTU 配置软件"), QStringLiteral("DTU Setting Software"));
        s.AppVersion = QStringLiteral("V2.72-T");
    } else {
        s.AppTitle = s.cn(QStringLiteral("Larkway 配置软件"), QStringLiteral("Larkway Setting Software"));
        s.AppVersion = QStringLiteral("V2.72");
    }
    // The batch-ID controls of the local page: only the factory variant steps IDs.
    SetUpBatchControls(ctx.form, factory);
    s.AppDate = QStringLiteral("2024-12-27");
    return s.AppTitle + QLatin1Char(' ') + s.AppVersion;
}

QString PathStatusText(const Session &s)
{
    switch (s.ConfigPathIndex) {
    case 2: return s.cn(QStringLiteral("配置方式：远程服务器"), QStringLiteral("Setting Type:Server"));
    case 3: return s.cn(QStringLiteral("配置方式：WiFi"), QStringLiteral("Setting Type:WiFi"));
    default: return s.cn(QStringLiteral("配置方式：串口"), QStringLiteral("Setting Type:Com"));
    }
}

void ApplyPathSetup(AppContext &ctx)
{
    Session &s = ctx.session;
    Form &f = ctx.form;
    const bool network = s.ConfigPath == QLatin1String("Network");
    const bool wifi = s.ConfigPath == QLatin1String("WiFi");
    if (!network && !wifi)
        s.ConfigPath = QStringLiteral("Com");
    // The comparisons are exact, so "network" or an empty value is rewritten to "Com" and gets
    // index 1, which PathStatusText shows as the serial path.
    s.ConfigPathIndex = network ? 2 : wifi ? 3 : 1;
    // remote covers WiFi too, but only the Network branch below enables the SMS buttons and N17,
    // and this function never disables them again when the path changes back.
    const bool remote = network || wifi;

    f.setText(QStringLiteral("SpeedButton24"),
              network ? s.cn(QStringLiteral("远程目标ID"), QStringLiteral("Target ID"))
              : wifi  ? s.cn(QStringLiteral("目标DTU ID"), QStringLiteral("Target ID"))
                      : s.cn(QStringLiteral("串口"), QStringLiteral("COM Port")));
    f.setVisible(QStringLiteral("N15"), remote);
    f.setVisible(QStringLiteral("N16"), remote);
    f.setVisible(QStringLiteral("SpeedButton2"), !remote);
    f.setVisible(QStringLiteral("N6"), !remote);
    f.setEnabled(QStringLiteral("N2"), !remote);
    // On the network paths the read button takes the search button's place.
    f.setEnabled(QStringLiteral("SpeedButton9"), remote);
    f.setEnabled(QStringLiteral("N12"), remote);
    if (remote)
        ctx.presenter.clearLog();
    // Status 0 holds this text only until CreateMainWindow overwrites it with CompanyText; any
    // later call of ApplyPathSetup writes it again.
    ctx.presenter.setStatus(0, PathStatusText(s));
    if (network) {
        for (const char *b : SmsRelatedButtons)
            f.setEnabled(QLatin1String(b), true);
        f.setVisible(QStringLiteral("N17"), true);
        ctx.presenter.setStatus(1, s.cn(QStringLiteral("网络协议："), QStringLiteral("Protocol：")) + s.NetProtocol);
    }
}

void SelectDeviceType(AppContext &ctx, bool smsModem)
{
    ctx.session.SmsModemMode = smsModem ? 1 : 0;
    ctx.form.setChecked(QStringLiteral("RadioButton1"), !smsModem);
    ctx.form.setChecked(QStringLiteral("RadioButton2"), smsModem);
    // The DTU branch only shows the three DTU sheets. The SMS Modem branch hides those and sheets
    // 7 and 8, shows sheets 4 to 6 and opens TabSheet4.
    if (!smsModem) {
        for (const char *t : DtuPages)
            ctx.form.setVisible(QLatin1String(t), true);
        ctx.form.setText(QLatin1String(PageControlName), QStringLiteral("TabSheet1"));
        return;
    }
    for (const char *t : SmsModemHides)
        ctx.form.setVisible(QLatin1String(t), false);
    for (const char *t : SmsModemShows)
        ctx.form.setVisible(QLatin1String(t), true);
    ctx.form.setText(QLatin1String(PageControlName), QStringLiteral("TabSheet4"));
}

bool UserProtocolUnlocked(const Session &s)
{
    return s.Protect == 5 || s.Protect == 8;
}

QString CreateMainWindow(AppContext &ctx)
{
    SetUpFurniture(ctx);
    ApplyPathSetup(ctx);
    // Any non-zero FirstCom starts the window in SMS Modem mode.
    SelectDeviceType(ctx, ctx.session.FirstCom != 0);
    ctx.form.setEnabled(QStringLiteral("ComboBox7"), UserProtocolUnlocked(ctx.session));
    const QString caption = ApplyVariant(ctx);
    ctx.presenter.setStatus(0, ctx.session.CompanyText);
    ClearParameterPages(ctx.form);
    RestoreBatchId(ctx);
    return caption;
}

void ShowFieldHint(AppContext &ctx, const QString &field)
{
    const QString hint = FieldHint(field, ctx.session.UiLanguage);
    // A field without a hint text leaves the current log untouched.
    if (hint.isEmpty())
        return;
    ctx.presenter.clearLog();
    ctx.presenter.log(hint);
}

void TrimLog(Presenter &presenter)
{
    // The test is strictly greater than 1000: a log of 1000 lines stays, while one of 1001 lines
    // is cleared on the next call.
    if (presenter.logLineCount() > 1000)
        presenter.clearLog();
}
