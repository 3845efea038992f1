#pragma once
// Texts of the full read: the progress texts of the operation (chosen by "CN") and
// the answer of the reply handling (chosen by "EN").
#include "app/text/serial_texts.h"

namespace ReadTexts {
using SerialTexts::Pair;

inline constexpr Pair ReadingSerial{"正在读取所有参数......", "Reading parameters......"};
inline constexpr Pair ReadingNetwork{"正在通过网络读取所有参数......", "Reading parameters by network......"};
inline constexpr Pair ReadingWiFi{"正在通过WiFi读取所有参数......", "Reading local parameters by WiFi......"};
inline constexpr Pair ReadDone{"参数读取成功！", "Read parameters Successfully!"};
// A reply that stopped before the size its head announced: nothing of it is used.
inline constexpr Pair IncompleteReply{"设备回复不完整", "Incomplete reply from the device"};
inline constexpr Pair HeldRepliesDropped{"提问期间收到的回复过多，其后的回复已丢弃",
                                         "Too many replies while the question is open: later replies are dropped"};
inline constexpr Pair NoiseDropped{"丢弃回复前的杂散字节：", "Dropped bytes before a reply: "};

using SerialTexts::Cn;
using SerialTexts::En;
} // namespace ReadTexts
