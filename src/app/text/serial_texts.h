#pragma once
// Texts of the serial port dialog, the search and the search answers, Chinese and
// English. Most places choose by "CN"; the search button and the reply handling
// choose by "EN" (see AppContext::cn / AppContext::en).
#include "app/app_context.h"
#include "platform/text_pair.h"

namespace SerialTexts {

using Pair = TextPair;

// Port dialog.
inline constexpr Pair DialogCaption{"串口设置", "COM port setting"};
inline constexpr Pair PortLabel{"串口", "COM"};
inline constexpr Pair BaudLabel{"波特率", "Baud rate"};
inline constexpr Pair ParityLabel{"校验", "Verify"};
inline constexpr Pair DataBitsLabel{"数据位", "Data bits"};
inline constexpr Pair BeginBitsLabel{"起始位", "Begin bits"};
inline constexpr Pair StopBitsLabel{"停止位", "Stop bits"};
inline constexpr Pair OpenButton{"打开", "Open"};
inline constexpr Pair CloseButton{"关闭", "Close"};
inline constexpr Pair ExitButton{"取消", "Exit"};
inline constexpr Pair BaudOutOfRange{"波特率的选项超过可选范围！", "The baud rate out of range！"};
inline constexpr Pair OpenFailedSearch{"搜索DTU失败（串口打开失败）！", "Search DTU Fail!"};
inline constexpr Pair OpenFailed{"打开COM%1失败！", "Open COM%1 Fail！"};
inline constexpr Pair PortClosed{"COM%1 Closed", "COM%1 Closed"};
inline constexpr Pair CloseFailedBox{"关闭串口%1失败！", "Close COM%1Fail!"};
inline constexpr Pair CloseFailedStatus{"关闭COM%1失败！", "Close COM%1Fail!"};
inline constexpr Pair PortLost{"COM%1 已断开（设备被拔出）", "COM%1 Closed (the device went away)"};
// %1 the port's path, %2 the stop bits the line got instead.
inline constexpr Pair NoStopBits15{"%1 不支持1.5位停止位，已按%2位停止位打开。",
                                   "%1 does not support 1.5 stop bits; it runs with %2 stop bit(s)."};

// Search button, its menu entry N6 and its hover hint.
inline constexpr Pair SearchCaption{"搜索", "Search"};
inline constexpr Pair StopCaption{"停止", "Stop"};
inline constexpr Pair StartSearchEntry{"启动搜索", "Star Search"};
inline constexpr Pair StopSearchEntry{"停止搜索", "Stop Search"};
inline constexpr Pair StartSearchHint{"启动搜索", "Star Search"};
inline constexpr Pair StopSearchHint{"停止搜索", "Stop Search"};

// Search progress.
inline constexpr Pair SearchStopped{"搜索停止！", "Search be stopped！"};
inline constexpr Pair Searching{"正在搜索DTU", "Searching DTU"};
inline constexpr Pair SearchSendFailed{"搜索DTU失败！", "Search DTU Fail!"};

// Search answers: %1 hardware, %2 software.
inline constexpr Pair DtuFound{"成功搜索到DTU！\r\n硬件：%1,软件：%2", "Searched DTU Successfully!\r\nHardware:%1,Software:%2"};
inline constexpr Pair SmsModemFoundStatus{"成功搜索到SMS Modem！ 硬件：%1,软件：%2",
                                          "Searched SMS Modem Successfully! Hardware:%1,Software:%2"};
inline constexpr Pair SmsModemFoundBox{"成功搜索到SMS Modem！\r\n硬件：%1,软件：%2",
                                       "Searched SMS Modem Successfully!\r\nHardware:%1,Software:%2"};

inline QString Cn(const AppContext &ctx, Pair p) { return p.pick(ctx.session.UiLanguage == QLatin1String("CN")); }
inline QString En(const AppContext &ctx, Pair p) { return p.pick(ctx.session.UiLanguage != QLatin1String("EN")); }

} // namespace SerialTexts
