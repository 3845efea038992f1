#pragma once
// DispatchReply: where every reply ends, whatever link it came over. It logs the
// reply (show-codes on), then chooses by CurrentOperation and SmsModemMode:
//   A  an SMS sending reply (CurrentOperation none of Search, Read, Set, Restar),
//   B  a DTU reply: a direct frame 7B code ... or an addressed frame A8 81 ...,
//   C  an SMS modem reply: a direct frame.
// Within a branch the reply's code chooses the action. Positions are those of the
// reply as unspaced hex text, counted from 1, two characters a byte.
#include "app/app_context.h"
#include <QByteArray>
#include <QList>
#include <QObject>

class PortSetLogic;
class ReplyAssembler;
class SerialLink;
class NetworkSession;
struct FrameRules;
class SearchOperation;
class SmsSending;
enum class EnablingEvent;

class ReplyDispatcher : public QObject {
    Q_OBJECT
public:
    explicit ReplyDispatcher(AppContext &ctx, QObject *parent = nullptr);

    void setSearch(SearchOperation *search) { search_ = search; }
    // The port dialog that an SMS modem's 0x9B reopens with the pending settings.
    void setPortDialog(PortSetLogic *port) { port_ = port; }
    // SMS sending, which takes the modem's answers to its messages (branch A).
    void setSmsSending(SmsSending *sms) { sms_ = sms; }
    // The communication setting window, whose lists and log show the IO replies.
    void setCommForm(Form *form) { commForm_ = form; }

    // Takes the whole replies, incomplete replies and noise of a link, and sets
    // its assembler's rules from the session.
    void listenTo(SerialLink &link);
    void listenTo(NetworkSession &net);

    void DispatchReply(const QByteArray &reply);
    // The window is closing: held replies are dropped and later ones ignored, so
    // nothing keeps the program busy once it has been asked to end.
    void stop();

    // While a question is open at most this many replies, of this many bytes in
    // all, wait; later ones are dropped with one log line.
    static constexpr int MaxHeldReplies = 16;
    static constexpr qsizetype MaxHeldBytes = 4 << 20;
    int heldCount() const { return int(held_.size()); }
    // A reply that stayed short (see ReplyAssembler): logged, reported with the
    // incomplete-reply text, never decoded; the waiting operation has failed.
    void ReplyIncomplete(const QByteArray &bytes);
    // Bytes in front of a reply's head: logged, dropped.
    void NoiseDropped(const QByteArray &bytes);

    // Whether CurrentOperation waits for a configuration reply (branches B and C)
    // rather than for the SMS modem's answer to a message (branch A).
    static bool AwaitsConfigurationReply(const Session &session);
    // What a 7B head means to the assembler now: the branch DispatchReply would take.
    static FrameRules CurrentFrameRules(const AppContext &ctx);
    // The assembler's rules and waits from the session (ReplyWait, WaitQuietGap).
    static void ConfigureAssembler(ReplyAssembler &assembler, const AppContext &ctx);

    // The byte at a 1-based position of hex text; -1 beyond its end.
    static int ByteAt(const QByteArray &hex, int position);
    // The first byte-aligned occurrence of a byte's two digits, or -1.
    static qsizetype FindByte(const QByteArray &hex, quint8 byte);

signals:
    // A 0x90 answer was shown (for programs that want the two texts).
    void searchAnswered(const QString &hardware, const QString &software, bool smsModem);
    // A read reply (0x91, or 0x81 on the network paths) filled the pages.
    void parametersRead(bool smsModem);
    // A reply stayed short: the operation waiting for it has failed (text: the
    // incomplete-reply message as shown).
    void replyFailed(const QString &text);
    // An SMS modem's 0x9B: written and restarted.
    void smsModemRestartConfirmed();
    // A 0x99 answer was shown: the device now runs in work mode (true) or in
    // configuration mode (false).
    void modeSwitched(bool workMode);
    // A write answer: 0x92 or 0xA0 (confirmed), 0x93 or 0xA1 (refused), from a DTU
    // or an SMS modem.
    void writeAnswered(bool confirmed);
    // The user answered Yes to the restart question after a confirmed write: run
    // the device restart (as the "重启生效" buttons do).
    void restartRequested();
    // An SMS modem confirmed a write: run its restart at once, without asking.
    void smsModemRestartRequested();

private:
    void logReply(const QByteArray &reply);
    void hold(const QByteArray &reply);
    void smsSendingReply(const QByteArray &hex);
    void dtuReply(QByteArray hex);
    void dtuDirectReply(const QByteArray &hex);
    void dtuAddressedReply(const QByteArray &hex);
    void smsModemReply(QByteArray hex);
    void searchAnswer(const QByteArray &hex, bool smsModem);
    void readAnswer(const QByteArray &hex, EnablingEvent event);
    void modeAnswer(const QByteArray &hex);
    void writeConfirmed(bool addressed);
    void writeRefused(bool addressed);
    void smsModemWriteConfirmed();
    void smsModemWriteRefused();
    void smsModemRestarted();

    AppContext &ctx_;
    SearchOperation *search_ = nullptr;
    PortSetLogic *port_ = nullptr;
    SmsSending *sms_ = nullptr;
    Form *commForm_ = nullptr;
    // While a write confirmation shows its box, replies wait here and are handled
    // in order once it closes, so a nested event loop never re-enters the dispatcher.
    bool holding_ = false;
    QList<QByteArray> held_;
    qsizetype heldBytes_ = 0;
    bool droppedWhileHolding_ = false;
    bool stopped_ = false;
    // The SMS modem's serial settings after a confirmed write, as list indices:
    // baud rate, data bits, stop bits, parity; empty until then.
    QList<int> pendingSerial_;
};
