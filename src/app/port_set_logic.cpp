/*
 * Runs the serial-port settings dialog. It fills the dialog's lists from the line settings and the
 * session, opens and closes the chosen port on the SerialLink, and keeps the Open and Close
 * buttons matching whether the selected port is held. create() must run first: it repairs the
 * stored baud index, fills the lists and opens the port at once when the path is Com. openTable_
 * records the ports held open here. open() closes the other held ports, close() and the link's
 * portLost signal remove entries, and portListClicked() reads the set to enable the buttons. A
 * failed open or a close also stops a running search through search_.
 */
#include "app/port_set_logic.h"
#include "app/search_operation.h"
#include "app/text/serial_texts.h"
#include "links/line_settings.h"
#include "links/serial_link.h"

using namespace SerialTexts;

namespace {
// Object names of the dialog's controls; ComboBox5 holds the start bits, fixed at 1 and disabled
// in fillLists().
const QString PortList = QStringLiteral("ComboBox1");
const QString BaudList = QStringLiteral("ComboBox2");
const QString ParityList = QStringLiteral("ComboBox3");
const QString DataBitsList = QStringLiteral("ComboBox4");
const QString BeginBitsList = QStringLiteral("ComboBox5");
const QString StopBitsList = QStringLiteral("ComboBox6");
const QString OpenButtonName = QStringLiteral("SpeedButton1");
const QString CloseButtonName = QStringLiteral("SpeedButton2");

// Port numbers are 1-based, so 3 gives "COM3".
QString portText(int port)
{
    return QStringLiteral("COM%1").arg(port);
}
} // namespace

PortSetLogic::PortSetLogic(AppContext &ctx, SerialLink &link, Form &dialog, QObject *parent)
    : QObject(parent), ctx_(ctx), link_(link), dialog_(dialog)
{
    // A port the link loses is dropped from openTable_ and the buttons are refreshed (see
    // portLost).
    connect(&link_, &SerialLink::portLost, this, &PortSetLogic::portLost);
}

void PortSetLogic::create()
{
    Session &s = ctx_.session;
    // A stored index outside 0..HighestStoredBaudIndex is replaced by the default before it
    // selects a list item.
    if (s.BaudIndex < 0 || s.BaudIndex > Line::HighestStoredBaudIndex)
        s.BaudIndex = Line::DefaultBaudIndex;
    fillLists();
    if (s.ConfigPath == QLatin1String("Com"))
        open();
}

void PortSetLogic::fillLists()
{
    Session &s = ctx_.session;
    QStringList ports;
    for (int n = 1; n <= PortBinding::MaxPorts; ++n)
        ports.append(portText(n));
    dialog_.setItems(PortList, ports);
    dialog_.setItems(BaudList, Line::BaudTexts());
    dialog_.setItems(ParityList, Line::ParityTexts());
    dialog_.setItems(DataBitsList, Line::DataBitsTexts());
    dialog_.setItems(BeginBitsList, {QStringLiteral("1"), QStringLiteral("2")});
    dialog_.setIndex(BeginBitsList, 0);
    dialog_.setEnabled(BeginBitsList, false);
    dialog_.setItems(StopBitsList, Line::StopBitsTexts());
    dialog_.setIndex(StopBitsList, 0);
    dialog_.setEnabled(OpenButtonName, true);
    dialog_.setEnabled(CloseButtonName, false);

    // The list index is the port number minus one, so ComPort 1 selects COM1 at index 0.
    dialog_.setIndex(PortList, s.ComPort - 1);
    dialog_.setIndex(BaudList, s.BaudIndex);
    // Parity and data bits always start at NONE and 8; only the port and the baud come from the
    // session.
    dialog_.setIndex(ParityList, int(Line::ParityTexts().indexOf(QStringLiteral("NONE"))));
    dialog_.setIndex(DataBitsList, int(Line::DataBitsTexts().indexOf(QStringLiteral("8"))));

    // The link receives the language, code display, configured port paths and port number before
    // any open.
    link_.setUiLanguage(s.UiLanguage);
    link_.setShowCodes(s.ShowCodes);
    link_.binding().setConfigured(s.PortPaths);
    link_.setComPort(s.ComPort);
}

void PortSetLogic::refreshPorts()
{
    // The configured paths are applied again before refresh(), so edits to PortPaths take part in
    // the new scan.
    link_.binding().setConfigured(ctx_.session.PortPaths);
    link_.binding().refresh();
}

QString PortSetLogic::portPath(int port) const
{
    return link_.binding().path(port);
}

void PortSetLogic::selectBaud(int baudIndex)
{
    dialog_.setIndex(BaudList, baudIndex);
}

