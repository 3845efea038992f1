/*
 * Chinese and English pairs for page writes, group reads and their answers. Each button family has
 * a Progress triple with one text per path. None, a pair of null pointers, marks a path that
 * borrows the serial text (network) or sends nothing (WiFi). The answer pairs come in direct and
 * addressed forms, and the Chinese text of the two forms is often the same.
 */
#pragma once
// Texts of the page writes (progress texts, chosen by "CN"), of the password box and
// of the write answers (chosen by "EN", as all reply handling is).
#include "app/text/serial_texts.h"

namespace WriteTexts {
using SerialTexts::Pair;

// Progress texts, one triple per button family: serial, network, WiFi. A null
// network text means the serial text is shown there too; a null WiFi text means
// the button sends nothing on WiFi.
struct Progress {
    // Text shown while the write goes over the serial port.
    Pair serial;
    // None here means the serial text is shown on the network path.
    Pair network;
    // None here means the button sends nothing on WiFi.
    Pair wifi;
};

// Both texts are null; it serves only as the marker in Progress triples.
inline constexpr Pair None{nullptr, nullptr};

// Local parameters have a text for each of the three paths.
inline constexpr Progress LocalProgress{
    {"正在设置本地参数......", "Setting local parameters......"},
    {"正在通过网络设置本地参数......", "Setting local parameters by network......"},
    {"正在通过WiFi设置本地参数......", "Setting local parameters by WiFi......"}};
inline constexpr Progress ApnServerProgress{
    {"正在设置APN及服务器参数......", "Setting APN and server parameters......"},
    {"正在通过网络设置APN及服务器参数......", "Setting APN and server parameters by network......"},
    {"正在通过WiFi设置APN及服务器参数......", "Setting APN and server parameters by WiFi......"}};
inline constexpr Progress SerialProgress{
    {"正在设置串口参数......", "Setting COM parameters......"},
    {"正在通过网络设置串口参数......", "Setting COM parameters by network......"},
    {"正在通过WiFi设置串口参数参数......", "Setting COM parameters by WiFi......"}};
// The position page shows the serial page's texts.
inline constexpr Progress GpsProgress{
    {"正在设置串口参数......", "Setting COM parameters......"},
    {"正在通过网络设置串口参数......", "Setting COM parameters by network......"},
    None};
// Serial text only: the network path shows the serial text, and WiFi sends nothing.
inline constexpr Progress SourceNumberProgress{
    {"正在设置备用短信控制号码以及号码输出方式......", "Setting Back up SMS control number and number output mode......"},
    None, None};
// Same arrangement as SourceNumberProgress: one serial text, shared with the network path, and no
// WiFi send.
inline constexpr Progress IoAlarmProgress{
    {"正在设置IO报警数据类型与信息......", "Setting IO Alarm data and type......"}, None, None};
// A network text but no WiFi text, so this page sends nothing on WiFi.
inline constexpr Progress LightProgress{
    {"正在设置塔苏DTU定制参数......", "Setting Tamsu DTU parameters......"},
    {"正在通过网络设置塔苏DTU参数......", "Setting Tamsu DTU parameters by network......"},
    None};
inline constexpr Progress MqttServerProgress{
    {"正在设置MQTT服务器等参数......", "Setting MQTT Server parameters......"},
    {"正在通过网络设置MQTT服务器等参数......", "Setting MQTT Server parameters by network......"},
    {"正在通过WiFi设置MQTT服务器等参数......", "Setting MQTT Server parameters by WiFi......"}};
inline constexpr Progress MqttSubscribeProgress{
    {"正在设置MQTT的订阅参数......", "Setting MQTT Subscribe parameters......"},
    {"正在通过网络设置MQTT的订阅参数......", "Setting MQTT Subscribe parameters by network......"},
    {"正在通过WiFi设置MQTT的订阅参数......", "Setting MQTT Subscribe parameters by WiFi......"}};
inline constexpr Progress MqttPublishProgress{
    {"正在设置MQTT的发布参数......", "Setting MQTT Publish parameters......"},
    {"正在通过网络设置MQTT的发布参数......", "Setting MQTT Publish parameters by network......"},
    {"正在通过WiFi设置MQTT的发布参数......", "Setting MQTT Publish parameters by WiFi......"}};
inline constexpr Progress MqttWillProgress{
    {"正在设置MQTT的遗嘱消息参数......", "Setting MQTT Will parameters......"},
    {"正在通过网络设置MQTT的遗嘱消息参数......", "Setting MQTT Will parameters by network......"},
    {"正在通过WiFi设置MQTT的遗嘱消息参数......", "Setting MQTT Will parameters by WiFi......"}};
inline constexpr Progress MqttWillTopicProgress{
    {"正在设置MQTT的遗嘱主题参数......", "Setting MQTT Will Topic parameters......"},
    {"正在通过网络设置MQTT的遗嘱主题参数......", "Setting MQTT Will Topic parameters by network......"},
    {"正在通过WiFi设置MQTT的遗嘱主题参数......", "Setting MQTT Will Topic parameters by WiFi......"}};
inline constexpr Progress MqttWillContentProgress{
    {"正在设置MQTT的遗嘱内容参数......", "Setting MQTT Will content parameters......"},
    {"正在通过网络设置MQTT的遗嘱内容参数......", "Setting MQTT Will content parameters by network......"},
    {"正在通过WiFi设置MQTT的遗嘱内容参数......", "Setting MQTT Will content parameters by WiFi......"}};
// The HTTP network and WiFi texts carry two blanks after "Setting".
inline constexpr Progress HttpServerProgress{
    {"正在设置HTTP的服务器等参数......", "Setting HTTP Server parameters......"},
    {"正在通过网络设置HTTP的服务器等参数......", "Setting  HTTP Server parameters by network......"},
    {"正在通过WiFi设置HTTP的服务器等参数......", "Setting  HTTP Server parameters by WiFi......"}};
// Same spacing rule as HttpServerProgress: its network and WiFi English texts have the double
// blank.
inline constexpr Progress HttpOtherProgress{
    {"正在设置HTTP的其它参数......", "Setting HTTP Other parameters......"},
    {"正在通过网络设置HTTP的其它参数......", "Setting  HTTP Other parameters by network......"},
    {"正在通过WiFi设置HTTP的其它参数......", "Setting  HTTP Other parameters by WiFi......"}};
// Set-all has its own text on every path.
inline constexpr Progress AllProgress{
    {"正在设置所有参数......", "Setting All parameters......"},
    {"正在通过网络设置所有参数......", "Setting ALL parameters by network......"},
    {"正在通过WiFi设置所有参数......", "Setting All parameters by WiFi......"}};
// Serial only, like the other single-path families.
inline constexpr Progress SmsModemProgress{
    {"正在设置SMS Modem参数......", "Setting SMS Modem parameters......"}, None, None};
// The group reads: the Chinese network text is the serial one.
inline constexpr Progress SmsGroupReadProgress{
    {"正在读取短信控制号码等参数......", "Reading SMS backup control number parameters......"},
    {"正在读取短信控制号码等参数......", "Reading SMS backup control number by network......"},
    None};
// Like SmsGroupReadProgress, only the English network text differs from the serial one.
inline constexpr Progress IoAlarmReadProgress{
    {"正在读取IO报警数据类型等参数......", "Reading IO alarm data type parameters......"},
    {"正在读取IO报警数据类型等参数......", "Reading IO alarm data type by network......"},
    None};

// The password box of a write on the "Network" path.
inline constexpr Pair PasswordCaption{"密码", "Password"};
// Same Chinese as PasswordCaption; only the English caption is lower case.
inline constexpr Pair PasswordCaptionLower{"密码", "password"};
// The prompt of PasswordCaptionLower's box ends with a colon.
inline constexpr Pair PasswordPrompt{"请输入密码：", "Please input password:"};
inline constexpr const char *RemotePassword = "Vovivoro";

// Write answers. The addressed answers carry two blanks where the direct ones have one.
inline constexpr Pair SetOk{"设置成功！", "Set Successfully!"};
// Differs from SetOk only in the English text's double blank; the Chinese is the same.
inline constexpr Pair NetSetOk{"设置成功！", "Set  Successfully!"};
// Box form of NetSetOk, with a lower-case "successfully".
inline constexpr Pair NetSetOkBox{"设置成功！", "Set  successfully!"};
// Direct failure answer; NetSetFailed is its addressed form.
inline constexpr Pair SetFailed{"设置失败！", "Set Failed!"};
// Same Chinese as SetFailed, with the double blank in English.
inline constexpr Pair NetSetFailed{"设置失败！", "Set  Failed!"};
// Box text of a failed set; it names the parameters, which the status text does not.
inline constexpr Pair SetFailedBox{"参数设置失败！", "Set parameters Failed!"};
// Direct-link form: it warns that restarting leaves the setting state.
inline constexpr Pair RestartQuestion{"参数设置成功，需要现在重启使参数生效吗(重启后会退出参数配置状态)？",
                                      "Set parameters Successfully,Will you restar DTU(Restar will exit setting status)？"};
// Addressed form of the restart question, without that warning.
inline constexpr Pair NetRestartQuestion{"参数设置成功，需要现在重启使参数生效吗？",
                                         "Set parameters Successfully,Do you want to restar DTU and become effective?"};
// Direct answer to the restart.
inline constexpr Pair Restarted{"重启成功！", "Restar successfully!"};
// Addressed form; the English text names the DTU.
inline constexpr Pair NetRestarted{"重启成功！", "Restar DTU successfully!"};
// An SMS modem's answers.
inline constexpr Pair ModemSetOk{"参数设置成功！", "Set Successfully!"};
// Failure line for a modem set.
inline constexpr Pair ModemSetFailedLog{"参数设置失败！", "Set Failed!"};
// Status form of a set followed by a restart; ModemRestarted below differs only in one Chinese
// character.
inline constexpr Pair ModemRestartedStatus{"参数设置以及重启成功！", "Set parameters and Restar successfully!"};
inline constexpr Pair ModemRestarted{"参数设置及重启成功！", "Set parameters and Restar successfully!"};

using SerialTexts::Cn;
using SerialTexts::En;
} // namespace WriteTexts
