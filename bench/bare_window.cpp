// The yardstick of the start-up and idle benchmarks: a bare Qt Widgets window of
// the tool's size, nothing in it, built by the benchmark scripts. With --text it
// shows one line of text, so that its first paint loads and draws a font too.
#include "gui/first_paint_exit.h"
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    if (QCoreApplication::arguments().contains(QStringLiteral("--text")))
        window.setCentralWidget(new QLabel(QStringLiteral("DTU Setting 配置"), &window));
    ExitAfterFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
