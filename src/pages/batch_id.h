#pragma once
// The batch device ID of a production line: SpinButton1's arrows beside the device
// ID Edit1 step it by one, and CheckBox6 "设置成功自动加1" steps it up after each
// confirmed write. Every step logs "设备ID由已由<old>变为<new>" (both languages).
#include "platform/form.h"
#include "platform/presenter.h"

namespace BatchId {
constexpr int Digits = 11;
}

// Up: an empty Edit1 counts from "00000000000"; the sum keeps its last 11 digits
// (eleven nines become "00000000000") and shorter sums get leading zeros.
// A text that is not a decimal number (pasted) shows the conversion error and
// changes nothing. True when the ID was stepped.
bool StepDeviceIdUp(Form &form, Presenter &presenter);

// Down: nothing at all from a value of 0 ("00000000000"); an empty Edit1 counts
// from "00000000001". Otherwise as the step up.
bool StepDeviceIdDown(Form &form, Presenter &presenter);
