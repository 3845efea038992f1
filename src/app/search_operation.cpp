/*
 * Runs the repeating device search over the serial link. toggle selects the stored baud rate,
 * reopens the port and arms a single-shot delay; begin then starts the round timer and switches
 * the captions to Stop. Each tick sends one search request and shows a growing dot count. The
 * search ends when toggle is pressed again, when the port is found closed, when a send fails, or
 * when the dispatcher gets a 0x90 answer and calls stop.
 */
#include "app/search_operation.h"
#include "app/port_set_logic.h"
#include "app/text/serial_texts.h"
#include "links/serial_link.h"
#include "protocol/frames.h"

using namespace SerialTexts;

namespace {
const QString SearchButton = QStringLiteral("SpeedButton2");
const QString SearchEntry = QStringLiteral("N6");
}

SearchOperation::SearchOperation(AppContext &ctx, PortSetLogic &port, SerialLink &link, QObject *parent)
    : QObject(parent), ctx_(ctx), port_(port), link_(link)
{
    startDelay_.setSingleShot(true);
    startDelay_.setInterval(StartDelayMs);
    connect(&startDelay_, &QTimer::timeout, this, &SearchOperation::begin);
    connect(&timer2_, &QTimer::timeout, this, &SearchOperation::tick);
}

// The session's interval, raised to MinIntervalMs, so a small, zero or negative setting never
// drives the timer faster than that.
int SearchOperation::intervalMs() const
{
    return qMax(ctx_.session.SearchIntervalMs, int(MinIntervalMs));
}

// Ticks are clamped to 1..TicksPerRound, then give one dot for 1-5, two for 6-10 and so on; tick
// 12 gives (12-1)/5+1 = 3 dots.
QString SearchOperation::Dots(int tick)
{
    const int t = qBound(1, tick, int(TicksPerRound));
    return QString((t - 1) / 5 + 1, QLatin1Char('.'));
}

void SearchOperation::toggle()
{
    if (searching()) {
        stop();
        showIdle();
        ctx_.presenter.setStatus(2, En(ctx_, SearchStopped));
        // begin clears ModemWorking; a manual stop sets it again.
        ctx_.session.ModemWorking = true;
        return;
    }
    Session &s = ctx_.session;
    port_.selectBaud(s.BaudIndex);
    // Reopen with the dialog's settings; a port the tool does not hold needs no close.
    if (port_.heldOpen(s.ComPort))
        port_.close();
    port_.open();
    // begin runs only once StartDelayMs has passed; stop also cancels a pending delay.
    startDelay_.start();
}

void SearchOperation::begin()
{
    timer2_.start(intervalMs());
    setRadioButtons(false);
    ctx_.session.CurrentOperation = QStringLiteral("Search");
    ctx_.form.setText(SearchButton, En(ctx_, StopCaption));
    ctx_.form.setText(SearchEntry, En(ctx_, StopSearchEntry));
    updateHint();
    showGlyph(true);
    ctx_.session.ModemWorking = false;
}

void SearchOperation::tick()
{
    Session &s = ctx_.session;
    if (!port_.portOpen()) {
        showIdle();
        ctx_.presenter.setStatus(2, En(ctx_, SearchStopped));
        timer2_.stop();
        return;
    }
    // SearchTick cycles 1..TicksPerRound, wrapping to 1 once it reaches the end.
    s.SearchTick = s.SearchTick >= TicksPerRound ? 1 : s.SearchTick + 1;
    const QString dots = Dots(s.SearchTick);
    setRadioButtons(false);
    s.CurrentOperation = QStringLiteral("Search");
    const bool dtu = ctx_.form.checked(QStringLiteral("RadioButton1"));
    if (link_.send(BuildSearchRequest(!dtu))) {
        ctx_.presenter.setStatus(2, En(ctx_, Searching) + dots);
        return;
    }
    ctx_.presenter.setStatus(2, En(ctx_, SearchSendFailed));
    timer2_.stop();
    showIdle();
}

void SearchOperation::stop()
{
    timer2_.stop();
    startDelay_.stop();
}

void SearchOperation::showIdle()
{
    ctx_.form.setText(SearchButton, En(ctx_, SearchCaption));
    ctx_.form.setText(SearchEntry, En(ctx_, StartSearchEntry));
    updateHint();
    setRadioButtons(true);
    showGlyph(false);
}

void SearchOperation::showGlyph(bool searching)
{
    // searchingChanged is emitted only on a real change, so repeated showIdle calls send nothing.
    if (glyphSearching_ == searching)
        return;
    glyphSearching_ = searching;
    emit searchingChanged(searching);
}

void SearchOperation::updateHint()
{
    // The hint follows the caption actually shown, so it stays matched whichever code set the
    // caption.
    const bool stopShown = ctx_.form.text(SearchButton) == En(ctx_, StopCaption);
    ctx_.form.setHint(SearchButton, En(ctx_, stopShown ? StopSearchHint : StartSearchHint));
}

void SearchOperation::setRadioButtons(bool enabled)
{
    ctx_.form.setEnabled(QStringLiteral("RadioButton1"), enabled);
    ctx_.form.setEnabled(QStringLiteral("RadioButton2"), enabled);
}
