/*
 * Holds the main window's toolbar buttons, its work-mode group with two radio buttons, and its
 * menus with their entries as one constant table of FurnitureRow values in the window's order.
 * Each row gives the Chinese and English caption and hover hint, and whether the control starts
 * enabled and visible. Radio buttons and menu entries name their group or menu in parent, so a
 * menu's entries follow their menu row. Callers either walk the whole table or fetch one row by
 * its name.
 */
#include "app/window_furniture.h"

namespace {
using F = FurnitureRow;

// In the window's order: toolbar, then menu bar. The tab sheets are the parameter pages.
const QList<FurnitureRow> Rows = {
    {"SpeedButton24", F::ToolButton, "", "串口", "COM Port", "", "", true, true},
    {"SpeedButton2", F::ToolButton, "", "搜索", "Search", "搜索", "Search", true, true},
    {"SpeedButton9", F::ToolButton, "", "读取参数", "Read Parameter", "读取DTU所有参数的值", "Read Parameter", false, true},
    {"SpeedButton5", F::ToolButton, "", "全设参数", "Setting All", "设置DTU所有参数的值", "", true, true},
    {"SpeedButton13", F::ToolButton, "", "清除", "", "清除", "Clear", true, true},
    {"SpeedButton1", F::ToolButton, "", "退出", "Exit", "退出", "Exit", true, true},
    {"GroupBox6", F::Group, "", "工作模式类型", "Work Mode", "", "", true, false},
    {"RadioButton1", F::Radio, "GroupBox6", "DTU", "", "", "", false, true},
    {"RadioButton2", F::Radio, "GroupBox6", "SMS Modem", "", "", "", false, true},

    {"N1", F::Menu, "", "文件", "File", "", "", true, true},
    {"N26", F::MenuEntry, "N1", "配置途径", "Setting Type", "", "", true, true},
    {"N2", F::MenuEntry, "N1", "串口设置", "COM Setting", "", "", true, true},
    {"N4", F::MenuEntry, "N1", "退出", "Exit", "", "", true, true},
    {"N5", F::Menu, "", "参数", "Parameters", "", "", true, true},
    {"N6", F::MenuEntry, "N5", "停止搜索", "Star Search", "", "", true, true},
    {"N12", F::MenuEntry, "N5", "读参数", "Read Parameters", "", "", false, true},
    {"N11", F::MenuEntry, "N5", "恢复出厂参数", "Restore factory Parameters", "", "", true, true},
    {"N19", F::MenuEntry, "N5", "保存参数值", "Save parameters", "", "", true, false},
    {"N20", F::MenuEntry, "N5", "调用所有参数", "Get parameters", "", "", true, false},
    {"N22", F::MenuEntry, "N5", "参数另存为...", "Save Parameters To File...", "", "", true, true},
    {"N23", F::MenuEntry, "N5", "加载参数文件...", "Get Parameters From File...", "", "", true, true},
    {"N15", F::Menu, "", "设置", "Settings", "", "", true, false},
    {"N16", F::MenuEntry, "N15", "网络设置", "Network settings", "", "", true, false},
    {"N17", F::MenuEntry, "N15", "远程配置选项", "Options", "", "", true, false},
    {"N14", F::MenuEntry, "N15", "配置/工作模式切换", "Setting mode/work mode Convert", "", "", true, false},
    {"N7", F::Menu, "", "帮助", "help", "", "", true, true},
    {"N8", F::MenuEntry, "N7", "关于", "About", "", "", true, true},
    {"N9", F::MenuEntry, "N7", "帮助", "Help", "", "", true, true},
};
} // namespace

// Hands out the table itself; it is a namespace-level constant, so the reference stays valid for
// the whole run.
const QList<FurnitureRow> &WindowFurniture()
{
    return Rows;
}

// Scans the rows in table order and returns the first whose name matches exactly, so a repeated
// name would always yield its earlier row. The pointer points into the constant table; an unknown
// name gives nullptr, which callers must check.
const FurnitureRow *FindFurniture(const QString &name)
{
    for (const FurnitureRow &r : Rows)
        if (name == QLatin1String(r.name))
            return &r;
    return nullptr;
}
