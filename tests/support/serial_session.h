#pragma once
// A session on the serial path whose COM1 is the given device (a pseudo-terminal of
// a test or dtu-sim) at 115200 baud.
#include "app/session.h"
#include "links/line_settings.h"

inline void UseSerialDevice(Session &s, const QString &path)
{
    s.ConfigPath = QStringLiteral("Com");
    s.PortPaths.insert(1, path);
    s.ComPort = 1;
    s.BaudIndex = Line::DefaultBaudIndex;
}
