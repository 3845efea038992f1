#pragma once
// Work that can wait until the window is on screen: it runs once, right after the
// window's first paint. A window that is not shown when the event loop first turns
// (a hidden start, a test) runs it then; one shown but not painted within
// LatestMs (minimised, on another desk) runs it then, so it never waits for ever.
// Header-only: the benchmarks' bare window uses it too.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

class AfterFirstPaint : public QObject {
public:
    static constexpr int LatestMs = 1000;

    static void run(QWidget &window, std::function<void()> work)
    {
        new AfterFirstPaint(window, std::move(work));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A zero timer: the paint itself finishes first.
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, &AfterFirstPaint::finish);
        return false;
    }

private:
    AfterFirstPaint(QWidget &window, std::function<void()> work)
        : QObject(&window), window_(&window), work_(std::move(work))
    {
        window.installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (!window_->isVisible())
                finish();
            else
                QTimer::singleShot(LatestMs, this, &AfterFirstPaint::finish);
        });
    }

    void finish()
    {
        if (!work_)
            return;
        window_->removeEventFilter(this);
        const std::function<void()> work = std::exchange(work_, nullptr);
        deleteLater();
        work();
    }

    QPointer<QWidget> window_;
    std::function<void()> work_;
};
