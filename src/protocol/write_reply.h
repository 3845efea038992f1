#pragma once
// The device's answer to a parameter write on the serial path: 7B 92 00 00 7C when
// it took the block, 7B 93 00 00 7C when it refused it.
#include <QByteArray>

QByteArray BuildWriteAnswer(bool accepted);

// Writes the items of a parameter block into a stored block, item by item: an
// identifier already held gets the new item in its place (later copies of it are
// dropped), a new one is appended. A block whose last item runs past its end is
// refused whole (false, stored unchanged).
bool MergeBlockItems(QByteArray *stored, const QByteArray &written);
