#pragma once
// The Set buttons of the parameter pages, set-all, the two group reads of the
// SMS-related page and the batch-ID arrows, one table row per button. Every page
// write runs the same sequence: CurrentOperation "Set", the page's check, its
// parameter block (a value the block cannot carry stops the write with a warning
// naming the field), on "Network" the password box, the frame, the progress text
// and the send over the path in force. Nothing waits: the answer comes through the
// reply dispatcher.
//
//   PageWrites writes(ctx, serialLink);
//   writes.setNetworkSend(...);   // the relay link's "SendData", once it exists
//   writes.setWiFiSend(...);      // the WiFi link's send
//   for (const QString &name : PageWrites::ButtonNames())
//       connect(button(name), clicked, [&, name] { writes.click(name); });
#include "app/app_context.h"
#include "app/text/write_texts.h"
#include "pages/page_validators.h"
#include "protocol/frames.h"
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <optional>

class SerialLink;

struct PageWriteRow {
    enum Kind {
        PageWrite,      // check, block, password on "Network", send on the path in force
        SmsModemWrite,  // the SMS-Modem pages' own items (page selector = group 1 to 3),
                        // serial link whatever the path, ModemWorking false
        GroupRead,      // CurrentOperation "Read", group emptied, no password
    };
    enum Path { Com = 1, Network = 2, WiFi = 4 };

    const char *button;
    Kind kind;
    int pageSelector;
    const char *validator;                        // as named in reviews and tests; "" = none
    bool (*check)(const PageCheckContext &);      // nullptr = none
    int paths;                                    // Path bits on which the button sends
    WriteTexts::Progress progress;
    bool lowerCasePasswordCaption = false;        // "password" instead of "Password"
    quint8 readSelector = 0;                      // group reads: 0x1E or 0x1F
};

// A write ready to go: everything a click does before the send (its check, its
// block and on "Network" the password) has been done.
struct PreparedWrite {
    QString button;
    QString path;          // the link it goes out on: "Com", "Network" or "WiFi"
    QByteArray frame;
    QString progress;      // status panel 2 while the answer is awaited
    bool smsModem;         // an SMS-Modem page write; a DTU page write or set-all steps the batch ID
};

class PageWrites {
public:
    // Writes one request frame to a network link; true when it went out.
    using Send = std::function<bool(const QByteArray &frame)>;

    PageWrites(AppContext &ctx, SerialLink &serial);

    void setNetworkSend(Send send) { networkSend_ = std::move(send); }
    void setWiFiSend(Send send) { wifiSend_ = std::move(send); }

    // The table in the order of the pages; every button the GUI connects to click().
    static const QList<PageWriteRow> &Rows();
    static const PageWriteRow *Row(const QString &buttonName);
    static QStringList ButtonNames();
    // The button that writes a page selector on the DTU pages ("" for none).
    static QString ButtonOfPageSelector(int pageSelector);

    // Runs the button's row, or SpinButton1Up / SpinButton1Down. True when a frame
    // went out (or the ID was stepped); false when a check, a refusal, the password
    // or the path stopped it, or the link failed to send.
    bool click(const QString &buttonName);

    // A Set button's write up to the send: nullopt when its check, a value it cannot
    // carry, the password or the path stopped it (the message has been shown). Lets
    // a caller build every write before the first byte goes out.
    std::optional<PreparedWrite> prepare(const QString &buttonName);
    // Sends a prepared write: status text, frame. True when it went out.
    bool send(const PreparedWrite &write);

    // How the last click() ended.
    enum class Outcome { Sent, Stopped, SendFailed };
    Outcome lastOutcome() const { return outcome_; }

    // The batch ID arrows (SpinButton1's up and down halves).
    bool stepIdUp();
    bool stepIdDown();

private:
    std::optional<PreparedWrite> preparePageWrite(const PageWriteRow &row);
    std::optional<PreparedWrite> prepareSmsModemWrite(const PageWriteRow &row);
    bool groupRead(const PageWriteRow &row);
    // The block of a row's page selector (an SMS-Modem row: of its group), or false
    // after the warning that names the field.
    bool buildBlock(const PageWriteRow &row, ParameterBlock *out);
    bool passwordAccepted(const PageWriteRow &row);
    bool sendOn(const QString &path, const QByteArray &frame);
    QString progressText(WriteTexts::Pair text, WriteTexts::Pair fallback) const;

    AppContext &ctx_;
    SerialLink &serial_;
    Send networkSend_;
    Send wifiSend_;
    Outcome outcome_ = Outcome::Stopped;
};
