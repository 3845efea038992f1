// The longest time the window's event loop goes without turning while it reads all
// parameters and while it writes them all back (set-all), against dtu-sim on a
// pseudo-terminal; printed next to one frame at 60 Hz (16.7 ms), the stall a user
// starts to see. Boxes are answered as a user would: OK, and No to the restart.
//   event_loop_stall [ROUNDS]     (dtu-sim is taken from this program's folder)
#include "gui/main_window.h"
#include "stall_meter.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop pause;
        QTimer::singleShot(10, &pause, &QEventLoop::quit);
        pause.exec();
    }
    return done();
}

void click(TForm1 &w, const char *name)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w.form().widget(QLatin1String(name))))
        b->click();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dtu-sim"), {});
    if (!sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "dtu-sim did not start\n");
        return 1;
    }
    const QString tty = QString::fromLocal8Bit(sim.readLine()).trimmed();

    Session session;
    session.PortPaths.insert(1, tty);
    session.ComPort = 1;
    session.BaudIndex = 9;
    TForm1 window(session);
    window.show();
    QTimer answer; // OK to every box, No to the restart question
    QObject::connect(&answer, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                QAbstractButton *b = box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Ok);
                if (b)
                    b->click();
            }
    });
    answer.start(20);

    Form &f = window.form();
    // The stored port opens after the first paint.
    if (!waitUntil([&] { return window.portOpened(); }, 5000)) {
        std::fprintf(stderr, "the port was not opened\n");
        return 1;
    }
    click(window, "SpeedButton2");
    if (!waitUntil([&] { return f.enabled(QStringLiteral("SpeedButton9")); }, 10000)) {
        std::fprintf(stderr, "the search found nothing\n");
        return 1;
    }
    StallMeter meter;
    qint64 readMost = 0, setMost = 0;
    const auto status = [&] { return window.context().presenter.status(2); };
    for (int i = 0; i < rounds; ++i) {
        meter.restart();
        click(window, "SpeedButton9");
        if (!waitUntil([&] { return status() == QStringLiteral("参数读取成功！"); }, 10000))
            return 1;
        waitUntil([] { return false; }, 100);
        readMost = qMax(readMost, meter.longestMs());
        meter.restart();
        click(window, "SpeedButton5");
        if (!waitUntil([&] { return status().startsWith(QStringLiteral("设置成功")); }, 10000)) {
            std::fprintf(stderr, "set-all was not confirmed: %s\n", qPrintable(status()));
            return 1;
        }
        waitUntil([] { return false; }, 100);
        setMost = qMax(setMost, meter.longestMs());
        window.context().presenter.setStatus(2, QString());
    }
    std::printf("longest event-loop stall over %d rounds (ms), and as a ratio to one 60 Hz frame (16.7 ms):\n", rounds);
    std::printf("  read all   %4lld ms  %.2f\n", static_cast<long long>(readMost), readMost / 16.7);
    std::printf("  set-all    %4lld ms  %.2f\n", static_cast<long long>(setMost), setMost / 16.7);
    sim.terminate();
    sim.waitForFinished(3000);
    return 0;
}
