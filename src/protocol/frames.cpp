/*
 * Builds the tool's request frames. BuildFrame chooses the layout by path and selector: the serial
 * path wraps the block in a direct frame, and the network path goes through BuildAddressedFrame.
 * That function lays out the addressed head, an optional length and the payload, then appends the
 * sum check of everything before it. Grouped reads become read-all requests that carry
 * GroupedReadIdentifiers. Search and mode-switch frames have fixed shapes.
 */
#include "protocol/frames.h"
#include "protocol/comm_fun.h"

namespace {

QByteArray directFrame(quint8 code, const QByteArray &lengthBytes, const QByteArray &payload)
{
    QByteArray f;
    // The length bytes come already encoded, so the caller decides what they say.
    f.append(char(0x7B)).append(char(code)).append(lengthBytes).append(payload).append(char(0x7C));
    return f;
}

QByteArray addressedBody(quint8 code, const DeviceAddress &a)
{
    QByteArray body;
    // The ID and zone go in as their text bytes, so the default address adds eleven and four '0'
    // characters.
    body.append(char(0xA8)).append(char(0x81)).append(a.targetId).append(a.targetZone);
    body.append(char(code)).append(char(a.zoneValid ? 0x01 : 0x00));
    return body;
}

QByteArray withCheck(QByteArray body)
{
    return body.append(TCommFun::SumCheckByte(body));
}

} // namespace

QByteArray GroupedReadIdentifiers(quint8 selector)
{
    QByteArray ids;
    // The SMS group asks for 0x83 and then 0x50 to 0x5F, 17 identifiers in all; the IO alarm group
    // asks for 0x60 to 0x6F. Any other selector gives no identifiers.
    if (selector == Cmd::ReadSmsGroup) {
        ids.append(char(0x83));
        for (int id = 0x50; id <= 0x5F; ++id)
            ids.append(char(id));
    } else if (selector == Cmd::ReadIoAlarmGroup) {
        for (int id = 0x60; id <= 0x6F; ++id)
            ids.append(char(id));
    }
    return ids;
}

QByteArray IoOutputPayload(int states)
{
    // states is read as two decimal digits, so 10 means first on and second off. Values such as 2
    // or 12 give an empty payload.
    switch (states) {
    case 0: return QByteArray("\x00\x00", 2);
    case 1: return QByteArray("\x00\x01", 2);
    case 10: return QByteArray("\x01\x00", 2);
    case 11: return QByteArray("\x01\x01", 2);
    default: return {};
    }
}

QByteArray BuildAddressedFrame(quint8 code, const QByteArray &payload, const DeviceAddress &address)
{
    switch (code) {
    case Cmd::WriteNetwork: {
        QByteArray body = addressedBody(code, address);
        // The payload's byte count goes in as two big-endian bytes, so 300 bytes gives 01 2C.
        body.append(TCommFun::HexToBytes(TCommFun::IntToHex(quint64(payload.size()), 2)));
        return withCheck(body.append(payload));
    }
    case Cmd::SetIo:
        return withCheck(addressedBody(code, address).append(payload));
    case Cmd::ReadAllNetwork:
    case Cmd::FactoryNetwork:
    case Cmd::Restart:
    case Cmd::ReadIo:
        return withCheck(addressedBody(code, address));
    case Cmd::ReadSmsGroup:
    case Cmd::ReadIoAlarmGroup:
        // The check byte covers only the read-all head; the identifiers follow it with no length
        // field.
        return withCheck(addressedBody(Cmd::ReadAllNetwork, address)) + GroupedReadIdentifiers(code);
    default:
        return {};
    }
}

QByteArray BuildFrame(const QString &path, quint8 selector, int pageSelector,
                      const ParameterBlock &block, const DeviceAddress &address)
{
    if (path == QLatin1String("Com")) {
        switch (selector) {
        case Cmd::WriteSerial:
            // The length comes from the block's four-digit lengthHex, not from the size of its
            // bytes.
            return directFrame(selector, TCommFun::HexToBytes(block.lengthHex), block.bytes);
        case Cmd::ReadAllSerial:
        case Cmd::FactorySerial:
        case Cmd::Restart:
            // This gives 7B code 00 00 7C.
            return directFrame(selector, QByteArray(2, '\0'), {});
        case Cmd::ReadSmsGroup:
        case Cmd::ReadIoAlarmGroup: {
            const QByteArray ids = GroupedReadIdentifiers(selector);
            // The SMS group's 17 identifiers give length bytes 00 11.
            return directFrame(Cmd::ReadAllSerial, TCommFun::HexToBytes(TCommFun::IntToHex(quint64(ids.size()), 2)), ids);
        }
        default:
            return {};
        }
    }
    if (path == QLatin1String("Network")) {
        switch (selector) {
        case Cmd::WriteNetwork:
            return BuildAddressedFrame(selector, block.bytes, address);
        case Cmd::SetIo:
            // pageSelector carries the two IO states here.
            return BuildAddressedFrame(selector, IoOutputPayload(pageSelector), address);
        case Cmd::ReadAllNetwork:
        case Cmd::FactoryNetwork:
        case Cmd::Restart:
        case Cmd::ReadIo:
        case Cmd::ReadSmsGroup:
        case Cmd::ReadIoAlarmGroup:
            return BuildAddressedFrame(selector, {}, address);
        default:
            return {};
        }
    }
    // Only the exact paths "Com" and "Network" build a frame.
    return {};
}

QByteArray BuildSearchRequest(bool smsModem)
{
    return QByteArray(10, char(smsModem ? 0xBB : 0xAA));
}

QByteArray BuildModeSwitchFrame(bool workMode)
{
    return directFrame(Cmd::ModeSwitch, QByteArray("\x00\x01", 2), QByteArray(1, char(workMode ? 0x01 : 0x00)));
}
