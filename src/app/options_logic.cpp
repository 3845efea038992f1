/*
 * Drives the remote options dialog through its own Form. SetUp applies the LengthRules limits and
 * the captions, and Show copies the session into the edits. LeaveEdit and Ok both check the same
 * LengthRules table, so each edit's length lives in one row.
 */
#include "app/options_logic.h"
#include "app/text/network_texts.h"

using namespace NetworkTexts;

namespace {
// length is both the edit's maximum and the exact length required, so Edit5 with 10 characters is
// refused although it fits.
struct LengthRule {
    const char *edit;
    int length;
    Pair message;
};

// In the order OK checks them.
constexpr LengthRule LengthRules[] = {
    {"Edit5", 11, GprsIdLength},
    {"Edit6", 11, LocalIdLength},
    {"Edit7", 4, ZoneLength},
    {"Edit8", 4, ZoneLength},
};

struct Caption {
    const char *control;
    Pair text;
};

constexpr Caption Captions[] = {
    {"Form_options", {"选项", "Options"}},
    {"GroupBox1", {"目标DTU", "Target DTU"}},
    {"Label5", {"DTU ID", "DTU ID"}},
    {"Label8", {"区号", "Zone"}},
    {"CheckBox4", {"区号有效", "Zone Enabed"}},
    {"GroupBox2", {"本地ID", "Local ID"}},
    {"Label6", {"本地ID", "Local ID"}},
    {"Label7", {"本地区号", "Local Zone"}},
    {"SpeedButton1", {"确定", "OK"}},
    {"SpeedButton2", {"取消", "Cancel"}},
};
} // namespace

void OptionsLogic::SetUp()
{
    for (const LengthRule &r : LengthRules)
        dialog_.setMaxLength(QLatin1String(r.edit), r.length);
    for (const Caption &c : Captions)
        dialog_.setText(QLatin1String(c.control), Cn(ctx_, c.text));
}

void OptionsLogic::Show()
{
    const Session &s = ctx_.session;
    dialog_.setText(QStringLiteral("Edit5"), s.TargetId);
    dialog_.setText(QStringLiteral("Edit8"), s.TargetZone);
    dialog_.setChecked(QStringLiteral("CheckBox4"), s.TargetZoneValid);
    dialog_.setText(QStringLiteral("Edit6"), s.LocalId);
    dialog_.setText(QStringLiteral("Edit7"), s.LocalZone);
}

bool OptionsLogic::LeaveEdit(const QString &name)
{
    for (const LengthRule &r : LengthRules) {
        if (name != QLatin1String(r.edit))
            continue;
        // Only the character count is compared, so any characters of the right count pass.
        if (dialog_.text(name).size() == r.length)
            return true;
        ctx_.presenter.warning(Cn(ctx_, r.message));
        dialog_.setFocus(name);
        return false;
    }
    // Names not in LengthRules, CheckBox4 among them, always pass.
    return true;
}

bool OptionsLogic::Ok()
{
    // The session is written only after all four lengths pass, so a refused OK leaves every
    // session field as it was.
    for (const LengthRule &r : LengthRules)
        if (!LeaveEdit(QLatin1String(r.edit)))
            return false;
    Session &s = ctx_.session;
    s.TargetId = dialog_.text(QStringLiteral("Edit5"));
    s.LocalId = dialog_.text(QStringLiteral("Edit6"));
    s.LocalZone = dialog_.text(QStringLiteral("Edit7"));
    s.TargetZone = dialog_.text(QStringLiteral("Edit8"));
    s.TargetZoneValid = dialog_.checked(QStringLiteral("CheckBox4"));
    return true;
}
