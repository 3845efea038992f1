/*
 * Steps the batch device ID after a confirmed page write, and puts the kept ID back into Edit1
 * when the window is created.
 */
#include "app/batch_step.h"
#include "app/settings.h"
#include "pages/batch_id.h"

bool StepBatchIdAfterConfirmedWrite(AppContext &ctx)
{
    Session &s = ctx.session;
    const bool forPageWrite = s.PageWriteAwaited;
    // The flag is cleared before any check, so only the first confirmation after a page write can
    // step the ID.
    s.PageWriteAwaited = false;
    if (!forPageWrite || !ctx.form.checked(QStringLiteral("CheckBox6")))
        return false;
    if (!StepDeviceIdUp(ctx.form, ctx.presenter))
        return false;
    s.BatchNextId = ctx.form.text(QStringLiteral("Edit1"));
    QString error;
    // A failed save is only logged, and the step still counts as done.
    if (!s.ConfigDir.isEmpty() && !SaveBatchNextId(s.ConfigDir, s.BatchNextId, &error))
        ctx.presenter.log(error);
    return true;
}

void RestoreBatchId(AppContext &ctx)
{
    const QString &id = ctx.session.BatchNextId;
    if (!ctx.session.factoryVariant() || id.size() != BatchId::Digits)
        return;
    // A single non-digit, as in "1234567890A", leaves Edit1 untouched.
    for (const QChar c : id)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return;
    ctx.form.setText(QStringLiteral("Edit1"), id);
}
