#pragma once
// Emptying the DTU pages before a full read (and when the window is created), and
// the two groups of the SMS-related page before their own reads.
#include "platform/form.h"

// Empties every text field and deselects every list of the local, APN/server,
// serial, position/time and SMS-related pages. Kept: the reboot interval, the serial
// enable delay, the no-data reboot switch and period, the hidden device name and
// login password, and every check box. The MQTT, HTTP, timed-light and SMS-Modem
// pages are not touched.
void ClearParameterPages(Form &form);

// The sixteen backup numbers Edit54..Edit69 emptied and ComboBox16 deselected.
void ClearBackupNumbers(Form &form);

// The eight type lists ComboBox17..ComboBox24 deselected and the eight messages
// Edit70..Edit77 emptied.
void ClearIoAlarmFields(Form &form);
