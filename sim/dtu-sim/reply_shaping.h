#pragma once
// How the simulated device puts its replies on the line: whole, in two halves with
// a pause between them (--split-replies MS: a slow modem, a USB adapter's latency
// timer, TCP segments), or only the first half (--cut-replies: a device that stops
// mid-reply).
#include <QByteArray>
#include <QObject>
#include <functional>

struct ReplyShape {
    int splitPauseMs = -1; // -1: whole
    bool cut = false;
};

// Writes reply through write, shaped; the second half goes out after the pause,
// unless context is gone by then.
void SendShaped(const ReplyShape &shape, QObject *context, const std::function<void(const QByteArray &)> &write,
                const QByteArray &reply);
