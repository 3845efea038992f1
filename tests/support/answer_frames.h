#pragma once
// A device's answers as tests play them: a direct frame without payload
// (7B code 00 00 7C) and an addressed frame from a device (A8 81 ID zone code 01
// payload sum).
#include "protocol/comm_fun.h"
#include <QByteArray>

inline QByteArray DirectAnswer(quint8 code)
{
    return QByteArray("\x7B", 1) + char(code) + QByteArray(2, '\0') + QByteArray("\x7C", 1);
}

inline QByteArray AddressedAnswer(quint8 code, const QByteArray &id, const QByteArray &zone,
                                  const QByteArray &payload = {})
{
    QByteArray f = QByteArray("\xA8\x81", 2) + id + zone + char(code) + char(0x01) + payload;
    return f + char(TCommFun::SumCheckByte(f));
}
