/*
 * Sends a frame as raw bytes, or decoded from hex first.
 */
#include "links/wifi_link.h"
#include "protocol/comm_fun.h"

bool WiFiLink::WiFiSend(const QByteArray &frame, const QString &mode)
{
    return send(mode == QLatin1String("ASC") ? frame : TCommFun::HexToBytes(frame));
}
