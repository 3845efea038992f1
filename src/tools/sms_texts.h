#pragma once
// Texts of SMS sending and of the number list editor, Chinese and English; the
// Chinese text shows when the language is "CN".
#include "platform/text_pair.h"
#include <QString>

namespace SmsTexts {

using Pair = TextPair;

inline constexpr Pair EmptyTarget{"目标手机号码或信息内容不能为空！", "Target number or message can not be null!"};
inline constexpr Pair NotWorking{"当前SMS modem处于配置状态，如果你在读取或设置参数状态后，请重启它！",
                                 "SMS modem is Configuration status,you can not send message!"};
inline constexpr Pair NumberTooLong{"目标手机号码太长（最多%1个字符）！", "The target number is too long (%1 characters at most)!"};
inline constexpr Pair TooLong{"信息内容太长（最多65535字节）！", "The message is too long (65535 bytes at most)!"};
inline constexpr Pair Sending{"正在发送信息......", "Sending message......"};
// %1 the number.
inline constexpr Pair SentLog{"发送至%1成功！", "Send to:%1 Successfully!"};
inline constexpr Pair SentStatus{"发送至%1成功！", "Send to:%1 Successfully"};
inline constexpr Pair FailedLog{"发送至%1失败！", "Send to:%1 Failed!"};
inline constexpr Pair FailedStatus{"发送至%1失败！", "Send to:%1 Failed"};
inline constexpr Pair GroupDone{"短信群发完毕！", "Group Messages be Sent completely!"};
inline constexpr Pair GroupStoppedLog{"短信群发过程中被中止！", "Group Messages sending be stopped!"};
inline constexpr Pair GroupStoppedStatus{"短信群发过程中补中止！", "Group Messages sending be stopped!"};

// The number list editor TForm_Number.
inline constexpr Pair EditorCaption{"手机号码", "Edit Number"};
inline constexpr Pair EditorLabel{"目标号码：", "Target Number"};
inline constexpr Pair EditorOk{"确定", "OK"};
inline constexpr Pair EditorCancel{"取消", "Cancel"};
// %1 the file's path, %2 the reason.
inline constexpr Pair NotRead{"未读取%1：%2", "%1 was not read: %2"};
inline constexpr Pair CannotWrite{"无法写入%1（%2），原文件保持不变！", "Unable to write to %1 (%2); the old file is kept!"};

inline QString Text(Pair p, bool chinese) { return p.pick(chinese); }

}
