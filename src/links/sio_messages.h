#pragma once
// What the serial wrappers tell the user about a failed sio call: one row per
// wrapper and code. Codes without a row show nothing; every failure still turns
// into a false result.
#include "platform/presenter.h"
#include <QString>

enum class SioCall { Open, Ioctl, Close, Write };

struct SioMessage {
    Presenter::Box box = Presenter::Box::Warning;
    QString text; // "" = nothing to show
};

SioMessage SioMessageFor(SioCall call, int code);

// Added to the open failure when the system refused the port for lack of
// permission: how to get access on Linux.
QString PermissionHint(const QString &path, bool chinese);
