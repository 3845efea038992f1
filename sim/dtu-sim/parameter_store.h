#pragma once
// The parameters the simulated device holds, as the parameter block it answers a
// full read with: items of identifier, length byte and value, kept exactly as
// given, malformed ones included, so that a test can make the device send any
// block at all.
#include <QByteArray>
#include <QString>

class ParameterStore {
public:
    ParameterStore() = default;
    explicit ParameterStore(const QByteArray &block) : block_(block) {}

    // Every item, in the order held: the answer to 7B 94 00 00 7C.
    const QByteArray &block() const { return block_; }

    // The answer to a read that names identifiers (the two grouped reads): for each
    // identifier asked, in the order asked, the items held under it, as held. An
    // identifier the device does not hold is left out. An item whose value the
    // block cuts short is answered as far as it goes.
    QByteArray itemsFor(const QByteArray &identifiers) const;

    // A write (7B 91 length block 7C): each item written replaces the one held under
    // its identifier, or is added. False, and nothing changed, for a block whose
    // last item runs past its end.
    bool write(const QByteArray &items);

private:
    QByteArray block_;
};

// The items of an --items file: the block as hex digits, blanks and line breaks
// ignored, "#" starting a comment that runs to the end of its line. Anything else,
// or an odd number of digits, is refused with a message naming the line.
bool ParseItemsText(const QByteArray &text, QByteArray *block, QString *error);
