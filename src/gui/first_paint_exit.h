#pragma once
// For start-up benchmarks: with DTU_EXIT_AFTER_FIRST_PAINT set in the environment,
// the program ends as soon as its window has painted for the first time, so the
// time from start to exit is the time to the first paint.
#include "gui/after_first_paint.h"
#include <QCoreApplication>

inline void ExitAfterFirstPaintIfAsked(QWidget &window)
{
    if (qEnvironmentVariableIsSet("DTU_EXIT_AFTER_FIRST_PAINT"))
        AfterFirstPaint::run(window, [] { QCoreApplication::exit(0); });
}
