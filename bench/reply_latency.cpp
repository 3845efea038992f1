// Time from a reply's last byte to its hand-over to the dispatcher, over a
// pseudo-terminal and the real serial link: the reply assembler (a frame goes the
// moment its end mark arrives) against the quiet-gap rule the tool used before
// ([Program] WaitQuietGap=1 restores it), interleaved in one run.
//   reply_latency [ROUNDS]
#include "cli/print_presenter.h"
#include "links/serial_link.h"
#include "protocol/read_reply.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {
double percentile(QList<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.at(qMin<qsizetype>(v.size() - 1, qsizetype(p * v.size())));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 100;
    int master = -1, slave = -1;
    char name[256];
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    PrintPresenter presenter(false);
    SerialLink link(presenter);
    link.binding().setConfigured({{1, QString::fromLocal8Bit(name)}});
    if (!link.open(1, 9))
        return 1;
    QByteArray block;
    for (int id = 1; block.size() < 300; ++id)
        block += char(id) + QByteArray(1, char(10)) + QByteArray("0123456789");
    const QByteArray frame = BuildReadReply(block);

    QList<double> ms[2];
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    QObject::connect(&link, &SerialLink::replyReceived, &loop, [&] { timeout.stop(); loop.quit(); });
    for (int i = 0; i < 2 * rounds; ++i) {
        const int gapRule = i % 2;
        link.assembler().setWaitQuietGap(gapRule);
        if (write(master, frame.constData(), size_t(frame.size())) != frame.size())
            return 1;
        clock.start(); // the last byte is on the line
        timeout.start(3000);
        if (loop.exec() != 0) {
            std::fprintf(stderr, "no reply (%lld bytes pending)\n", static_cast<long long>(link.assembler().pending().size()));
            return 1;
        }
        ms[gapRule] << clock.nsecsElapsed() / 1e6;
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
    }
    std::printf("reply of %lld bytes handed over after its last byte, %d rounds each (ms):\n",
                static_cast<long long>(frame.size()), rounds);
    std::printf("  %-34s p50 %8.2f   p99 %8.2f\n", "at its end mark (now)", percentile(ms[0], 0.5), percentile(ms[0], 0.99));
    std::printf("  %-34s p50 %8.2f   p99 %8.2f\n", "after the quiet gap (before)", percentile(ms[1], 0.5), percentile(ms[1], 0.99));
    std::printf("  ratio now/before: p50 %.4f   p99 %.4f\n", percentile(ms[0], 0.5) / percentile(ms[1], 0.5),
                percentile(ms[0], 0.99) / percentile(ms[1], 0.99));
    close(slave);
    close(master);
    return 0;
}
