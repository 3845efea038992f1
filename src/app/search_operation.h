#pragma once
// The search: SpeedButton2 (and the menu entry N6) toggles it. Starting reopens
// the port through the port dialog, waits 500 ms and then runs Timer2, which sends
// the search request (ten 0xAA for a DTU, ten 0xBB for an SMS modem) every
// SearchIntervalMs until a 0x90 answer, the user, a failed send or a closed port
// ends it. Captions, hints and enabling go through the Form; the glyph of the
// search button follows searchingChanged().
#include "app/app_context.h"
#include <QObject>
#include <QTimer>

class PortSetLogic;
class SerialLink;

class SearchOperation : public QObject {
    Q_OBJECT
public:
    static constexpr int StartDelayMs = 500;
    static constexpr int MinIntervalMs = 100;
    static constexpr int TicksPerRound = 30;

    SearchOperation(AppContext &ctx, PortSetLogic &port, SerialLink &link, QObject *parent = nullptr);

    // SpeedButton2 / N6: stops a running search, otherwise starts one.
    void toggle();
    // Timer2 runs, or the 500 ms before its first tick are passing.
    bool searching() const { return timer2_.isActive() || startDelay_.isActive(); }
    bool timerRunning() const { return timer2_.isActive(); }

    // Timer2 stops; nothing else changes (a failed open or a close in the port dialog).
    void stopTimer() { timer2_.stop(); }
    // Timer2 and a pending start stop (the search was answered).
    void stop();
    // The idle look: caption "Search", N6 "Star Search", its hint, the idle glyph,
    // the work-mode type buttons enabled.
    void showIdle();
    // The mouse-over rule of SpeedButton2 and SpeedButton24: the hint follows the caption.
    void updateHint();

    // "." for ticks 1-5, ".." for 6-10, ... "......" for 26-30.
    static QString Dots(int tick);
    int intervalMs() const;

signals:
    // true: the searching glyph (Image2); false: the idle one (Image1). Emitted on change only.
    void searchingChanged(bool searching);

private:
    void begin();
    void tick();
    void setRadioButtons(bool enabled);
    void showGlyph(bool searching);

    AppContext &ctx_;
    PortSetLogic &port_;
    SerialLink &link_;
    QTimer timer2_;
    QTimer startDelay_;
    bool glyphSearching_ = false;
};
