/*
 * Holds the port dialog's setting tables and maps between their texts, the sio codes and
 * QSerialPort values. Text lookups need an exact match, except parity, which goes by its first
 * letter. Mode lookups pick each field out of the mode word with its mask.
 */
#include "links/line_settings.h"

namespace Line {

namespace {
const QList<BaudRow> Bauds = {
    {"300", 5, 300},       {"600", 6, 600},       {"1200", 7, 1200},     {"2400", 9, 2400},
    {"4800", 10, 4800},    {"9600", 12, 9600},    {"19200", 13, 19200},  {"38400", 14, 38400},
    {"57600", 15, 57600},  {"115200", 16, 115200}, {"230400", 17, 230400}, {"460800", 18, 460800},
    {"921600", 19, 921600},
};
const QList<ParityRow> ParityRows = {
    {'N', "NONE", 0x00, QSerialPort::NoParity},
    {'O', "ODD", 0x08, QSerialPort::OddParity},
    {'E', "EVEN", 0x18, QSerialPort::EvenParity},
    {'M', "Mark", 0x28, QSerialPort::MarkParity},
    {'S', "Space", 0x38, QSerialPort::SpaceParity},
};
// "9" shares code 3 with "8", so both come back as Data8.
const QList<DataBitsRow> DataBitsRows = {
    {"5", 0}, {"6", 1}, {"7", 2}, {"8", 3}, {"9", 3},
};
// "1.5" carries NoCode, so StopBitsCode gives NoCode for it, the same as for an unknown text.
const QList<StopBitsRow> StopBitsRows = {
    {"1", 0x00}, {"1.5", NoCode}, {"2", 0x04},
};

template <typename Row>
QStringList texts(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &r : rows)
        out.append(QString::fromLatin1(r.text));
    return out;
}

template <typename Row>
int codeOf(const QList<Row> &rows, const QString &text)
{
    for (const Row &r : rows)
        if (text == QLatin1String(r.text))
            return r.code;
    return NoCode;
}
} // namespace

const QList<BaudRow> &BaudRates() { return Bauds; }
const QList<ParityRow> &Parities() { return ParityRows; }
const QList<DataBitsRow> &DataBits() { return DataBitsRows; }
const QList<StopBitsRow> &StopBits() { return StopBitsRows; }

QStringList BaudTexts() { return texts(Bauds); }
QStringList ParityTexts() { return texts(ParityRows); }
QStringList DataBitsTexts() { return texts(DataBitsRows); }
QStringList StopBitsTexts() { return texts(StopBitsRows); }

int BaudCode(const QString &text) { return codeOf(Bauds, text); }
int DataBitsCode(const QString &text) { return codeOf(DataBitsRows, text); }
int StopBitsCode(const QString &text) { return codeOf(StopBitsRows, text); }

// Only the first character counts and the match is case-sensitive: "NONE" and "N" both give 0x00,
// "none" gives NoCode, and so does an empty text.
int ParityCode(const QString &text)
{
    if (text.isEmpty())
        return NoCode;
    for (const ParityRow &r : ParityRows)
        if (text.at(0) == QLatin1Char(r.letter))
            return r.code;
    return NoCode;
}

qint32 BaudRateForCode(int code)
{
    for (const BaudRow &r : Bauds)
        if (r.code == code)
            return r.rate;
    return 0;
}

// Example: mode 0x1B masks to 0x18, which is EVEN. A masked value found in no row falls back to
// NoParity.
QSerialPort::Parity ParityForMode(int mode)
{
    for (const ParityRow &r : ParityRows)
        if (r.code == (mode & ParityMask))
            return r.parity;
    return QSerialPort::NoParity;
}

QSerialPort::DataBits DataBitsForMode(int mode)
{
    static const QSerialPort::DataBits bits[] = {QSerialPort::Data5, QSerialPort::Data6,
                                                 QSerialPort::Data7, QSerialPort::Data8};
    // The two-bit mask keeps the index within the four entries, so any mode gives a valid value.
    return bits[mode & DataBitsMask];
}

QSerialPort::StopBits StopBitsForMode(int mode)
{
    // Only bit 0x04 counts; StopBits15Flag lies outside the mask and plays no part here.
    return (mode & StopBitsMask) ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

int BaudIndexOfRate(qint32 rate)
{
    // Searches by rate, not by code, and returns the row's position in the dialog's list.
    for (int i = 0; i < Bauds.size(); ++i)
        if (Bauds.at(i).rate == rate)
            return i;
    return -1;
}

} // namespace Line
