#pragma once
// What dtuctl read prints: the fields of parameter pages as "Name=value" lines.
#include "platform/form.h"
#include <QStringList>

// The tab sheets dtuctl read prints for a DTU: every parameter page but the three
// of SMS-Modem mode.
QStringList DtuPageTabs();
// The SMS-Modem pages: parameters, extended parameters and SMS sending.
QStringList SmsModemPageTabs();

// One line per field of the named tabs, in the order the page tables give:
// edit, memo, time and number boxes with their text, lists with their selected
// index (-1 for none), check boxes 0 or 1. Labels and buttons are left out.
QStringList FieldLines(const Form &form, const QStringList &tabs);

// A text on one line: "\\" for a backslash, "\n" and "\r" for line breaks, "\t",
// and "\xHH" for any other control character.
QString EscapeFieldText(const QString &text);
