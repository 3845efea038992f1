#pragma once
// For start-up benchmarks: with DTU_EXIT_AFTER_FIRST_PAINT set in the environment,
// the program ends as soon as its window has painted for the first time, so the
// time from start to exit is the time to the first paint.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

inline void ExitAfterFirstPaintIfAsked(QWidget &window)
{
    if (!qEnvironmentVariableIsSet("DTU_EXIT_AFTER_FIRST_PAINT"))
        return;
    struct FirstPaint : QObject {
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return false;
        }
    };
    window.installEventFilter(new FirstPaint(&window));
}
