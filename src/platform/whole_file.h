#pragma once
// Reading a file whole, for files the user names or leaves in the start folder:
// only a regular file (a link to one is fine) of at most maxBytes is read. A named
// pipe, a device such as /dev/zero or a huge file is refused before any read, so it
// can neither hold the program nor exhaust its memory.
#include <QByteArray>
#include <QString>

namespace WholeFile {

enum class Refusal { None, Missing, NotRegular, TooLarge, Unreadable };

struct Contents {
    Refusal refusal = Refusal::None;
    QByteArray bytes;     // empty unless refusal is None
    QString systemError;  // the system's reason when Unreadable
    bool ok() const { return refusal == Refusal::None; }
};

Contents Read(const QString &path, qint64 maxBytes);

// Why a file was refused, in English or Chinese: "is not a regular file", ...
QString Reason(const Contents &c, qint64 maxBytes, bool chinese);

}
