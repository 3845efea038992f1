#pragma once
// Gathers the bytes of a reply: a reply is complete when no byte has come for more
// than the gap (133 ms, never below 100), measured on a monotonic clock. A
// restartable single-shot timer ends the wait; nothing polls.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class GapReceiver : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultGapMs = 133;
    static constexpr int MinGapMs = 100;
    // A line that never goes quiet is handed over in pieces of this size rather
    // than gathered without end.
    static constexpr int MaxReplyBytes = 1 << 20;

    explicit GapReceiver(QObject *parent = nullptr);

    void setGapMs(int ms);
    int gapMs() const { return gapMs_; }

    void append(const QByteArray &bytes);
    QByteArray pending() const { return buffer_; }

signals:
    // The gathered bytes; the buffer is empty again when this is emitted.
    void replyReady(const QByteArray &reply);

private:
    void check();

    int gapMs_ = DefaultGapMs;
    QByteArray buffer_;
    QElapsedTimer lastRx_;
    QTimer timer_;
};
