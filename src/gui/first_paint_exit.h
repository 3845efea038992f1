#pragma once
// For start-up benchmarks: with DTU_EXIT_AFTER_FIRST_PAINT set in the environment,
// the program prints the wall-clock time of its window's first paint
// ("first-paint-ns N", nanoseconds since the epoch) and ends. The script takes its
// own time before starting the program: the difference is start to first paint,
// without the time the program then takes to end.
#include "gui/after_first_paint.h"
#include <QCoreApplication>
#include <cstdio>
#include <ctime>

inline void ExitAfterFirstPaintIfAsked(QWidget &window)
{
    if (!qEnvironmentVariableIsSet("DTU_EXIT_AFTER_FIRST_PAINT"))
        return;
    AfterFirstPaint::run(window, [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("first-paint-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
