/*
 * Fills the mode dialog's own Form in the session's language and turns its ComboBox1 choice into a
 * mode switch. Index 0 is configuration mode and index 1 is work mode, so switchMode gets true
 * only for index 1.
 */
#include "app/change_mode_logic.h"
#include "app/device_operations.h"
#include "app/text/device_texts.h"

using namespace DeviceTexts;

ChangeModeLogic::ChangeModeLogic(AppContext &ctx, DeviceOperations &operations, Form &dialog, QObject *parent)
    : QObject(parent), ctx_(ctx), operations_(operations), dialog_(dialog)
{
}

void ChangeModeLogic::create()
{
    dialog_.setText(QStringLiteral("Label1"), Cn(ctx_, ModeLabel));
    dialog_.setItems(QStringLiteral("ComboBox1"), {Cn(ctx_, SettingModeItem), Cn(ctx_, WorkModeItem)});
    dialog_.setIndex(QStringLiteral("ComboBox1"), 0);
    dialog_.setText(QStringLiteral("Button1"), Cn(ctx_, ConvertButton));
    dialog_.setText(QStringLiteral("Button2"), Cn(ctx_, CancelButton));
}

QString ChangeModeLogic::caption() const
{
    return Cn(ctx_, ModeDialogCaption);
}

bool ChangeModeLogic::convert()
{
    const int mode = dialog_.index(QStringLiteral("ComboBox1"));
    // An index of -1, as when nothing is selected, shows the warning and sends nothing.
    if (mode < 0 || mode > 1) {
        ctx_.presenter.warning(Cn(ctx_, NoModeChosen));
        return false;
    }
    return operations_.switchMode(mode == 1);
}
