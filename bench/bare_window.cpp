// The yardstick of the start-up and idle benchmarks: a bare Qt Widgets window of
// the tool's size, nothing in it, built by the benchmark scripts.
#include "gui/first_paint_exit.h"
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    ExitAfterFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
