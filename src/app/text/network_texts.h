#pragma once
// Texts of the relay and WiFi links, the communication setting window, the path
// dialog and the remote options dialog, Chinese and English. The links and the
// communication window choose by "CN"; the path dialog by "EN".
#include "app/text/serial_texts.h"

namespace NetworkTexts {
using SerialTexts::Pair;

using SerialTexts::Cn;
using SerialTexts::En;

// Relay link events: second status panel, communication log line.
inline constexpr Pair TcpConnectedStatus{"连接成功！(%1)", "TCP Connected Successfully!(%1)"};
inline constexpr Pair ServerNo1{"服务器一", "Server No.1"};
inline constexpr Pair ServerNo2{"服务器二", "Server No.2"};
inline constexpr Pair TcpConnectedLine{"TCP连接成功！", "TCP Connected Successfully!"};
inline constexpr Pair TcpDisconnectStatus{"连接被断开！", "TCP disconnect! "};
inline constexpr Pair TcpDisconnectLine{"TCP连接被断开！", "TCP disconnect!"};
inline constexpr Pair TcpErrorStatus{"连接出错！", "Connect Error! "};
inline constexpr Pair TcpErrorLine{"TCP连接出错！", "TCP Connect Error!"};
// Appended to the status after a lost or failed connection; also the log line.
inline constexpr Pair TcpRetryNote{"%1秒后重新连接", "Reconnecting in %1 s"};
inline constexpr Pair StartConnectError{"连接出错！", "Connect Error！"};
// WiFi link events, third status panel.
inline constexpr Pair WiFiConnected{"WiFi TCP cocket连接成功！", "WiFi TCP cocket Connected Successfully!"};
inline constexpr Pair WiFiDisconnect{"WiFi TCP socket连接被断开！", "WiFi TCP socket disconnect! "};
inline constexpr Pair WiFiError{"WiFi TCP socket连接出错！", "WiFi TCP socket Connect Error! "};
inline constexpr Pair WiFiStartError{"WiFi的socket连接出错！", "WiFi socket Connect Error！"};
// Received on the relay link, third status panel.
inline constexpr Pair HeartAnswer{"收到网络(TCP)心跳的应答！", "Recieved Heartbeat answer from network(TCP)!"};
inline constexpr Pair OnlineAnswer{"收到网络(TCP)在线检测的应答！", "Recieved Checkonline answer from network(TCP)!"};
inline constexpr Pair DeviceData{"收到来自网络(TCP)的数据！", "Recieved data from network(TCP)!"};
inline constexpr Pair Offline{":离线", ":Offline"};
inline constexpr Pair Online{":在线", ":Online"};
inline constexpr Pair ReceiveError{"Error when recieve data from netwrok!", "Error when recieve data from netwrok!"};
// Send failures, third status panel.
inline constexpr Pair TcpSendError{"向服务器TCP协议发送数据时出现错误！", "Send Error(TCP)!"};
inline constexpr Pair WiFiSendError{"向WiFi服务器TCP协议发送数据时出现错误！", "Send Error!"};
inline constexpr Pair UdpSendError{"向服务器UDP协议发送数据时出现错误！", "Send Error(UDP)!"};
inline constexpr Pair ProtocolStatus{"网络协议：", "Protocol："};

// Communication setting window.
inline constexpr Pair Server1Blank{"服务器一IP不能为空！", "Server1 IP can not be blank!"};
inline constexpr Pair Server2Blank{"服务器二IP不能为空！", "Server2 IP can not be blank!"};
inline constexpr Pair PortBlank{"服务器端口不能为空！", "Server Port can not be blank!"};
inline constexpr Pair Low{"低电平", "Low"};
inline constexpr Pair High{"高电平", "High"};
// Shown in both languages.
inline constexpr const char *IoSetProgress = "正在通过网络设置IO输出......";
inline constexpr const char *IoReadProgress = "正在通过网络读取IO状态......";

// IO replies: status text, then one line per pin.
inline constexpr Pair IoSetOk{"设置IO开关量成功！", "Set IO OK!"};
inline constexpr Pair IoReadOk{"IO读取成功！", "IO read OK!"};

// Path dialog (English only for "EN").
inline constexpr Pair InternetNull{"互联网服务器IP或域名，服务器端口存在空值！", "Internet server IP or Port is Null!"};
inline constexpr Pair WiFiNull{"WiFi服务器IP或域名，服务器端口存在空值！", "WiFi host IP or Port is Null!"};
inline constexpr Pair RestartNotice{"修改了配置途径后，会自动关掉本软件后再重启本软件！",
                                    "After modify setting type,it will restart this software!"};

// Remote options dialog.
inline constexpr Pair GprsIdLength{"GPRS ID应该为11位！", "GPRS ID Must be 11 bytes!"};
inline constexpr Pair LocalIdLength{"Local ID应该为11位！", "Local ID Must be 11 bytes!"};
inline constexpr Pair ZoneLength{"区号应该为4位！", "Zone Must be 4 bytes!"};
} // namespace NetworkTexts
