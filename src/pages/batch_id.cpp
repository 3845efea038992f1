#include "pages/batch_id.h"

namespace {
const QString IdField = QStringLiteral("Edit1");

// Decimal digits only, within 64 bits. The key filter admits nothing else, so a sign,
// a blank or a letter can only have come by pasting.
bool parseId(const QString &text, qint64 *value)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

QString formatId(quint64 value)
{
    const QString digits = QString::number(value);
    return digits.size() >= BatchId::Digits ? digits.right(BatchId::Digits)
                                            : digits.rightJustified(BatchId::Digits, QLatin1Char('0'));
}

bool step(Form &form, Presenter &presenter, int by)
{
    const QString old = form.text(IdField);
    qint64 value = 0;
    if (!parseId(old, &value)) {
        presenter.error(QStringLiteral("'%1' is not a valid integer value").arg(old));
        return false;
    }
    if (by < 0 && value == 0)
        return false; // "00000000000" and its shorter spellings stay as they are
    // Unsigned: the largest 64-bit ID plus one still has its true last 11 digits.
    const QString id = formatId(by > 0 ? quint64(value) + 1 : quint64(value) - 1);
    form.setText(IdField, id);
    presenter.log(QStringLiteral("设备ID由已由") + old + QStringLiteral("变为") + id);
    return true;
}
} // namespace

bool StepDeviceIdUp(Form &form, Presenter &presenter)
{
    if (form.text(IdField).isEmpty())
        form.setText(IdField, QString(BatchId::Digits, QLatin1Char('0')));
    return step(form, presenter, +1);
}

bool StepDeviceIdDown(Form &form, Presenter &presenter)
{
    if (form.text(IdField) == QString(BatchId::Digits, QLatin1Char('0')))
        return false;
    if (form.text(IdField).isEmpty())
        form.setText(IdField, QStringLiteral("00000000001"));
    return step(form, presenter, -1);
}
