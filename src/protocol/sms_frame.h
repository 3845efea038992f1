#pragma once
// The SMS text frame an SMS modem sends on: protocol type A is
//   7B head number length(2) content 7D
// and protocol type B the bare content. The content follows the data type: HEX
// the text read as hex digits, ASCII the text's bytes in the code page, UCS2 the
// text as UCS-2 hex carried as ASCII digits. The modem answers an A frame with
//   7B head number 00 01 status 7D     (status 1 sent, 2 failed)
#include <QByteArray>
#include <QString>
#include <optional>

// The items of the data type list, in its order.
enum class SmsDataType { Hex = 0, Ascii = 1, Ucs2 = 2 };
// The items of the protocol type list, in its order.
enum class SmsProtocol { B = 0, A = 1 };

namespace SmsStatus {
constexpr int Sent = 1;
constexpr int Failed = 2;
}

// The data type's code in the new-version head byte: 1 HEX, 2 ASCII, 3 UCS2.
int SmsDataTypeCode(SmsDataType type);
// The length as eight binary digits, the top two replaced by the code's two.
quint8 SmsHeadByte(int dataTypeCode, int numberLength);

// The content bytes of a message by the data type rule.
QByteArray SmsContent(SmsDataType type, const QString &text);

struct SmsMessage {
    SmsProtocol protocol = SmsProtocol::A;
    SmsDataType dataType = SmsDataType::Ascii;
    bool newVersion = true;
    QString number;
    QString text;
};

// Contents longer than the two-byte length field can carry.
constexpr int SmsMaxContent = 0xFFFF;

// The longest number (in bytes) the head byte carries: six bits in the new
// version, the whole byte in the old one. A longer number is refused, never cut.
constexpr int SmsMaxNumberBytes(bool newVersion) { return newVersion ? 0x3F : 0xFF; }

// The bytes to send: the A frame or, for type B, the content alone.
QByteArray BuildSmsFrame(const SmsMessage &message);

// The modem's answer as the tool reads it from unspaced hex text: the number
// length from the head byte (new version: its low six bits, which carry the
// length; old version: the whole byte), the number after it and the status byte
// after the two length bytes. nullopt when the text does not begin with 7B.
// A short answer gives a shorter number and status -1.
struct SmsAnswer {
    QByteArray number;
    int status = -1;
};
std::optional<SmsAnswer> ParseSmsAnswer(const QByteArray &hex, bool newVersion);

// The modem's side: one A frame at the front of a byte stream.
struct SmsFrame {
    quint8 head = 0;
    bool newVersion = true;       // the head byte carries a data type code
    SmsDataType dataType = SmsDataType::Ascii;
    QByteArray number;
    QByteArray content;
    int size = 0;                 // bytes the frame takes at the front of the stream
};
enum class SmsFrameScan { Complete, Incomplete, NotAFrame };
// Tries the new-version reading of the head byte first (a code in its top two
// bits), then the old one (the whole byte is the number length).
SmsFrameScan ScanSmsFrame(const QByteArray &bytes, SmsFrame *frame);

// The modem's answer to a frame.
QByteArray BuildSmsAnswer(quint8 head, const QByteArray &number, int status);
