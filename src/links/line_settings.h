#pragma once
// The serial line settings as the port dialog lists them and as the port layer
// takes them: the sio baud codes and the mode word (data-bits code OR stop-bits
// code OR parity code). "9" data bits travel as 8; "1.5" stop bits have no code of
// their own and travel as StopBits15Flag over the previous stop-bits code.
#include <QList>
#include <QSerialPort>
#include <QString>

namespace Line {

struct BaudRow {
    const char *text;
    int code;
    qint32 rate;
};
struct ParityRow {
    char letter; // first letter of the dialog's parity text
    const char *text;
    int code;
    QSerialPort::Parity parity;
};
struct DataBitsRow {
    const char *text;
    int code;
};
struct StopBitsRow {
    const char *text;
    int code; // NoCode for "1.5"
};

constexpr int NoCode = -1;
constexpr int DataBitsMask = 0x03;
constexpr int StopBitsMask = 0x04;
constexpr int ParityMask = 0x38;
// Asks for one and a half stop bits; the stop-bits bit beside it is what the line
// gets where one and a half are not supported.
constexpr int StopBits15Flag = 0x100;

constexpr int DefaultBaudIndex = 9; // "115200"
constexpr int HighestStoredBaudIndex = 9;

const QList<BaudRow> &BaudRates();
const QList<ParityRow> &Parities();
const QList<DataBitsRow> &DataBits();
const QList<StopBitsRow> &StopBits();

QStringList BaudTexts();
QStringList ParityTexts();
QStringList DataBitsTexts();
QStringList StopBitsTexts();

// NoCode when the text is not in its table.
int BaudCode(const QString &text);
int ParityCode(const QString &text);   // by the first letter
int DataBitsCode(const QString &text);
int StopBitsCode(const QString &text); // NoCode also for "1.5"

// The line settings a code stands for; 0 / defaults for unknown codes.
qint32 BaudRateForCode(int code);
QSerialPort::Parity ParityForMode(int mode);
QSerialPort::DataBits DataBitsForMode(int mode);
QSerialPort::StopBits StopBitsForMode(int mode); // the fallback, not the 1.5 flag

// Index of a baud rate in the list (115200 -> 9), -1 when not listed.
int BaudIndexOfRate(qint32 rate);

} // namespace Line
