#pragma once
// The enabling and visibility rules of the parameter pages, run by the window's
// click and exit events. Setting a list or a check box from a read or a parameter
// file does not run them, except where the caller says so.
#include "platform/form.h"

// Network protocol: "UDP" or "TCP" hides the MQTT and HTTP tabs, "MQTT" shows only
// the MQTT tab, "HTTP" only the HTTP tab. No selection changes nothing.
void ComboBox6Click(Form &form);
// User protocol: a fourth item (index 3) shows the device-name group, anything
// else hides it.
void ComboBox7Click(Form &form);
// The tick of CheckBox4 enables or disables the multi-server fields and their labels.
void CheckBox4Click(Form &form);
// The tick of CheckBox5 enables or disables the data-mode list and its label.
void CheckBox5Click(Form &form);
// "Use DTU ID": ticked copies the device ID into the MQTT client ID and locks it;
// unticked unlocks the client ID and leaves its text.
void CheckBox7Click(Form &form);
// The GPS output interval left empty becomes "0".
void Edit53Exit(Form &form);
