#pragma once
// The read replies: the device answers a read with its parameter block, in a direct
// frame 7B 91 length(2) block 7C on the serial path and in an addressed frame
// A8 81 ID area 81 flag length(2) block check on the network paths. The tool cuts
// the block out as hex text for the decoders.
#include <QByteArray>

// 7B 91, the block's byte count as two bytes (high first), the block, 7C. A block
// longer than the length field can carry is cut at 65535 bytes.
QByteArray BuildReadReply(const QByteArray &block);

// The block of a direct reply given as unspaced hex text: the 2L digits from
// position 9, L being the length at positions 5 to 8. A length larger than the data
// gives what there is, and then the reply's last byte counts as data only when it
// is not the end byte 7C; a shorter length leaves the rest out.
QByteArray DirectReplyBlock(const QByteArray &hex);

// The block of an addressed reply: the 2L digits from position 43, L at 39 to 42.
// A length larger than the data gives what there is, less the last byte when that
// is the sum check of everything before it.
QByteArray AddressedReplyBlock(const QByteArray &hex);
