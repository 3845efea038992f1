#pragma once
// Texts of the operations on the device as a whole: restart, SMS-modem restart,
// factory restore and the mode switch with its dialog. The progress texts, the
// password boxes and the dialog choose by "CN"; the mode answer, like every reply
// the dispatcher reports, chooses by "EN".
#include "app/text/serial_texts.h"

namespace DeviceTexts {
using SerialTexts::Pair;

// Progress texts in status panel 2.
inline constexpr Pair RestartingSerial{"正在设置DTU重启......", "Setting DTU restar......"};
inline constexpr Pair RestartingNetwork{"正在通过网络设置DTU重启......", "Setting DTU restar by network......"};
inline constexpr Pair RestartingWiFi{"正在通过WiFi设置DTU重启......", "Setting DTU restar by WiFi......"};
inline constexpr Pair RestartingSmsModem{"正在设置SMS Modem重启......", "Setting SMS Modem restar......"};
inline constexpr Pair RestoringSerial{"正在恢复出厂参数......", "Restoring factory parameters......"};
inline constexpr Pair RestoringNetwork{"正在通过网络恢复出厂参数......", "Restoring factory parameters by network......"};
// The WiFi link carries the addressed request as it does for the read and the restart.
inline constexpr Pair RestoringWiFi{"正在通过WiFi恢复出厂参数......", "Restoring factory parameters by WiFi......"};
inline constexpr Pair ChangingMode{"正在转换模式......", "Changing mode......"};

// Password boxes: caption and prompt.
inline constexpr Pair RestartPasswordCaption{"密码", "Password"};
inline constexpr Pair RestartPasswordPrompt{"请输入密码：", "Please input password"};
inline constexpr Pair FactoryPasswordCaption{"密码", "password"};
inline constexpr Pair FactoryPasswordPrompt{"请输入密码：", "Please input password:"};

// The mode switch dialog (TForm_ChangeMode).
inline constexpr Pair ModeDialogCaption{"配置模式与工作模式切换", "Setting mode and work mode Convert"};
inline constexpr Pair ModeLabel{"切换至", "Change into:"};
inline constexpr Pair SettingModeItem{"配置模式", "Setting mode"};
inline constexpr Pair WorkModeItem{"工作模式", "Work mode"};
inline constexpr Pair ConvertButton{"切换", "Convert"};
inline constexpr Pair CancelButton{"取消", "Cancel"};
inline constexpr Pair NoModeChosen{"你还未选择模式", "Please chose the mode first!"};

// The 0x99 answer: the device now runs in configuration or work mode.
inline constexpr Pair NowSettingMode{"转换至配置模式成功！", "Change into Setting mode successfully!"};
inline constexpr Pair NowWorkModeStatus{"转换至工作模式成功！", "Change into Work mode successfully!"};
inline constexpr Pair NowWorkModeBox{"转换至工作模式成功！", "Change into work mode successfully!"};

using SerialTexts::Cn;
using SerialTexts::En;
} // namespace DeviceTexts
