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

using SerialTexts::Cn;
using SerialTexts::En;
} // namespace ReadTexts
