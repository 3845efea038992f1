/*
 * TextPair constants, each holding the Chinese text first and the English text second, grouped
 * under DesktopTexts.
 */
#pragma once
// Texts of the desktop furniture of our own: the View menu (language, log time
// stamps, saving the log) and the About box.
#include "platform/text_pair.h"

namespace DesktopTexts {
inline constexpr TextPair ViewMenuTitle{"查看", "View"};
inline constexpr TextPair LanguageMenu{"语言", "Language"};
// Each language entry keeps both scripts, so it can be recognised whichever language is showing.
inline constexpr TextPair Chinese{"中文", "中文 (Chinese)"};
inline constexpr TextPair English{"English (英文)", "English"};
// Asked after a switch because SaveUiLanguage's value only takes effect at the next start.
inline constexpr TextPair RestartForLanguage{"界面语言将在重新启动本软件后切换。现在重新启动吗？",
                                             "The interface language changes when the tool starts again. Restart now?"};
inline constexpr TextPair TimeStamps{"日志显示时间", "Time stamps in the log"};
inline constexpr TextPair SaveLog{"保存日志...", "Save log..."};
inline constexpr TextPair SaveLogTitle{"保存日志", "Save log"};
inline constexpr TextPair LogFilter{"文本文件 (*.txt *.log)", "Text files (*.txt *.log)"};
// The file name follows the text.
inline constexpr TextPair LogSaved{"日志已保存：", "Log saved: "};
// The English text matches the "Unable to write to ..." error form.
inline constexpr TextPair LogNotSaved{"无法写入文件：", "Unable to write to "};

inline constexpr TextPair AboutTitle{"关于", "About"};
inline constexpr TextPair AboutSummary{"4G DTU 数据终端的配置工具：搜索、读取、设置、参数文件与短信。",
                                       "Configures 4G data terminal units: search, read, write, parameter files and SMS."};
inline constexpr TextPair Version{"版本", "Version"};
inline constexpr TextPair Released{"发布日期", "Released"};
inline constexpr TextPair Licence{"许可证", "Licence"};
inline constexpr TextPair Reports{"问题反馈", "Report problems to"};
} // namespace DesktopTexts
