#pragma once
// The remote options dialog (TForm_options): the target device's ID, area code and
// area-code-valid flag, and the tool's own ID and area code at the relay server.
// Its controls live in a Form of their own: Edit5 target ID (11 digits), Edit8
// target zone (4), CheckBox4 zone valid, Edit6 local ID (11), Edit7 local zone (4).
#include "app/app_context.h"

class OptionsLogic {
public:
    OptionsLogic(AppContext &ctx, Form &dialog) : ctx_(ctx), dialog_(dialog) {}

    // Limits and, with UiLanguage not "CN", the English captions.
    void SetUp();
    // On show: the fields from the session.
    void Show();
    // Leaving an edit: a wrong length shows its message, the focus goes back and
    // the result is false.
    bool LeaveEdit(const QString &name);
    // OK: the lengths in the order Edit5, Edit6, Edit7, Edit8; the first wrong one
    // gets its message and the focus (false). Otherwise the session takes the values.
    bool Ok();

private:
    AppContext &ctx_;
    Form &dialog_;
};
