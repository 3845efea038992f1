/*
 * Acts on the three commands addressed to the device as a whole: restart, factory restore and mode
 * switch. Each one changes DeviceState and builds a fixed five-byte reply framed by 0x7B and 0x7C.
 * AnswerDeviceCommand dispatches direct frames by their code and returns an unhandled answer for
 * everything else.
 */
#include "device_commands.h"
#include "factory_parameters.h"
#include "protocol/frames.h"

namespace {
constexpr char Start = char(0x7B);
constexpr char End = char(0x7C);
constexpr quint8 ConfigurationMode = 0x00;
constexpr quint8 WorkMode = 0x01;

DeviceCommandAnswer restart(DeviceState &state)
{
    state.configurationMode = false;
    return {true, BuildConfirmation(state.smsModem ? Cmd::WriteRestartOk : Cmd::WriteOk),
            QStringLiteral("restarted, now in work mode")};
}

DeviceCommandAnswer factoryRestore(DeviceState &state)
{
    QString error;
    const QByteArray block = state.smsModem ? FactorySmsModemBlock(&error) : FactoryDtuBlock(&error);
    // On failure the parameters stay as they were, and the reply reports a failed write.
    if (!error.isEmpty())
        return {true, BuildConfirmation(Cmd::WriteFailed), QStringLiteral("factory set unavailable: ") + error};
    state.parameters = ParameterStore(block);
    return {true, BuildConfirmation(Cmd::WriteOk), QStringLiteral("factory parameters restored")};
}

DeviceCommandAnswer modeSwitch(DeviceState &state, const QByteArray &payload)
{
    // Anything but exactly one payload byte becomes 0xFF, which is neither mode, so the frame is
    // handled but gets no reply. A payload of 01 leaves configuration mode and replies 7B 99 00 01
    // 7C.
    const quint8 mode = payload.size() == 1 ? quint8(payload.at(0)) : 0xFF;
    if (mode != ConfigurationMode && mode != WorkMode)
        return {true, {}, QStringLiteral("mode switch without a mode 00 or 01, not answered")};
    state.configurationMode = mode == ConfigurationMode;
    return {true, BuildModeReply(mode == WorkMode),
            state.configurationMode ? QStringLiteral("now in configuration mode") : QStringLiteral("now in work mode")};
}
} // namespace

QByteArray BuildConfirmation(quint8 code)
{
    return QByteArray() + Start + char(code) + char(0x00) + char(0x00) + End;
}

QByteArray BuildModeReply(bool workMode)
{
    return QByteArray() + Start + char(Cmd::ModeSwitch) + char(0x00) + char(workMode ? WorkMode : ConfigurationMode) + End;
}

DeviceCommandAnswer AnswerDeviceCommand(DeviceState &state, const DeviceRequest &request)
{
    if (request.kind != DeviceRequest::DirectFrame)
        return {};
    switch (request.code) {
    case Cmd::Restart:
        return restart(state);
    case Cmd::FactorySerial:
        return factoryRestore(state);
    case Cmd::ModeSwitch:
        return modeSwitch(state, request.payload);
    default:
        // A default answer has handled false, so the caller treats the request as none of these
        // commands.
        return {};
    }
}

bool IgnoredInWorkMode(const DeviceState &state, const DeviceRequest &request)
{
    // Only direct frames are ignored, and a mode switch never is, so a device in work mode can
    // still be switched back.
    return !state.configurationMode && request.kind == DeviceRequest::DirectFrame
        && request.code != Cmd::ModeSwitch;
}
