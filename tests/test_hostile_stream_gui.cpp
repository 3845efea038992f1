// The window against a device that never goes quiet (a DTU in work mode streaming
// its serial data) with code echo on: the log and the replies held while a question
// is open stay bounded, the event loop is never held for long, and SIGTERM ends
// the program whatever is waiting.
#include "app/app_context.h"
#include "serial_session.h"
#include "app/reply_dispatcher.h"
#include "gui/gui_presenter.h"
#include "gui/main_window.h"
#include "gui/widget_form.h"
#include "links/serial_link.h"
#include "platform/unix_signals.h"
#include "pty_pair.h"
#include "resident_memory.h"
#include "stall_meter.h"
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <thread>

namespace {
// The device's side: text lines without any pause, at `bytesPerSecond`, from a
// thread of its own so that the window's thread only reads.
class Streamer {
public:
    Streamer(PtyPair &pty, int bytesPerSecond) : pty_(pty), rate_(bytesPerSecond) {}
    ~Streamer() { stop(); }
    void start()
    {
        thread_ = std::thread([this] {
            const QByteArray line = "T=21.5 H=40 P=1013 work mode data 0123456789 ABCDEFGHIJ\r\n";
            constexpr int TickMs = 10;
            QByteArray chunk;
            while (chunk.size() < rate_ / (1000 / TickMs))
                chunk += line;
            while (!stopped_) {
                pty_.write(chunk); // a full pseudo-terminal drops the rest, as a wire would
                sent_ += chunk.size();
                std::this_thread::sleep_for(std::chrono::milliseconds(TickMs));
            }
        });
    }
    void stop()
    {
        stopped_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    qint64 sent() const { return sent_; }

private:
    PtyPair &pty_;
    int rate_;
    std::atomic<bool> stopped_{false};
    std::atomic<qint64> sent_{0};
    std::thread thread_;
};

qint64 residentKiB() { return qMax<qint64>(0, ResidentKiB()); }


// Whether the restart question is open; a box that only informs, shown before it
// (the question waits for those), is acknowledged with OK.
bool restartQuestionOpen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
            if (box->text().contains("restar DTU"))
                return true;
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
        }
    return false;
}

// 921600 baud carries 92160 bytes a second; the device here sends eight times that.
constexpr int StreamBytesPerSecond = 8 * 92160;
}

class TestHostileStreamGui : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void logKeepsItsCharacterBound();
    void streamingWithEchoStaysBounded();
    // Last: QCoreApplication::exit ends this thread's event loops for good.
    void questionOpenWhileStreamingEndsOnSigterm();

private:
    QTemporaryDir configDir;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<Session> session;
    std::unique_ptr<TForm1> window;
};

void TestHostileStreamGui::init()
{
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    session = std::make_unique<Session>();
    session->UiLanguage = QStringLiteral("EN");
    session->ShowCodes = true;
    session->ConfigDir = configDir.path();
    UseSerialDevice(*session, pty->path());
    window = std::make_unique<TForm1>(*session);
    window->show();
    // The stored port opens once the window has painted.
    QTRY_VERIFY_WITH_TIMEOUT(window->serialLink().isOpen(), 5000);
}

void TestHostileStreamGui::cleanup()
{
    window.reset();
    session.reset();
    pty.reset();
}

// Lines past the bound push out the oldest; a line longer than the whole bound is
// cut; appending at the bound stays cheap.
void TestHostileStreamGui::logKeepsItsCharacterBound()
{
    Presenter &presenter = window->context().presenter;
    auto *log = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(log);
    presenter.clearLog();
    QElapsedTimer slowest;
    qint64 slowestMs = 0;
    for (int i = 0; i < 1000; ++i) {
        slowest.start();
        presenter.log(QStringLiteral("%1 ").arg(i, 4, 10, QLatin1Char('0')) + QString(995, 'x'));
        slowestMs = qMax(slowestMs, slowest.elapsed());
        QVERIFY(log->document()->characterCount() <= GuiPresenter::MaxLogChars + 1);
    }
    qInfo("1000 lines of 1000 characters: slowest append %lld ms", slowestMs);
    QVERIFY(log->document()->firstBlock().text().startsWith(QStringLiteral("08")));
    QVERIFY(log->document()->lastBlock().text().startsWith(QStringLiteral("0999 ")));

    presenter.log(QString(GuiPresenter::MaxLogChars * 2, 'y'));
    QCOMPARE(log->document()->blockCount(), 1);
    QCOMPARE(log->document()->firstBlock().text(), QString(GuiPresenter::MaxLogChars, 'y') + QStringLiteral("..."));
}

