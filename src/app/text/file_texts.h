#pragma once
// Texts of the parameter-file commands. The success boxes are English and the log
// lines Chinese in both languages, as the window has always shown them.
#include "app/text/serial_texts.h"

namespace FileTexts {
using SerialTexts::Pair;

inline constexpr Pair EmptyName{"文件名为空，保存失败！", "File name is empty, save failed!"};
inline constexpr Pair Saved{"Save Parameters successfully!", "Save Parameters successfully!"};
inline constexpr Pair Loaded{"Get Parameters successfully!", "Get Parameters successfully!"};
inline constexpr Pair SavedLog{"成功保存参数文件：", "成功保存参数文件："};
inline constexpr Pair LoadedLog{"成功读取参数文件：", "成功读取参数文件："};

// Both dialogs: one filter entry whose description and pattern are *.ini.
inline constexpr const char *Filter = "*.ini (*.ini)";
inline constexpr const char *DefaultSuffix = "ini";
}
