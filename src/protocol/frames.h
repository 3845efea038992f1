#pragma once
// Request frames. The direct frame (serial path) is 7B code length(2) payload 7C;
// the addressed frame (internet and WiFi paths) is A8 81, target ID, area code,
// code, area-code-valid flag, [length(2)] payload, sum check.
#include <QByteArray>
#include <QString>

namespace Cmd {
// Selectors handed to BuildFrame and codes that travel in frames.
constexpr quint8 ReadAllSerial = 0x94;
constexpr quint8 ReadAllNetwork = 0x80;
constexpr quint8 ReadSmsGroup = 0x1E;     // page selector 5 group
constexpr quint8 ReadIoAlarmGroup = 0x1F; // page selector 6 group
constexpr quint8 WriteSerial = 0x91;      // also the serial read reply
constexpr quint8 WriteNetwork = 0x81;     // also the network read reply
constexpr quint8 FactorySerial = 0x95;
constexpr quint8 FactoryNetwork = 0x82;
constexpr quint8 Restart = 0x9A;
constexpr quint8 SetIo = 0x04;
constexpr quint8 ReadIo = 0x06;
constexpr quint8 ModeSwitch = 0x99;
// Replies.
constexpr quint8 SearchReply = 0x90;
constexpr quint8 WriteOk = 0x92;
constexpr quint8 WriteFailed = 0x93;
constexpr quint8 WriteRestartOk = 0x9B;
constexpr quint8 NetWriteOk = 0xA0;
constexpr quint8 NetWriteFailed = 0xA1;
constexpr quint8 SetIoReply = 0x05;
constexpr quint8 ReadIoReply = 0x07;
}

// Who an addressed frame goes to: TargetId, TargetZone and TargetZoneValid.
struct DeviceAddress {
    QByteArray targetId = "00000000000";
    QByteArray targetZone = "0000";
    bool zoneValid = true;
};

// A parameter block as the encoder hands it over: the items and their byte count
// as exactly four upper-case hex digits.
struct ParameterBlock {
    QByteArray bytes;
    QByteArray lengthHex = "0000";
};

// The parameter identifiers that the two grouped reads ask for.
QByteArray GroupedReadIdentifiers(quint8 selector);

// path "Com" builds a direct frame, "Network" an addressed frame (the WiFi path
// passes "Network"). Any combination outside the command table gives "".
QByteArray BuildFrame(const QString &path, quint8 selector, int pageSelector,
                      const ParameterBlock &block = {}, const DeviceAddress &address = {});

// The addressed frame of code with payload; 0x1E and 0x1F take the grouped-read
// layout (identifiers after the check byte). Codes outside the table give "".
QByteArray BuildAddressedFrame(quint8 code, const QByteArray &payload, const DeviceAddress &address);

// Ten 0xAA (DTU) or ten 0xBB (SMS modem).
QByteArray BuildSearchRequest(bool smsModem);

// 7B 99 00 01 mode 7C: mode 0x00 configuration mode, 0x01 work mode.
QByteArray BuildModeSwitchFrame(bool workMode);

// The two IO output bytes for 10 x first + second (each 0 or 1); "" otherwise.
QByteArray IoOutputPayload(int states);