// 20 s without a pause: every 1 MiB piece is echoed shortened, the log keeps its
// character bound, memory stops growing and the event loop keeps turning.
void TestHostileStreamGui::streamingWithEchoStaysBounded()
{
    auto *log = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(log);
    // Counted, not kept: a spy would itself hold every megabyte.
    int replies = 0;
    const QMetaObject::Connection counting =
        connect(&window->serialLink(), &SerialLink::replyReceived, this, [&replies] { ++replies; });
    session->CurrentOperation = QStringLiteral("Read");
    QTest::qWait(200);
    const qint64 before = residentKiB();
    qint64 peak = before;
    int longestLine = 0;
    StallMeter stalls;
    Streamer device(*pty, StreamBytesPerSecond);
    device.start();
    QElapsedTimer clock;
    clock.start();
    qint64 halfway = 0; // resident half-way: the second half must not keep growing
    // DTU_STREAM_SECONDS runs longer, to watch memory level off.
    const qint64 runMs = 1000 * qMax(20, qEnvironmentVariableIntValue("DTU_STREAM_SECONDS"));
    while (clock.elapsed() < runMs) {
        QTest::qWait(100);
        peak = qMax(peak, residentKiB());
        if (halfway == 0 && clock.elapsed() >= runMs / 2)
            halfway = peak;
        QVERIFY2(log->document()->characterCount() <= GuiPresenter::MaxLogChars + 1,
                 qPrintable(QString::number(log->document()->characterCount())));
        for (QTextBlock b = log->document()->begin(); b.isValid(); b = b.next())
            longestLine = qMax(longestLine, b.length());
    }
    device.stop();
    disconnect(counting);
    qInfo("streamed %lld bytes in %lld s: %lld replies; longest stall %lld ms; resident %lld KiB before, "
          "half-way %lld KiB, peak %lld KiB (+%lld KiB); log %d characters, longest line %d",
          device.sent(), runMs / 1000, qint64(replies), stalls.longestMs(), before, halfway, peak, peak - before,
          log->document()->characterCount(), longestLine);
    QVERIFY2(replies >= 5, "the stream was not cut into 1 MiB replies");
    QVERIFY(longestLine < 4 * 1024 * 3 + 100);
    // Bounds with room: before the bound the window grew by hundreds of MB and froze
    // for seconds on each reply.
    QVERIFY2(peak - before < 64 * 1024, qPrintable(QString::number(peak - before)));
    QVERIFY2(peak - halfway < 16 * 1024, qPrintable(QString::number(peak - halfway)));
    QVERIFY2(stalls.longestMs() < 500, qPrintable(QString::number(stalls.longestMs())));
}

// A confirmed write asks whether to restart; while the question is open the device
// streams on. The replies that wait are bounded, the overflow is logged once, and
// SIGTERM ends every event loop, the question's too, within a second.
void TestHostileStreamGui::questionOpenWhileStreamingEndsOnSigterm()
{
    UnixSignals unixSignals;
    connect(&unixSignals, &UnixSignals::terminationRequested, window.get(), &TForm1::closeFromSignal);
    session->CurrentOperation = QStringLiteral("Set");
    // A DTU confirms the write (7B 92 00 00 7C) behind some of its data, then streams
    // without end. The data in front keeps the link reading from its own queue, so
    // it goes on reading while the question is open.
    QVERIFY(pty->write(QByteArray(4000, 'd') + QByteArray("\x7B\x92\x00\x00\x7C", 5)));
    Streamer device(*pty, StreamBytesPerSecond);

    qint64 before = 0, peak = 0;
    int heldMost = 0;
    bool questionSeen = false;
    QElapsedTimer sinceSignal;
    QElapsedTimer clock;
    QTimer watch;
    watch.setInterval(100);
    connect(&watch, &QTimer::timeout, [&] {
        if (!questionSeen) {
            if (!restartQuestionOpen())
                return;
            questionSeen = true;
            before = peak = residentKiB();
            device.start();
            clock.start();
            return;
        }
        peak = qMax(peak, residentKiB());
        heldMost = qMax(heldMost, window->dispatcher().heldCount());
        if (clock.elapsed() > 15000 && !sinceSignal.isValid()) {
            sinceSignal.start();
            ::raise(SIGTERM);
        }
    });
    watch.start();
    QEventLoop outer; // the program's own loop, as app.exec() runs it
    QTimer::singleShot(60000, &outer, &QEventLoop::quit);
    outer.exec();
    const qint64 endedAfter = sinceSignal.isValid() ? sinceSignal.elapsed() : -1;
    device.stop();
    watch.stop();

    auto *log = window->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(log);
    const QStringList lines = log->toPlainText().split(QLatin1Char('\n'));
    qInfo("question open 15 s while streaming: at most %d replies held; resident %lld KiB before, peak %lld KiB "
          "(+%lld KiB); ended %lld ms after SIGTERM",
          heldMost, before, peak, peak - before, endedAfter);
    QVERIFY(questionSeen);
    QVERIFY(heldMost >= 1 && heldMost <= ReplyDispatcher::MaxHeldReplies);
    QVERIFY(lines.count(QStringLiteral("Too many replies while the question is open: later replies are dropped")) == 1);
    QVERIFY2(peak - before < 64 * 1024, qPrintable(QString::number(peak - before)));
    QVERIFY2(endedAfter >= 0 && endedAfter < 1000, qPrintable(QString::number(endedAfter)));
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestHostileStreamGui)
#include "test_hostile_stream_gui.moc"
