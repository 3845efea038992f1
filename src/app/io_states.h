#pragma once
// The IO replies on the network paths: 0x05 (outputs set; pins 5 and 8) and 0x07
// (IO read; input pins 6 and 10). Each reply's two state bytes, at hex positions
// 39 and 41, select "低电平"/"Low" (0) or "高电平"/"High" (1) in the communication
// window's lists and write one line per pin to its log and to status panel 2, so
// the second pin's line is left standing. Other values change nothing.
#include "app/app_context.h"
#include <QByteArray>

// commForm: the communication window's controls (nullptr: only the status bar).
// id: the device that answered. hex: the reply as unspaced hex text.
void ShowIoStates(AppContext &ctx, Form *commForm, const QString &id, const QByteArray &hex);
