#pragma once
// What dtuctl set and load show before a write and check after it: the fields a
// write would change, and the items a device kept differently from what it was sent.
#include "platform/form.h"
#include <QMap>
#include <QStringList>

// "Name: old -> new" for every field whose "Name=value" line (FieldLines) differs
// between the two snapshots, in their order.
QStringList ChangedFields(const QStringList &before, const QStringList &after);

// The Set button that writes a control of the SMS-Modem pages ("" for none).
QString SmsModemButtonOf(const QString &control);

// The items a button's write carries that a read brings back into the same control,
// as the form holds them now: control -> value bytes. A button that is not a
// parameter write gives none.
QMap<QString, QByteArray> ReadBackItems(const QString &button, const Form &form);

// The controls whose item differs between what was written and what a read gave.
QStringList DifferingFields(const QMap<QString, QByteArray> &written, const QMap<QString, QByteArray> &read);
