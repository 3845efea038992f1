#pragma once
// The mode switch dialog (TForm_ChangeMode) without its widgets. Its controls live
// in a Form of their own: Label1 "切换至", ComboBox1 the two modes ("配置模式" =
// configuration mode, "工作模式" = work mode), Button1 "切换" (switch) and Button2
// "取消" (cancel). The dialog stays open after a switch; only cancel closes it.
#include "app/app_context.h"
#include <QObject>

class DeviceOperations;

class ChangeModeLogic : public QObject {
    Q_OBJECT
public:
    ChangeModeLogic(AppContext &ctx, DeviceOperations &operations, Form &dialog, QObject *parent = nullptr);

    // Captions and items in the session's language, the first mode selected.
    void create();
    // The dialog's caption in the session's language.
    QString caption() const;
    // Button1: the selected mode is switched to; with none selected, a warning.
    bool convert();
    // Button2.
    void cancel() { emit closeDialog(); }

    Form &dialog() { return dialog_; }

signals:
    void closeDialog();

private:
    AppContext &ctx_;
    DeviceOperations &operations_;
    Form &dialog_;
};
