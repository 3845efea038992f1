#pragma once
// The parameter block of a page write, built from what the Form holds at call time.
// An item whose value the layout cannot carry (a number too large for its bytes or
// negative, a text over 255 bytes, a UCS-2 message over 63 code units, a fixed text
// of the wrong length, a choice with no selection, a number box without a decimal
// integer) refuses the whole build: nothing is produced and the refusal names the
// control, so no item ever goes out with a length byte that differs from its value.
#include "platform/form.h"
#include "protocol/frames.h"
#include <QString>
#include <QVector>

struct BlockRefusal {
    enum Reason {
        None,
        NotANumber,   // empty, or not a decimal integer
        Negative,
        TooLarge,     // limit: the largest value the item carries
        TextTooLong,  // limit: 255 bytes; actual: the byte count
        Ucs2TooLong,  // limit: 63 code units; actual: the unit count
        WrongLength,  // limit: the length the item needs; actual: the byte count
        NoSelection,
        NotHexDigits, // packed digits: a character other than 0-9, A-F
        BadTime,      // a time picker whose text is not a time of day
        Unencodable,  // a character the device code page cannot carry
        HoldsComma,   // a control number with the "," that separates the list
    };
    Reason reason = None;
    QString control;      // the control to name and focus
    int identifier = 0;   // the item refused
    qint64 limit = 0;
    qint64 actual = 0;
};

struct BlockBuild {
    ParameterBlock block;   // empty, length "0000", when refused
    BlockRefusal refusal;
    bool ok() const { return refusal.reason == BlockRefusal::None; }
};

// Page selector 1 to 19, or 99 for 1, 2 and 3 in one block; any other selector gives
// an empty block of length "0000". Time pickers are read as "HH:mm:ss" text, and a
// choice whose item text is its value (baud rate, data bits) as its selected item.
BlockBuild BuildParameterBlock(int pageSelector, const Form &form);

// The block of an SMS-Modem Set button (group 1, 2 or 3 of SmsModemWriteItemsOf),
// refused as above; any other group gives an empty block.
BlockBuild BuildSmsModemParameterBlock(int group, const Form &form);

// The block of any rows of the write tables, refused as above.
struct WriteItem;
BlockBuild BuildBlockOfRows(const QVector<WriteItem> &rows, const Form &form);

// The refusal for a message box: English unless uiLanguage is "CN", naming the
// field by the caption the caller passes.
QString RefusalMessage(const BlockRefusal &r, const QString &fieldCaption, const QString &uiLanguage);
