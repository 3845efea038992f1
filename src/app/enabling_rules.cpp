#include "app/enabling_rules.h"

namespace {
struct EnablingRow {
    EnablingEvent event;
    const char *controls[8];
};

// RadioButton1/2 are the work-mode type buttons; SpeedButton9 and N12 read all.
const EnablingRow Rows[] = {
    {EnablingEvent::SearchAnsweredByDtu,
     {"RadioButton1", "RadioButton2", "SpeedButton9", "N12", "SpeedButton20", "SpeedButton21", "SpeedButton22"}},
    {EnablingEvent::SearchAnsweredBySmsModem, {"RadioButton1", "RadioButton2", "SpeedButton9", "N12"}},
    // Local, APN/server, serial and position pages; the two writes of the SMS-related page.
    {EnablingEvent::ParametersReadOverSerial,
     {"SpeedButton4", "SpeedButton6", "SpeedButton7", "SpeedButton16", "SpeedButton18", "SpeedButton19"}},
    // Local, APN/server, serial and timed-light pages.
    {EnablingEvent::ParametersReadOverNetwork, {"SpeedButton4", "SpeedButton6", "SpeedButton7", "SpeedButton22"}},
    {EnablingEvent::ParametersReadFromSmsModem, {"SpeedButton11"}},
    // The restart buttons of the local, APN/server and serial pages; the position
    // page's restart button is never enabled.
    {EnablingEvent::WriteConfirmed, {"SpeedButton3", "SpeedButton8", "SpeedButton10"}},
    {EnablingEvent::WriteConfirmedBySmsModem, {"SpeedButton11", "SpeedButton12"}},
};
} // namespace

QStringList ControlsEnabledBy(EnablingEvent event)
{
    QStringList names;
    for (const EnablingRow &row : Rows)
        if (row.event == event)
            for (const char *name : row.controls)
                if (name)
                    names << QLatin1String(name);
    return names;
}

void EnableFor(Form &form, EnablingEvent event)
{
    for (const QString &name : ControlsEnabledBy(event))
        form.setEnabled(name, true);
}
