#pragma once
// The log of the communication setting window (its Memo1): one line at a time,
// emptied first when it holds more than 100 lines.
#include "platform/form.h"

constexpr int CommLogMaxLines = 100;

void AppendCommLog(Form &commForm, const QString &line);
int CommLogLineCount(const Form &commForm);
