#pragma once
// What a new device holds: the factory parameter block of a DTU and of an SMS
// modem, built from plausible control values with the tool's own item layouts,
// so each item has the length and encoding the tool writes and reads.
#include <QByteArray>
#include <QString>

// Every identifier of the page writes, once each, in ascending order. Where two
// pages share an identifier the device holds the meaning its full read reports:
// 0x50-0x5F and 0x60-0x67 the MQTT settings, 0x70 the HTTP request method.
// "" with error set when a value cannot be encoded.
QByteArray FactoryDtuBlock(QString *error);

// Every identifier of the SMS-Modem pages, in the order of their table (types
// before their messages).
QByteArray FactorySmsModemBlock(QString *error);
