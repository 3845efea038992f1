#pragma once
// How the simulated device puts its replies on the line: whole, in two halves with
// a pause between them (--split-replies MS: a slow modem, a USB adapter's latency
// timer, TCP segments), or only the first half (--cut-replies: a device that stops
// mid-reply), or at the pace of a real serial line (--paced: ten bits a byte at
// --baud, so a pseudo-terminal takes as long as the wire would).
#include <QByteArray>
#include <QObject>
#include <functional>

struct ReplyShape {
    int splitPauseMs = -1; // -1: whole
    bool cut = false;
    int lineBaud = 0; // 0: as fast as the transport takes it
};

// Writes reply through write, shaped; the second half goes out after the pause,
// unless context is gone by then.
void SendShaped(const ReplyShape &shape, QObject *context, const std::function<void(const QByteArray &)> &write,
                const QByteArray &reply);
