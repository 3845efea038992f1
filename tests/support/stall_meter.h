#pragma once
// The longest gap between turns of a 5 ms timer, beyond its interval: how long the
// event loop went without running, what the user feels as a frozen window.
#include <QElapsedTimer>
#include <QTimer>

class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(Interval);
        QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = qMax(longest_, clock_.restart() - Interval); });
        restart();
    }
    // Starts measuring afresh.
    void restart()
    {
        longest_ = 0;
        clock_.start();
        timer_.start();
    }
    qint64 longestMs() const { return longest_; }

private:
    static constexpr int Interval = 5;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};
