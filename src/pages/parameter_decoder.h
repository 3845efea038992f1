#pragma once
// The decoders of a read reply's parameter block. Both take the block as HEX TEXT:
// two hex digits a byte, no separators, exactly as cut out of the reply (the serial
// handler passes TCommFun::BytesToHex of the 0x91 payload). Working on the text
// keeps a cut-off reply's odd digit and stray characters meaningful: a non-hex
// character reads as 0, a value shorter than its length is applied as far as it
// goes, and a fragment at the end is still an item. Neither decoder reports
// anything, and neither ever writes a control its table does not name.
#include "platform/form.h"
#include <QByteArray>
#include <QVector>

enum class DecodeKind {
    Text,        // bytes through the device code page into controls[0]
    Number,      // value as a signed 32-bit decimal
    Index,       // value selects that item in every control named
    IndexMinus1, // value - 1 selects that item
    ItemText,    // the item whose text equals the value's decimal text; none: keep
    RawDigits,   // the value's hex digits themselves
    Ucs2Hex,     // the value bytes are UCS-2 hex digits
    List,        // "a,b,c" into controls[0..2]
    Visibility,  // value 3 shows controls[0..3], anything else hides them
    TextShown,   // as Text, and shows controls[0] and controls[1]
    Message,     // UCS-2 hex when the type box controls[1] has index 2, else Text
};

struct DecodeRow {
    int identifier;
    DecodeKind kind;
    const char *controls[4];
};

// The DTU pages. An identifier not listed is skipped by its length.
const QVector<DecodeRow> &DtuDecodeTable();
// The SMS-Modem pages. An identifier not listed ends the decoding.
const QVector<DecodeRow> &SmsModemDecodeTable();

void ApplyParameterBlock(const QByteArray &hexBlock, Form &form);
void ApplySmsModemParameterBlock(const QByteArray &hexBlock, Form &form);