bool PortSetLogic::open()
{
    Session &s = ctx_.session;
    // The port comes from the list, not the session: index 2 gives ComPort 3, and the status text
    // starts "COM3,".
    s.ComPort = dialog_.index(PortList) + 1;
    link_.setComPort(s.ComPort);
    QString settings = portText(s.ComPort) + QLatin1Char(',');

    const int baudCode = Line::BaudCode(dialog_.itemText(BaudList));
    // A baud text without a code stops before anything is opened or stored, though ComPort has
    // already been updated.
    if (baudCode == Line::NoCode) {
        ctx_.presenter.warning(Cn(ctx_, BaudOutOfRange));
        return false;
    }
    settings += dialog_.itemText(BaudList) + QLatin1Char(',');

    // Lists without a choice fall back to the design values NONE, 8 and 1.
    const QString parity = dialog_.index(ParityList) < 0 ? QStringLiteral("NONE") : dialog_.itemText(ParityList);
    const QString dataBits = dialog_.index(DataBitsList) < 0 ? QStringLiteral("8") : dialog_.itemText(DataBitsList);
    const QString stopBits = dialog_.index(StopBitsList) < 0 ? QStringLiteral("1") : dialog_.itemText(StopBitsList);
    settings += parity + QLatin1Char(',') + dataBits + QLatin1Char(',') + stopBits;

    baudCode_ = baudCode;
    // qMax turns any negative code into 0.
    parityCode_ = qMax(0, Line::ParityCode(parity));
    dataBitsCode_ = qMax(0, Line::DataBitsCode(dataBits));
    const int stopCode = Line::StopBitsCode(stopBits);
    // A stop-bit text without a code is taken as 1.5 stop bits. stopBitsCode_ then keeps its
    // previous value and goes out with StopBits15Flag OR-ed in.
    const bool wantStop15 = stopCode == Line::NoCode;
    if (!wantStop15)
        stopBitsCode_ = stopCode;

    portOpen_ = link_.SerialOpen(s.ComPort);
    // The status line says the open failed, any search is stopped, and the same failure text is
    // shown as a warning and on status panel 1.
    if (!portOpen_) {
        ctx_.presenter.setStatus(2, Cn(ctx_, OpenFailedSearch));
        stopSearch();
        const QString failed = Cn(ctx_, OpenFailed).arg(s.ComPort);
        ctx_.presenter.warning(failed);
        ctx_.presenter.setStatus(1, failed);
        return false;
    }

    link_.SerialIoctl(s.ComPort, baudCode_, parityCode_,
                      wantStop15 ? (stopBitsCode_ | Line::StopBits15Flag) : stopBitsCode_, dataBitsCode_);
    // When the port did not take 1.5 stop bits, the log names its path and reports 2 or 1 stop
    // bits according to the StopBitsMask bit of the kept code.
    if (wantStop15 && !link_.ports().stopBits15Applied(s.ComPort)) {
        const QString used = (stopBitsCode_ & Line::StopBitsMask) ? QStringLiteral("2") : QStringLiteral("1");
        ctx_.presenter.log(Cn(ctx_, NoStopBits15).arg(link_.ports().path(s.ComPort), used));
    }
    dialog_.setEnabled(OpenButtonName, false);
    dialog_.setEnabled(CloseButtonName, true);
    emit closeDialog();
    // A snapshot is walked because entries are removed in the loop; a port whose close fails stays
    // in the set and is tried again on the next open.
    const QList<int> held = openTable_.values();
    for (int port : held)
        if (port != s.ComPort && link_.SerialClose(port))
            openTable_.remove(port);
    openTable_.insert(s.ComPort);
    ctx_.presenter.setStatus(1, settings);
    // BaudIndex is stored only after a successful open, so a failed open keeps the saved baud.
    s.BaudIndex = dialog_.index(BaudList);
    return true;
}

bool PortSetLogic::close()
{
    const int port = ctx_.session.ComPort;
    // When the close fails, the buttons and openTable_ stay as they were, and a box and a status
    // text report the port.
    if (link_.SerialClose(port)) {
        dialog_.setEnabled(OpenButtonName, true);
        dialog_.setEnabled(CloseButtonName, false);
        stopSearch();
        openTable_.remove(port);
        ctx_.presenter.setStatus(1, Cn(ctx_, PortClosed).arg(port));
        return true;
    }
    ctx_.presenter.warning(Cn(ctx_, CloseFailedBox).arg(port));
    ctx_.presenter.setStatus(1, Cn(ctx_, CloseFailedStatus).arg(port));
    return false;
}

void PortSetLogic::portListClicked()
{
    // The buttons follow the port selected in the list: Close is enabled only for a port in
    // openTable_.
    const bool held = heldOpen(dialog_.index(PortList) + 1);
    dialog_.setEnabled(OpenButtonName, !held);
    dialog_.setEnabled(CloseButtonName, held);
}

// A failed open or a close ends a running search: Timer2 stops and the search
// button shows the idle state again.
void PortSetLogic::stopSearch()
{
    if (!search_)
        return;
    search_->stopTimer();
    search_->showIdle();
}

void PortSetLogic::portLost(int port)
{
    // A port not in openTable_ is ignored. A held port that was lost is dropped, and the buttons
    // are recomputed for the port selected in the list, which need not be the lost one.
    if (!openTable_.remove(port))
        return;
    ctx_.presenter.setStatus(1, Cn(ctx_, PortLost).arg(port));
    portListClicked();
}
