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

// A file a load refuses; %1 is its name, %2 the missing section.
inline constexpr Pair NotReadable{"%1不是参数文件：无法读取！", "%1 is not a parameter file: it cannot be read!"};
inline constexpr Pair BinaryFile{"%1不是参数文件：含有二进制数据！", "%1 is not a parameter file: it holds binary data!"};
inline constexpr Pair MissingSection{"%1不是参数文件：缺少[%2]节！", "%1 is not a parameter file: it has no [%2] section!"};

// Both dialogs: one filter entry whose description and pattern are *.ini.
inline constexpr const char *Filter = "*.ini (*.ini)";
inline constexpr const char *DefaultSuffix = "ini";
}
